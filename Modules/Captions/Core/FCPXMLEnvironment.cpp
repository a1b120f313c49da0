/*
 * Fills the environment from the platform's user name and a random UUID string.
 */
#include "Modules/Captions/Core/FCPXMLEnvironment.h"

#include "Platform/RandomUUID.h"
#include "Platform/UserAccount.h"

namespace captions {

FCPXMLEnvironment FCPXMLEnvironment::current() { return {platform::currentUserName(), platform::randomUUIDString()}; }

}  // namespace captions
