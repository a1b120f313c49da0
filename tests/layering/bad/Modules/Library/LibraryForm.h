#pragma once
// A logic file: no widgets, nothing of the UI folder beside it.
#include "Code/Common/AppState.h"
#include "Modules/Library/UI/LibraryComponent.h"
#include <QColor>
#include <QString>
#include <QtWidgets/QWidget>
/* An old include kept in a comment is not an include:
#include "ViewKit/Button.h"
*/
#include "UI/LibraryView.h"
