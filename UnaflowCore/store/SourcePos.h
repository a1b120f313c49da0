#pragma once

#include <string>
#include <utility>

#if __has_include(<source_location>)
#include <source_location>
#endif

namespace unaflow {

// The caller's position, captured as a default argument: `SourceLocation::current()`. Written with
// the compiler builtins that std::source_location itself uses, because clang 14 with libstdc++ 12
// (the fuzz build) has no std::source_location.
struct SourceLocation {
    const char* fileName = "";
    const char* functionName = "";
    unsigned line = 0;

    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE()) noexcept {
        return SourceLocation{file, function, line};
    }
};

// Where an action was dispatched from: file, function and line. Positions are carried along with
// every dispatched action (group members keep their own) and reach the loggers and the test store;
// they never change what the store does.
//
// A parameter declared `SourcePos position = SourceLocation::current()` captures the caller's
// position; code that forwards a position it was given (an effect's own) passes it on unchanged.
struct SourcePos {
    std::string file;
    std::string function;
    int line = 0;

    SourcePos() = default;
    SourcePos(std::string fileName, std::string functionName, int lineNumber)
        : file(std::move(fileName)), function(std::move(functionName)), line(lineNumber) {}
    // Implicit on purpose: lets `SourceLocation::current()` stand as a default argument.
    SourcePos(const SourceLocation& location)  // NOLINT(google-explicit-constructor)
        : file(location.fileName), function(location.functionName), line(static_cast<int>(location.line)) {}
#if defined(__cpp_lib_source_location)
    SourcePos(const std::source_location& location)  // NOLINT(google-explicit-constructor)
        : file(location.file_name()), function(location.function_name()), line(static_cast<int>(location.line())) {}
#endif

    static SourcePos here(const SourceLocation& location = SourceLocation::current()) { return SourcePos(location); }

    friend bool operator==(const SourcePos&, const SourcePos&) = default;
};

}  // namespace unaflow
