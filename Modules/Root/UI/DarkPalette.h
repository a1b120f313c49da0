#pragma once

#include <QPalette>

namespace tessaloom {

// The application always runs in the dark appearance: Fusion with this palette, made from the UI
// kit's named colours, so that plain Qt widgets (menus, dialogs, message boxes) match the screens.
QPalette darkPalette();

// Sets the Fusion style and darkPalette() on the running QApplication.
void applyDarkAppearance();

}  // namespace tessaloom
