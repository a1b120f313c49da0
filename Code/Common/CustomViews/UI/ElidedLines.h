#pragma once

#include <QFont>
#include <QString>

namespace tessaloom {

// At most `lines` lines of `text` wrapped at `width`, the last one cut with an ellipsis when more
// follows: a card's description keeps its box and never scrolls.
QString elidedLines(const QString& text, const QFont& font, int width, int lines);

}  // namespace tessaloom
