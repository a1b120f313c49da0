#pragma once

#include <QString>

namespace tessaloom {

// Adds the kit's five faces to the application's font database from `folder` (the resources the
// build embeds), where each is "<PostScript name>.ttf". Runs at each start, before the first window.
// Returns whether all five were added; when any is missing or unreadable it logs one line and the
// kit draws every text style in DejaVu Sans at the same size and weight instead. Calling it again
// (tests do) decides afresh.
bool registerFonts(const QString& folder = QStringLiteral(":/fonts"));

// Whether the last registerFonts() found every face.
bool kitFontsRegistered();

}  // namespace tessaloom
