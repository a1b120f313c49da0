#pragma once

#include <QString>

#include "Code/Common/UIKit/Typography.h"

namespace tessaloom {

// Adds the kit's five faces to the application's font database from `folder` (the resources the
// build embeds), where each is "<PostScript name>.ttf". Runs at each start, before the first window.
// Returns whether all five were added; when any is missing or unreadable it logs one line and the
// kit draws every text style in DejaVu Sans at the same size and weight instead. Calling it again
// (tests do) decides afresh.
bool registerFonts(const QString& folder = QStringLiteral(":/fonts"));

// Whether the last registerFonts() found every face.
bool kitFontsRegistered();

// Adds the body face alone, ahead of the others: all that a first window's menus draw in. Until
// registerFonts() decides, the kit uses it for the body face and DejaVu Sans for the rest; that call
// then adds the other faces without adding this one twice.
bool registerBodyFace(const QString& folder = QStringLiteral(":/fonts"));

// Whether the kit draws in `face` now (all faces found, or the body face added ahead).
bool kitFaceRegistered(FontFace face);

}  // namespace tessaloom
