#include "Platform/Paths.h"
#include "BaseKit/UnicodeText.h"
#include "Platform/Storage/UserDefaults.h"
#include <QString>
