#pragma once

#include <QPalette>

namespace tessaloom {

// The application always runs in the dark appearance: Fusion with this palette, made from the UI
// kit's named colours, so that plain Qt widgets (menus, dialogs, message boxes) match the screens.
QPalette darkPalette();

// Dialogs and message boxes stand out from the window behind them: a raised surface colour.
QPalette dialogPalette();

// Sets the Fusion style, darkPalette() and, for dialogs, dialogPalette() on the running QApplication.
void applyDarkAppearance();

}  // namespace tessaloom
