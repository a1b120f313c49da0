#include "Modules/Library/UI/LibraryContainer.h"
#include "UnaflowCore/EnvironmentStore.h"
#include "Tessaloom/MiddlewareRegistry.h"
