#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <type_traits>
#include <vector>

#include <QColorSpace>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include "Code/Common/UI/QtFontWeight.h"
#include "Modules/TextEffects/Renderer/ImageFx.h"
#include "Modules/TextEffects/Renderer/TitleFrameGeometry.h"

namespace tessaloom {

namespace {

using Geometry = TitleFrameGeometry;

// Far above any title (a 4K frame is 2160 pixels high); keeps a typed size of millions from asking the
// font engine for glyphs it cannot make.
constexpr double kLargestFontPixels = 16384;

// Four bytes a pixel with alpha last in memory, as the filters expect (blue, green, red, alpha on
// little-endian machines; the blur treats every channel alike).
constexpr QImage::Format kLayerFormat = QImage::Format_ARGB32_Premultiplied;
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the layers' alpha must be their last byte");

// Images at 72 dots per inch, where one point of a font is one pixel: QImage's default of 96 would
// set every title a third too large.
constexpr int kDotsPerMeterAt72Dpi = 2835;

QImage frameImage(int width, int height, QImage::Format format) {
    QImage image(width, height, format);
    if (image.isNull()) return image;
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    image.fill(Qt::transparent);
    return image;
}

// The pixels of finished frames, kept for the next render of the same size once the last picture of
// a frame is gone. Pages fresh from the system cost far more than clearing reused ones (drawing into a
// new 33 MB frame took ten milliseconds longer on the test machine), and of a reused frame only the
// part the last render drew into needs clearing. Frames are handed out read-only, so no one else
// writes into them: a picture that is drawn into copies itself first. Any thread.
class RendererFramePool {
public:
    struct FreeBytes {
        void operator()(uchar* bytes) const { std::free(bytes); }
    };
    struct Frame {
        std::unique_ptr<uchar[], FreeBytes> pixels;  // width x height premultiplied pixels, rows packed
        int width = 0;
        int height = 0;
        QRect drawn;  // what the last render drew into
    };

    // Never destroyed: pictures may outlive the program's static objects.
    static RendererFramePool& instance() {
        static auto* const pool = new RendererFramePool;
        return *pool;
    }

    // A transparent frame; without pixels when it cannot be allocated.
    Frame take(int width, int height) {
        Frame frame;
        {
            const std::lock_guard lock(mutex_);
            const auto found = std::find_if(kept_.begin(), kept_.end(),
                                            [&](const Frame& f) { return f.width == width && f.height == height; });
            if (found != kept_.end()) {
                frame = std::move(*found);
                kept_.erase(found);
            }
        }
        if (frame.pixels) {
            const QRect drawn = frame.drawn.intersected(QRect(0, 0, width, height));
            for (int y = drawn.top(); y <= drawn.bottom() && !drawn.isEmpty(); ++y) {
                std::memset(frame.pixels.get() + (static_cast<std::size_t>(y) * width + drawn.left()) * 4, 0,
                            static_cast<std::size_t>(drawn.width()) * 4);
            }
        } else {
            frame.pixels.reset(static_cast<uchar*>(std::calloc(static_cast<std::size_t>(width) * height, 4)));
            frame.width = width;
            frame.height = height;
        }
        frame.drawn = QRect();
        return frame;
    }

    void giveBack(Frame frame) {
        const std::lock_guard lock(mutex_);
        if (kept_.size() < kFramesKept) kept_.push_back(std::move(frame));
    }

    // The picture of a drawn frame, read-only, giving the pixels back when its last copy goes.
    static QImage picture(Frame frame) {
        const int width = frame.width;
        const int height = frame.height;
        auto* const owned = new Frame(std::move(frame));
        QImage image(static_cast<const uchar*>(owned->pixels.get()), width, height, qsizetype(width) * 4, kLayerFormat,
                     pictureGone, owned);
        if (image.isNull()) {  // the picture took no ownership
            pictureGone(owned);
            return image;
        }
        image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
        image.setColorSpace(QColorSpace::SRgb);
        return image;
    }

private:
    // The preview shows one frame while the next is rendered into the one kept here; more would only
    // hold memory (33 MB a frame) while nothing renders.
    static constexpr std::size_t kFramesKept = 1;

    static void pictureGone(void* info) {
        auto* const frame = static_cast<Frame*>(info);
        instance().giveBack(std::move(*frame));
        delete frame;
    }

    std::mutex mutex_;
    std::vector<Frame> kept_;
};

// The path cut into pieces that fill to the same pixels one by one: groups of contours whose control
// point boxes meet, so a glyph's holes stay with its outline and pieces never overlap. Qt's
// antialiasing rasteriser works through a tall shape in bands and walks the whole outline again for
// each band; glyph by glyph, the text of a title fills three times as fast as in one go.
std::vector<QPainterPath> separateTextPieces(const QPainterPath& path) {
    std::vector<QPainterPath> contours;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo() || contours.empty()) {
            contours.emplace_back();
            contours.back().moveTo(element);
        } else if (element.isLineTo()) {
            contours.back().lineTo(element);
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            contours.back().cubicTo(element, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    // Contours whose boxes, grown by a pixel, meet join one group, so no two pieces share a pixel (a
    // small union-find, the boxes visited from left to right).
    const std::size_t count = contours.size();
    std::vector<QRectF> boxes(count);
    std::vector<std::size_t> group(count);
    std::vector<std::size_t> byLeft(count);
    for (std::size_t i = 0; i < count; ++i) {
        boxes[i] = contours[i].controlPointRect().adjusted(-1, -1, 1, 1);
        group[i] = i;
        byLeft[i] = i;
    }
    std::sort(byLeft.begin(), byLeft.end(), [&boxes](std::size_t a, std::size_t b) { return boxes[a].left() < boxes[b].left(); });
    const auto root = [&group](std::size_t i) {
        while (group[i] != i) i = group[i] = group[group[i]];
        return i;
    };
    for (std::size_t a = 0; a < count; ++a) {
        const QRectF& box = boxes[byLeft[a]];
        for (std::size_t b = a + 1; b < count && boxes[byLeft[b]].left() <= box.right(); ++b) {
            if (box.intersects(boxes[byLeft[b]])) group[root(byLeft[b])] = root(byLeft[a]);
        }
    }
    std::vector<QPainterPath> pieces;
    std::vector<std::size_t> pieceOfGroup(count, count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t g = root(i);
        if (pieceOfGroup[g] == count) {
            pieceOfGroup[g] = pieces.size();
            pieces.emplace_back();
            pieces.back().setFillRule(path.fillRule());
        }
        pieces[pieceOfGroup[g]].addPath(contours[i]);
    }
    return pieces;
}

QColor qColorWithAlpha(const captions::Color& colour, double alpha) {
    const auto unit = [](double v) { return std::clamp(Geometry::finite(v), 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(colour.red)), float(unit(colour.green)), float(unit(colour.blue)),
                            float(unit(alpha)));
}

double opacityOf(double percent) { return std::clamp(Geometry::finite(percent) / 100.0, 0.0, 1.0); }

// Each line is set on its own from x 0, never wrapped; the renderer places it afterwards.
constexpr qreal kUnboundedLineWidth = 1e9;

QTextOption settingOption() {
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

bool isNatural(captions::TextStyle::TextAlignment alignment) {
    using enum captions::TextStyle::TextAlignment;
    return alignment == justifyRight || alignment == justifyLeft || alignment == justifyFull;
}

// Sets one line from x 0 with its baseline at its ascent: its metrics and, when `glyphsFrom` is given,
// the outlines of its glyphs whose left edge lies in [from, to) of the line (a glyph is never wider
// than `kGlyphOverhang` em beyond its place), with `tracking` pixels added after every glyph. Qt drops
// a font's letter spacing when it lays text out for an image, so the spacing is added here, where it
// is the same for every device. A line far longer than a frame is shaped whole but only the part of it
// that can show is made into outlines: their memory, not the shaping, grows with the length.
constexpr double kGlyphOverhang = 2.0;

struct GlyphSpan {
    double from = 0;
    double to = 0;
};

void setLine(TextEffectsRenderer::Line& line, const QFont& font, double tracking,
             std::optional<GlyphSpan> glyphsFrom = std::nullopt) {
    QImage device = frameImage(1, 1, QImage::Format_Alpha8);
    QTextLayout setter(line.text, font, &device);
    setter.setTextOption(settingOption());
    setter.beginLayout();
    QTextLine textLine = setter.createLine();
    if (!textLine.isValid()) {
        setter.endLayout();
        return;
    }
    textLine.setLineWidth(kUnboundedLineWidth);
    textLine.setPosition(QPointF(0, 0));
    setter.endLayout();
    line.ascent = textLine.ascent();
    line.height = textLine.ascent() + textLine.descent() + std::max(0.0, double(textLine.leading()));
    qsizetype glyphCount = 0;
    const double overhang = kGlyphOverhang * font.pointSizeF();
    for (const QGlyphRun& run : setter.glyphRuns()) {
        const auto glyphs = run.glyphIndexes();
        if (glyphsFrom) {
            const QRawFont raw = run.rawFont();
            const auto positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size(); ++i) {
                // Runs come in visual order, so the spacing before a glyph is its place among all of them.
                const QPointF at = positions[i] + QPointF(tracking * double(glyphCount + i), 0);
                if (at.x() + overhang < glyphsFrom->from || at.x() - overhang >= glyphsFrom->to) continue;
                line.glyphs.addPath(raw.pathForGlyph(glyphs[i]).translated(at));
            }
        }
        glyphCount += glyphs.size();
    }
    line.width = textLine.naturalTextWidth() + tracking * double(glyphCount);
}

// Every line's glyphs placed in the frame (before the title's placement), the baseline shifted up.
QPainterPath textPath(const TextEffectsRenderer::TextLayout& layout, double baselineShift) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const auto& line : layout.lines) {
        path.addPath(line.glyphs.translated(line.x, line.top - baselineShift));
    }
    return path;
}

imagefx::Buffer alphaOf(const QImage& mask) {
    imagefx::Buffer buffer = imagefx::Buffer::make(mask.width(), mask.height(), 1);
    for (int y = 0; y < mask.height(); ++y) {
        std::memcpy(buffer.pixel(0, y), mask.constScanLine(y), buffer.rowBytes());
    }
    return buffer;
}

// A view of the buffer as an image; the buffer must outlive it.
QImage imageOf(const imagefx::Buffer& buffer, QImage::Format format) {
    return QImage(buffer.data.data(), buffer.width, buffer.height, static_cast<qsizetype>(buffer.rowBytes()),
                  format);
}

// The tint writes its first component into the first byte; the layer format keeps blue there.
imagefx::Rgb layerOrderOf(const captions::Color& colour) { return {colour.blue, colour.green, colour.red}; }

// The drop shadow or the glow from the text mask: dilate, move, blur, tint.
imagefx::Buffer maskEffect(const imagefx::Buffer& mask, double dilation, Geometry::Offset move, double blur,
                           const captions::Color& colour, double opacityPercent) {
    imagefx::Buffer layer = mask;
    if (dilation > 0) layer = imagefx::dilate(layer, dilation);
    if (move.dx != 0 || move.dy != 0) layer = imagefx::translated(layer, move.dx, move.dy);
    if (blur > 0) layer = imagefx::gaussianBlur(layer, blur);
    return imagefx::tint(layer, layerOrderOf(colour), opacityOf(opacityPercent));
}

// Work done on a thread of its own; done when its result is asked for if no thread can be started.
template <class Make>
auto onRendererWorker(Make make) -> std::future<std::invoke_result_t<Make>> {
    try {
        return std::async(std::launch::async, make);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, make);
    }
}

QRectF backgroundBox(const TextEffectsRenderer::Props& props, const TextEffectsRenderer::TextLayout& layout,
                     double width, double height) {
    const double boxWidth = Geometry::finite(props.textBackgroundWidth);
    const double boxHeight = Geometry::finite(props.textBackgroundHeight);
    if (boxWidth > 0 || boxHeight > 0) {
        const double w = boxWidth > 0 ? boxWidth : width;
        const double h = boxHeight > 0 ? boxHeight : layout.textBounds.height();
        return {(width - w) * 0.5, (height - h) * 0.5, w, h};
    }
    double widest = 0;
    for (const auto& line : layout.lines) widest = std::max(widest, line.width);
    // Also without lines: an empty text gets a square of twice the margin where its line would be.
    const double margin = std::max(0.0, Geometry::finite(layout.font.pointSizeF() * 0.12));
    using enum captions::TextStyle::TextAlignment;
    double edge = layout.textBounds.left();
    if (props.alignment == center) edge = (width - widest) * 0.5;
    if (props.alignment == right) edge = width - widest;
    return {edge - margin, layout.textBounds.top() - margin, widest + 2 * margin,
            layout.textBounds.height() + 2 * margin};
}

// Outlines up to this half-width (in pixels) are stroked by the painter, exactly antialiased; wider
// ones come from the text mask's distances.
constexpr double kWidestPaintedStrokeHalf = 24;

// How far a Gaussian blur of `sigma` spreads: its three boxes reach about 3 sigma together.
double blurReach(double sigma) { return sigma > 0 ? 3.0 * sigma + 3.0 : 0.0; }

// How far the enabled effects (dilation, shadow move, stroke, blurs) carry the text's pixels, at most
// across the whole frame, with a pixel of antialiasing.
double effectReach(const TextEffectsRenderer::Props& props, double outlineWidth, QSize frame) {
    const auto positive = [](double value) { return std::max(0.0, Geometry::finite(value)); };
    const auto& shadow = props.dropShadowEffect;
    const auto& glow = props.glowEffect;
    double reach = blurReach(positive(props.faceEffect.blur) * 0.8);
    if (shadow.isEnabled) {
        reach = std::max(reach, positive(shadow.blur) * 0.4 + std::abs(Geometry::finite(shadow.distance)) +
                                    blurReach(positive(shadow.blur) * 0.6));
    }
    if (glow.isEnabled) {
        reach = std::max(reach, positive(glow.radius) * 0.4 + blurReach(positive(glow.blur) * 0.6));
    }
    if (props.outlineEffect.isEnabled) {
        reach = std::max(reach, outlineWidth + blurReach(positive(props.outlineEffect.blur) * 0.4));
    }
    return std::min(reach, double(frame.width() + frame.height())) + 2;
}

// The outline's stroke width in pixels: beyond the frame's size a wider stroke covers nothing more.
double outlineStrokeWidth(const TextEffectsRenderer::Props& props, double scale, QSize frame) {
    return std::min(Geometry::finite(props.outlineEffect.width * 2 * scale), 2.0 * (frame.width() + frame.height()));
}

// The part of the frame the text layers can touch: the glyphs grown by the effects' reach, within the
// frame.
QRect layerArea(const QPainterPath& text, const TextEffectsRenderer::Props& props, double outlineWidth,
                QSize frame) {
    if (text.isEmpty()) return {};
    const double reach = effectReach(props, outlineWidth, frame);
    const QRectF grown = text.boundingRect().adjusted(-reach, -reach, reach, reach);
    const QRectF clipped = grown.intersected(QRectF(QPointF(0, 0), QSizeF(frame)));
    return clipped.isEmpty() ? QRect() : clipped.toAlignedRect().intersected(QRect(QPoint(0, 0), frame));
}

}  // namespace

QFont TextEffectsRenderer::resolveFont(const std::string& family, const std::string& weight, double size) {
    const QString familyName = QString::fromStdString(family);
    const QString styleName = QString::fromStdString(weight);
    size = std::clamp(Geometry::finite(size), 0.0, kLargestFontPixels);
    const bool installed = !familyName.isEmpty() && QFontDatabase::families().contains(familyName);
    QFont font;
    if (installed && QFontDatabase::styles(familyName).contains(styleName)) {
        font = QFontDatabase::font(familyName, styleName, 12);
    } else {
        font = installed ? QFont(familyName) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setWeight(qtFontWeight(weight));
    }
    if (size > 0) font.setPointSizeF(size);
    return font;
}

TextEffectsRenderer::TextLayout TextEffectsRenderer::makeLayout(const Props& props, QSize canvasSize) {
    TextLayout layout;
    const double width = canvasSize.width();
    const double height = canvasSize.height();
    const double s = Geometry::scaleFactor(height);
    layout.scaleFactor = s;
    layout.lineSpacing = Geometry::finite(props.lineSpacing * s);
    const double fontPixels = Geometry::finite(props.fontSize * s);
    layout.font = resolveFont(props.fontFamily, props.fontWeight, fontPixels);
    layout.tracking = Geometry::finite(props.tracking * s);

    using enum captions::TextStyle::TextAlignment;
    Qt::Alignment alignment = Qt::AlignLeading;
    if (props.alignment == left) alignment = Qt::AlignLeft | Qt::AlignAbsolute;
    if (props.alignment == center) alignment = Qt::AlignHCenter;
    if (props.alignment == right) alignment = Qt::AlignRight | Qt::AlignAbsolute;
    layout.paragraphStyle = QTextOption(alignment);
    layout.paragraphStyle.setWrapMode(QTextOption::NoWrap);

    double textHeight = 0;
    if (fontPixels > 0 && !props.text.empty()) {
        const QStringList texts = QString::fromStdString(props.text).split(QLatin1Char('\n'));
        layout.lines.reserve(static_cast<std::size_t>(texts.size()));
        double top = 0;
        for (const QString& text : texts) {
            Line line;
            line.text = text;
            setLine(line, layout.font, layout.tracking);
            const bool rightToLeft = text.isRightToLeft();
            if (props.alignment == center) {
                line.x = (width - line.width) * 0.5;
            } else if (props.alignment == right || (isNatural(props.alignment) && rightToLeft)) {
                line.x = width - line.width;
            }
            if (!layout.lines.empty()) top += layout.lineSpacing;
            line.top = top;
            top += line.height;
            layout.lines.push_back(std::move(line));
        }
        textHeight = top;
    }
    layout.textBounds = QRectF(0, (height - textHeight) * 0.5, width, textHeight);
    for (auto& line : layout.lines) line.top += layout.textBounds.top();

    // Outlines only for the glyphs whose pixels, carried by the effects, can land in the frame: the
    // text layers are cut at its edges before the title is placed. Every line is still measured, for
    // the text's height and the automatic box.
    const double reach = effectReach(props, outlineStrokeWidth(props, s, canvasSize), canvasSize);
    const double margin = reach + kGlyphOverhang * layout.font.pointSizeF();
    const double baselineShift = Geometry::finite(props.baseline * s);
    for (auto& line : layout.lines) {
        const double lineTop = line.top - baselineShift;
        if (lineTop + line.height < -margin || lineTop > height + margin) continue;
        setLine(line, layout.font, layout.tracking, GlyphSpan{-reach - line.x, width + reach - line.x});
    }
    return layout;
}

std::optional<QImage> TextEffectsRenderer::render(const Props& props, QSize canvasSize, const std::stop_token& stop) {
    const int width = canvasSize.width();
    const int height = canvasSize.height();
    if (width <= 0 || height <= 0 || width > kMaxCanvasSide || height > kMaxCanvasSide) return std::nullopt;
    // Qt's own premultiplied format, which it blends fastest. A worker clears a frame meanwhile.
    auto blankFrame = onRendererWorker([width, height] { return RendererFramePool::instance().take(width, height); });

    const TextLayout layout = makeLayout(props, canvasSize);
    if (stop.stop_requested()) return std::nullopt;
    const double s = layout.scaleFactor;
    const QPainterPath text = textPath(layout, Geometry::finite(props.baseline * s));

    const auto place = Geometry::placement(width, height, props.position.x, props.position.y, props.position.z);
    // At a scale of 0 everything collapses into the centre: nothing is drawn.
    const bool visible = place.scale != 0;
    const auto& shadow = props.dropShadowEffect;
    const auto& glow = props.glowEffect;
    const auto& outline = props.outlineEffect;
    const auto& face = props.faceEffect;
    const bool wantsShadow = shadow.isEnabled && opacityOf(shadow.opacity) > 0;
    const bool wantsGlow = glow.isEnabled && opacityOf(glow.opacity) > 0;
    const double outlineWidth = outlineStrokeWidth(props, s, QSize(width, height));
    const bool wantsOutline = outline.isEnabled && opacityOf(outline.opacity) > 0 && outlineWidth > 0;
    const double faceBlur = Geometry::finite(face.blur);
    const bool wantsFaceLayer = face.isEnabled && faceBlur > 0;

    // The text layers are full-frame pictures that are transparent away from the text, so each is made
    // only over the part of the frame that the text and its effects can reach; the frame's edges stay
    // where they are, so what a blur or a move pushes out of the frame is still lost.
    const QRect area = visible ? layerArea(text, props, outlineWidth, QSize(width, height)) : QRect();

    // Coverage of the area painted in white on an alpha-only bitmap: the text mask, or the outline's
    // stroke. Blurred layers are blurred as such one-channel masks and tinted afterwards: the tint is
    // linear in the mask, so this is the blur of the coloured layer at a quarter of the work. Empty
    // when the bitmap cannot be made, which leaves its layer out.
    const auto coverage = [&area](const auto& paint) {
        QImage maskImage = area.isEmpty() ? QImage() : frameImage(area.width(), area.height(), QImage::Format_Alpha8);
        if (maskImage.isNull()) return imagefx::Buffer();
        QPainter maskPainter(&maskImage);
        maskPainter.setRenderHint(QPainter::Antialiasing);
        maskPainter.translate(-area.topLeft());
        paint(maskPainter);
        maskPainter.end();
        return alphaOf(maskImage);
    };

    // The layers are made side by side on workers, from the text's pieces (the outline) or its mask
    // (the rest), while this thread makes the mask, then draws the box and composites them in order.
    const std::vector<QPainterPath> pieces = area.isEmpty() ? std::vector<QPainterPath>() : separateTextPieces(text);
    const auto fillPieces = [&pieces](QPainter& p, const QColor& colour) {
        for (const QPainterPath& piece : pieces) p.fillPath(piece, colour);
    };
    // A wide stroke is taken from the mask's distances, whose cost does not grow with the width; the
    // painter's stroker makes a polygon per segment and join that grows with it (a stroke 10,000
    // pixels wide took seconds) and the rasteriser walks every one.
    const bool outlineFromMask = wantsOutline && outlineWidth * 0.5 > kWidestPaintedStrokeHalf;
    const auto finishOutline = [&outline](imagefx::Buffer stroke) {
        const double blur = Geometry::finite(outline.blur);
        if (blur > 0) stroke = imagefx::gaussianBlur(stroke, blur * 0.4);
        return imagefx::tint(stroke, layerOrderOf(outline.color), opacityOf(outline.opacity));
    };
    // These are declared before the tasks, which read them: on any early way out they are waited for first.
    imagefx::Buffer mask;
    std::future<imagefx::Buffer> shadowLayer;
    std::future<imagefx::Buffer> outlineLayer;
    std::future<imagefx::Buffer> glowLayer;
    std::future<imagefx::Buffer> faceLayer;
    if (wantsOutline && !outlineFromMask && !area.isEmpty()) {
        // The stroke goes through a mask: glyph by glyph, the strokes of neighbours may overlap, where a
        // translucent pen would darken them. Round joins: a mitred join of a sharp corner ("W", "k")
        // draws a thin spike. The task gets copies of the pieces: a path caches its bounds when first
        // asked, so threads must not share one.
        std::vector<QPainterPath> strokedPieces;
        for (const QPainterPath& piece : pieces) {
            strokedPieces.emplace_back();
            strokedPieces.back().addPath(piece);
        }
        outlineLayer = onRendererWorker([&coverage, &finishOutline, outlineWidth, strokedPieces] {
            const QPen pen(Qt::white, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            return finishOutline(coverage([&](QPainter& p) {
                for (const QPainterPath& piece : strokedPieces) p.strokePath(piece, pen);
            }));
        });
    }
    if ((wantsShadow || wantsGlow || wantsFaceLayer || outlineFromMask) && !area.isEmpty()) {
        mask = coverage([&](QPainter& p) { fillPieces(p, Qt::white); });
    }
    if (outlineFromMask && !mask.empty()) {
        outlineLayer = onRendererWorker(
            [&mask, &finishOutline, outlineWidth] { return finishOutline(imagefx::outlineBand(mask, outlineWidth * 0.5)); });
    }
    if (wantsShadow && !mask.empty()) {
        shadowLayer = onRendererWorker([&mask, &shadow] {
            const double blur = Geometry::finite(shadow.blur);
            return maskEffect(mask, blur > 0 ? blur * 0.4 : 0, Geometry::shadowOffset(shadow.distance, shadow.angle),
                              blur > 0 ? blur * 0.6 : 0, shadow.color, shadow.opacity);
        });
    }
    if (wantsGlow && !mask.empty()) {
        glowLayer = onRendererWorker([&mask, &glow] {
            const double radius = Geometry::finite(glow.radius);
            const double blur = Geometry::finite(glow.blur);
            return maskEffect(mask, radius > 0 ? radius * 0.4 : 0, {}, blur > 0 ? blur * 0.6 : 0, glow.color,
                              glow.opacity);
        });
    }
    if (wantsFaceLayer && !mask.empty()) {
        faceLayer = onRendererWorker([&mask, &face, faceBlur] {
            return imagefx::tint(imagefx::gaussianBlur(mask, faceBlur * 0.8), layerOrderOf(face.color),
                                 opacityOf(face.opacity));
        });
    }

    RendererFramePool::Frame frame = blankFrame.get();
    if (!frame.pixels || stop.stop_requested()) return std::nullopt;
    QImage canvas(frame.pixels.get(), width, height, qsizetype(width) * 4, kLayerFormat);
    if (canvas.isNull()) return std::nullopt;
    canvas.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    canvas.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    QTransform transform;
    transform.translate(width * 0.5, height * 0.5);
    transform.scale(place.scale, place.scale);
    transform.translate(place.dx - width * 0.5, place.dy - height * 0.5);
    QPainter painter(&canvas);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(transform);
    // What is drawn, in the frame's pixels, with a margin for antialiasing: cleared before reuse.
    const auto drawnOver = [&](const QRectF& rect) {
        const QRectF inFrame = transform.mapRect(rect).adjusted(-2, -2, 2, 2).intersected(QRectF(0, 0, width, height));
        if (!inFrame.isEmpty()) frame.drawn |= inFrame.toAlignedRect();
    };

    if (props.textBackgroundColor && visible) {
        const QRectF box = backgroundBox(props, layout, width, height);
        const double radius = Geometry::boxCornerRadius(box.width(), box.height(), props.textBackgroundCornerRadius);
        const QColor fill = qColorWithAlpha(*props.textBackgroundColor, props.textBackgroundColor->alpha);
        drawnOver(box);
        if (radius > 0) {
            QPainterPath rounded;
            rounded.setFillRule(Qt::WindingFill);
            rounded.addRoundedRect(box, radius, radius);
            painter.fillPath(rounded, fill);
        } else {
            painter.fillRect(box, fill);
        }
    }
    if (area.isEmpty()) {
        painter.end();
        return RendererFramePool::picture(std::move(frame));
    }
    drawnOver(QRectF(area));

    // Text layers are pictures of the frame before the title is placed, so text drawn straight in is
    // cut at the frame's edges as they would be, also when the depth then shrinks it into view.
    painter.setClipRect(QRectF(area));
    const auto compositeLayer = [&](std::future<imagefx::Buffer>& task) {
        if (!task.valid() || stop.stop_requested()) return;
        const imagefx::Buffer layer = task.get();
        if (!layer.empty()) painter.drawImage(QPointF(area.topLeft()), imageOf(layer, kLayerFormat));
    };
    compositeLayer(shadowLayer);
    compositeLayer(outlineLayer);
    compositeLayer(glowLayer);
    // An unblurred face is filled straight into the frame: the same pixels as a layer of its own
    // composited there, without the layer (the pieces share no pixel).
    if (face.isEnabled && faceBlur <= 0) fillPieces(painter, qColorWithAlpha(face.color, opacityOf(face.opacity)));
    compositeLayer(faceLayer);
    painter.end();
    if (stop.stop_requested()) return std::nullopt;
    return RendererFramePool::picture(std::move(frame));
}

}  // namespace tessaloom
