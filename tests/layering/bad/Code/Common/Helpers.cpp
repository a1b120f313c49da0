#include "Code/Common/Helpers.h"
#include "Modules/Library/LibraryForm.h"
#include "tests/support/TemporaryDirectory.h"
#include <QImage>
