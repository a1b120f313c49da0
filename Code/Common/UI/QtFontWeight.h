#pragma once

#include <string_view>

#include <QFont>

namespace tessaloom {

// Qt's weight for a font's style name: fontWeight(name) of Typography.h, whose CSS numbers are the
// values of QFont::Weight (so "UltraLight" is QFont::Thin and "Thin" QFont::ExtraLight).
QFont::Weight qtFontWeight(std::string_view name);

}  // namespace tessaloom
