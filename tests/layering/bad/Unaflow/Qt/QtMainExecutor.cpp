#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/store/Store.h"
#include <QApplication>
#include "Modules/Library/UI/LibraryContainer.h"
