#pragma once

#include <exception>
#include <string>

namespace unaflow {

// The one error model of the applications.
//
// Throw a LocalizedError (or a type derived from it) when an operation fails in a way the user may
// have to be told about; its localizedDescription() is the text an alert shows, already localised.
// Catch by `const LocalizedError&` at the boundary of an effect or a task and turn it into an action
// (an alert, an error state): nothing is thrown out of a store dispatch, a queue block or a Qt slot.
// Errors of other types reaching such a boundary are reported through `localizedDescription(ptr)`.
//
// CancellationError is not really a failure: it means the work was cancelled because its result is
// no longer wanted. It ends the work quietly and is not shown as an alert unless a screen says so.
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

}  // namespace unaflow
