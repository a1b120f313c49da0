#include "Modules/Library/UI/LibraryContainer.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "Tessaloom/MiddlewareRegistry.h"
