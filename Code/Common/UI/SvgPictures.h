#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace tessaloom {

// Qt's SVG library, which the asset catalog draws its pictures with, is used through a library of
// our own (libtessaloom-svg.so, Code/Common/SvgPictures) that the catalog opens on its first picture.
// Linked into the programs, Qt's SVG library would be mapped before main() by every start, though a
// first window in its loading state draws no picture.
namespace svgpictures {

// The library's one entry, looked up by name: its functions; null when `interfaceVersion` is not the
// library's.
inline constexpr int interfaceVersion = 1;
inline constexpr const char* libraryFileName = "libtessaloom-svg.so";
inline constexpr const char* functionsSymbol = "tessaloom_svg_functions";

struct Functions {
    // The size the picture in `file` declares (an invalid size when it declares none or cannot be read).
    QSize (*defaultSize)(const QString& file);
    // Draws the picture in `file` into `bounds` (nothing when it cannot be read).
    void (*render)(const QString& file, QPainter& painter, const QRectF& bounds);
};

using Get = const Functions* (*)(int interfaceVersion);

}  // namespace svgpictures

}  // namespace tessaloom
