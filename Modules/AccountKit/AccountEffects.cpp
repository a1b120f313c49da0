/*
 * Turns a caught exception into the error action that carries its flow's id.
 */
#include "Modules/AccountKit/AccountEffects.h"

#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

unaflow::Actions::Error accountFailure(const std::exception_ptr& error, const unaflow::AnyHashable& errorId) {
    return unaflow::Actions::Error(unaflow::localizedDescription(error), errorId);
}

}  // namespace tessaloom
