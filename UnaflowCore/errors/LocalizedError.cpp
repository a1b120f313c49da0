/*
 * Both functions learn what an exception_ptr holds by rethrowing it into local handlers, and
 * answer a null pointer first because rethrowing one is undefined.
 */
#include "UnaflowCore/errors/LocalizedError.h"

namespace unaflow {

std::string localizedDescription(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const LocalizedError& e) {
        // Tried before std::exception, its base, whose handler would return what() and miss an
        // overridden description.
        return e.localizedDescription();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "An unknown error occurred.";
    }
}

bool isCancellation(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace unaflow
