#pragma once

#include <exception>
#include <stop_token>
#include <string>

namespace unaflow {

// The one error model of the applications.
//
// When to throw: a LocalizedError (or a type derived from it) when an operation fails in a way the
// user may have to be told about; localizedDescription() is the text an alert shows, already
// localised. Derived types add what a caller needs to react: api::APIError carries the HTTP status code
// (so a 401 is recognised anywhere), file errors carry the path. Blocking task functions and the
// bodies of task effects throw; reducers, components and queue blocks do not.
//
// How to catch: by `const LocalizedError&` (or a derived type) at the boundary of an effect or a
// task, turning the error into an action (an alert, an error state). Nothing is thrown out of a
// store dispatch, a queue block or a Qt slot; whatever escapes a block anyway is logged through
// reportUncaughtError and goes no further. Errors of other types reaching such a boundary are
// reported through `localizedDescription(ptr)`.
//
// CancellationError is not really a failure: it means the work was cancelled because its result is
// no longer wanted (checkCancellation throws it once a task's stop token is set). It ends the work
// quietly and is not shown as an alert unless a screen says so; test for it with isCancellation()
// before turning a captured error into an alert.
class LocalizedError : public std::exception {
public:
    explicit LocalizedError(std::string description) : description_(std::move(description)) {}

    virtual std::string localizedDescription() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string description_;
};

class CancellationError : public LocalizedError {
public:
    CancellationError() : LocalizedError("The operation was cancelled.") {}
};

// The text to show for any captured error: the localised description of a LocalizedError, what() of
// another standard exception, and a generic text for anything else.
std::string localizedDescription(const std::exception_ptr& error);

// True when `error` holds a CancellationError.
bool isCancellation(const std::exception_ptr& error);

// Throws CancellationError once `token` has been asked to stop; task bodies call it between steps.
inline void checkCancellation(const std::stop_token& token) {
    if (token.stop_requested()) throw CancellationError();
}

}  // namespace unaflow
