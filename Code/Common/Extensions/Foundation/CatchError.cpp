/*
 * Recognises the backend's 401 answer, unwrapping a type-erased exception by rethrowing it so that
 * the typed overload decides.
 */
#include "Code/Common/Extensions/Foundation/CatchError.h"

namespace tessaloom::detail {

bool isUnauthorized(const api::APIError& failure) {
    return failure.kind() == api::APIError::Kind::statusCode && failure.statusCode() == 401;
}

bool isUnauthorized(const std::exception_ptr& failure) {
    // rethrow_exception requires a non-null pointer, so an empty one is answered here.
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const api::APIError& error) {
        return isUnauthorized(error);
    } catch (...) {
        return false;
    }
}

unaflow::SourcePos catchErrorPosition() { return unaflow::SourcePos(__FILE__, "catchError(_:)", __LINE__); }

}  // namespace tessaloom::detail
