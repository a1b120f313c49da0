#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/Store.h"
#include <QApplication>
#include "Modules/Library/UI/LibraryContainer.h"
