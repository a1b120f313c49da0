#include "Unaflow/Loader.h"
#include "Unaflow/Qt/QtMainExecutor.h"
