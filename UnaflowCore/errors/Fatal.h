#pragma once

#include <string_view>

namespace unaflow {

// Stops the program for a programming error that cannot be recovered from: writes
// "Fatal error: <message>" and a line break to standard error, then aborts. Never use it for bad
// input or failed I/O; those are LocalizedErrors.
[[noreturn]] void fatal(std::string_view message) noexcept;

}  // namespace unaflow
