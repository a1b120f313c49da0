#pragma once

#include <QPalette>
#include <QString>

namespace tessaloom {

// The application always runs in the dark appearance: Fusion with this palette, made from the UI
// kit's named colours, so that plain Qt widgets (menus, dialogs, message boxes) match the screens.
QPalette darkPalette();

// Dialogs and message boxes stand out from the window behind them: a raised surface colour.
QPalette dialogPalette();

// The message boxes' buttons in the kit's styles: a standard button is the main style, a
// destructive one the warning style, a cancel button the secondary (outlined) style.
QString messageBoxStyleSheet();

// Sets the kit's body face as the application font, the Fusion style with the kit's focus frames (KitStyle), darkPalette() and, for
// dialogs, dialogPalette() on the running QApplication, and messageBoxStyleSheet() for the
// alert presenters. Call after registerFonts().
void applyDarkAppearance();

}  // namespace tessaloom
