/*
 * Paints small named pictures into pixmaps at the application's pixel ratio. kitGlyph looks a name
 * up in the built-in table first, then in the asset catalog, and otherwise draws the fallback. The
 * paint functions work in 24 x 24 grid units and know nothing of the final size, since kitGlyph
 * sets up the scaling before it calls them.
 */
#include "Code/Common/UI/KitGlyphs.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "Code/Common/UI/AssetCatalog.h"

#include "Code/Common/UI/KitColor.h"

namespace tessaloom {

namespace {

// Each glyph is drawn on a 24 x 24 grid and scaled to the size asked for.
using Painter = void (*)(QPainter&, const QColor&);

// Widths are in grid units and scale with the glyph: 2.0 becomes one logical pixel in a 12 x 12
// picture.
QPen stroke(const QColor& color, double width = 2.0) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void arrowBack(QPainter& p, const QColor& color) {
    p.setPen(stroke(color));
    p.drawLine(QPointF(20, 12), QPointF(4, 12));
    p.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(4, 12), QPointF(11, 19)}));
}

void cross(QPainter& p, const QColor& color) {
    p.setPen(stroke(color, 2.4));
    p.drawLine(QPointF(5, 5), QPointF(19, 19));
    p.drawLine(QPointF(19, 5), QPointF(5, 19));
}

void eyeOutline(QPainter& p, const QColor& color) {
    p.setPen(stroke(color, 1.8));
    QPainterPath eye;
    eye.moveTo(2, 12);
    eye.cubicTo(6, 5, 18, 5, 22, 12);
    eye.cubicTo(18, 19, 6, 19, 2, 12);
    p.drawPath(eye);
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
}

void eyeDefault(QPainter& p, const QColor& color) { eyeOutline(p, color); }

void eyeHidden(QPainter& p, const QColor& color) {
    eyeOutline(p, color);
    p.setPen(stroke(color, 1.8));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
}

void info(QPainter& p, const QColor& color) {
    p.setPen(stroke(color, 1.8));
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(stroke(color, 2.2));
    p.drawLine(QPointF(12, 11), QPointF(12, 17));
    p.setPen(Qt::NoPen);
    // The brush is set last, so the outer circle drawn above stays an outline and only the dot is
    // filled.
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 7.3), 1.4, 1.4);
}

// The colour argument is ignored, so even a tinted request shows magenta.
void fallback(QPainter& p, const QColor&) {
    const QColor magenta(255, 0, 255);
    p.setPen(stroke(magenta, 1.5));
    p.drawRect(QRectF(2, 2, 20, 20));
    p.drawLine(QPointF(2, 2), QPointF(22, 22));
    p.drawLine(QPointF(22, 2), QPointF(2, 22));
}

struct Glyph {
    std::string_view name;
    Painter paint;
    const char* ownColor;  // the palette colour of the untinted picture
};

constexpr Glyph glyphs[] = {
    {"iconArrowBack", arrowBack, "white"}, {"iconCross", cross, "grey70"},     {"iconEyeDefault", eyeDefault, "grey70"},
    {"iconEyeHidden", eyeHidden, "grey70"}, {"iconInfo", info, "tlSecondary"},
};

void logMissingGlyphOnce(std::string_view name) {
    // The mutex guards the shared set, and insert reports true only for a new name, so repeated
    // paints do not flood the log.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> logged;
    std::lock_guard lock(mutex);
    if (logged.insert(std::string(name)).second) {
        qWarning("The kit has no picture named %.*s; drawing a fallback", int(name.size()), name.data());
    }
}

}  // namespace

QPixmap kitGlyph(std::string_view name, QSize size, std::optional<QColor> tint) {
    const Glyph* found = nullptr;
    for (const auto& glyph : glyphs) {
        // The search runs on after a match; names in the table must be unique, or the last one
        // would win.
        if (glyph.name == name) found = &glyph;
    }
    // Without an application object there is no ratio to ask for, so 1.0 is used.
    const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Names the kit does not draw itself come from the application's asset catalog.
    if (!found && AssetCatalog::contains(name)) return AssetCatalog::pixmap(name, size, tint, ratio);
    if (!found) logMissingGlyphOnce(name);
    // The pixmap is allocated in device pixels and then marked with the ratio, so the painter
    // below works in logical units: 16 x 16 at ratio 2 holds 32 x 32 pixels.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    // A pixmap without area cannot be painted on, so it is returned before a painter is opened.
    if (size.isEmpty()) return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glyph keeps its proportions, centred in a box of another shape.
    const double scale = std::min(size.width(), size.height()) / 24.0;
    // For a 48 x 24 box the scale is 1 and the glyph moves 12 to the right. The translation must
    // come before the scaling, because it is given in unscaled units.
    painter.translate((size.width() - 24.0 * scale) / 2, (size.height() - 24.0 * scale) / 2);
    painter.scale(scale, scale);
    const QColor color = tint.value_or(found ? qColor(found->ownColor) : QColor(255, 0, 255));
    (found ? found->paint : fallback)(painter, color);
    return pixmap;
}

}  // namespace tessaloom
