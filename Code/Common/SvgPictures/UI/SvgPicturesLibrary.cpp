// libtessaloom-svg.so: the asset catalog's SVG drawing over Qt's SVG library, opened on first use.
#include <QPainter>
#include <QSvgRenderer>

#include "Code/Common/UI/SvgPictures.h"

namespace {

QSize svgPictureDefaultSize(const QString& file) { return QSvgRenderer(file).defaultSize(); }

void renderSvgPicture(const QString& file, QPainter& painter, const QRectF& bounds) {
    QSvgRenderer renderer(file);
    renderer.render(&painter, bounds);
}

constexpr tessaloom::svgpictures::Functions svgPictureFunctions{svgPictureDefaultSize, renderSvgPicture};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tessaloom::svgpictures::Functions* tessaloom_svg_functions(
    int interfaceVersion) {
    return interfaceVersion == tessaloom::svgpictures::interfaceVersion ? &svgPictureFunctions : nullptr;
}
