#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>
#include <vector>

#include <QColorSpace>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegion>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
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
        // The picture the last render drew (from `newPicture`), 0 when unknown; no one else writes
        // into a frame, so a frame that comes back still shows it.
        std::uint64_t shows = 0;
        bool alreadyShows = false;  // set by `take`: the frame holds the picture asked for
    };

    // A number no picture had before: what a frame shows.
    static std::uint64_t newPicture() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    // Never destroyed: pictures may outlive the program's static objects.
    static RendererFramePool& instance() {
        static auto* const pool = new RendererFramePool;
        return *pool;
    }

    // A frame transparent outside `overwritten`, whose pixels the caller sets all of (on a reused
    // frame they are left as they were), unless it already shows `picture` (not 0): then it is left
    // as it is and says so. Without pixels when it cannot be allocated.
    Frame take(int width, int height, const QRect& overwritten = {}, std::uint64_t picture = 0) {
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
        frame.alreadyShows = frame.pixels && picture != 0 && frame.shows == picture;
        if (frame.alreadyShows) return frame;
        frame.shows = 0;
        if (frame.pixels) {
            const QRegion stale = QRegion(frame.drawn.intersected(QRect(0, 0, width, height))) - QRegion(overwritten);
            for (const QRect& drawn : stale) {
                for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
                    std::memset(frame.pixels.get() + (static_cast<std::size_t>(y) * width + drawn.left()) * 4, 0,
                                static_cast<std::size_t>(drawn.width()) * 4);
                }
            }
        } else {
            frame.pixels.reset(static_cast<uchar*>(std::calloc(static_cast<std::size_t>(width) * height, 4)));
            frame.width = width;
            frame.height = height;
        }
        frame.drawn = QRect();
        return frame;
    }

    // The newest frame is kept in place of the oldest: after a change of frame size the old size is
    // not asked for again.
    void giveBack(Frame frame) {
        Frame dropped;  // freed outside the lock
        const std::lock_guard lock(mutex_);
        if (kept_.size() >= kFramesKept) {
            dropped = std::move(kept_.front());
            kept_.erase(kept_.begin());
        }
        kept_.push_back(std::move(frame));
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

}  // namespace

// The outlines of the glyphs of one font, kept from layout to layout: the font engine hints a glyph
// again every time its outline is asked for, which took a tenth of a title's render when its text
// changed.
class TextEffectsRenderer::GlyphOutlines {
public:
    QPainterPath of(const QRawFont& font, quint32 glyph) {
        if (!(font == font_)) {
            font_ = font;
            paths_.clear();
        }
        // A text of thousands of different glyphs keeps no more than this many.
        if (paths_.size() > kMostKept) paths_.clear();
        const auto found = paths_.constFind(glyph);
        if (found != paths_.cend()) return *found;
        return paths_.insert(glyph, font.pathForGlyph(glyph)).value();
    }

private:
    static constexpr qsizetype kMostKept = 4096;
    QRawFont font_;
    QHash<quint32, QPainterPath> paths_;
};

namespace {

void setLine(TextEffectsRenderer::Line& line, const QFont& font, double tracking,
             std::optional<GlyphSpan> glyphsFrom = std::nullopt,
             TextEffectsRenderer::GlyphOutlines* outlines = nullptr) {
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
                line.glyphs.addPath((outlines ? outlines->of(raw, glyphs[i]) : raw.pathForGlyph(glyphs[i])).translated(at));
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

// A view of the buffer as an image; the buffer must outlive it, and keep its size while the view is
// drawn into.
QImage imageOf(imagefx::Buffer& buffer, QImage::Format format) {
    return QImage(buffer.data.data(), buffer.width, buffer.height, static_cast<qsizetype>(buffer.rowBytes()), format);
}

QImage constImageOf(const imagefx::Buffer& buffer, QImage::Format format) {
    return QImage(buffer.data.data(), buffer.width, buffer.height, static_cast<qsizetype>(buffer.rowBytes()), format);
}

// The tint writes its first component into the first byte; the layer format keeps blue there.
imagefx::Rgb layerOrderOf(const captions::Color& colour) { return {colour.blue, colour.green, colour.red}; }

// The drop shadow's or the glow's shape from the text mask: dilate, move, blur. Each step checks for a
// stop first; a stopped shape is left empty.
imagefx::Buffer maskEffect(const imagefx::Buffer& mask, double dilation, Geometry::Offset move, double blur,
                           const std::stop_token& stop) {
    imagefx::Buffer layer = mask;
    if (dilation > 0) {
        if (stop.stop_requested()) return {};
        layer = imagefx::dilate(layer, dilation);
    }
    if (move.dx != 0 || move.dy != 0) layer = imagefx::translated(layer, move.dx, move.dy);
    if (blur > 0) {
        if (stop.stop_requested()) return {};
        layer = imagefx::gaussianBlur(layer, blur);
    }
    return layer;
}

// Runs `paints` (work with a QPainter) on threads of Qt's global pool, side by side, and returns when
// all are done. Qt's raster engine splits every batch of spans it blends among that pool's threads
// unless it already runs on one of them: painted from any other thread, a title's glyphs cost hundreds
// of wake-ups and waits a frame, more than the painting itself. A paint that finds no free thread
// there runs on the calling thread.
void paintOnQtPool(std::vector<std::function<void()>>& paints) {
    QThreadPool* const pool = QThreadPool::globalInstance();
    if (paints.empty()) return;
    if (pool->contains(QThread::currentThread())) {
        for (auto& paint : paints) paint();
        return;
    }
    QSemaphore done;
    int started = 0;
    for (auto& paint : paints) {
        // The pool's thread runs the paint and then signals; a paint that throws has left its buffer
        // unmarked, which leaves its layer out.
        const bool onPool = pool->tryStart([&paint, &done] {
            try {
                paint();
            } catch (const std::exception&) {
            }
            done.release();
        });
        if (onPool) {
            ++started;
        } else {
            try {
                paint();
            } catch (const std::exception&) {
            }
        }
    }
    done.acquire(started);
}

// Threads that make a frame's layers side by side, started with the renderer and ended with it: a
// thread started per frame costs more than a small layer takes.
class RendererWorkers {
public:
    explicit RendererWorkers(int count) {
        for (int i = 0; i < count; ++i) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;  // fewer helpers; the caller runs what they cannot
            }
        }
    }

    ~RendererWorkers() {
        {
            const std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

    RendererWorkers(const RendererWorkers&) = delete;
    RendererWorkers& operator=(const RendererWorkers&) = delete;

    // Runs every task, on the workers and on the calling thread, and returns when all are done. A task
    // that throws (a buffer it cannot allocate) leaves its result as it was.
    void runAll(std::vector<std::function<void()>>& tasks) {
        if (tasks.empty()) return;
        Batch batch{tasks.size()};
        {
            const std::lock_guard lock(mutex_);
            for (auto& task : tasks) queue_.push_back({&task, &batch});
        }
        if (tasks.size() > 1) wake_.notify_all();
        std::unique_lock lock(mutex_);
        while (!queue_.empty()) {
            const Job job = queue_.front();
            queue_.pop_front();
            lock.unlock();
            run(job);
            lock.lock();
        }
        finished_.wait(lock, [&batch] { return batch.left == 0; });
    }

private:
    struct Batch {
        std::size_t left;
    };
    struct Job {
        std::function<void()>* task;
        Batch* batch;
    };

    void run(const Job& job) {
        try {
            (*job.task)();
        } catch (const std::exception&) {
        }
        const std::lock_guard lock(mutex_);
        if (--job.batch->left == 0) finished_.notify_all();
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
            if (quitting_) return;
            const Job job = queue_.front();
            queue_.pop_front();
            lock.unlock();
            run(job);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> queue_;
    bool quitting_ = false;
    std::vector<std::thread> threads_;
};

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
    return makeLayout(props, canvasSize, nullptr);
}

TextEffectsRenderer::TextLayout TextEffectsRenderer::makeLayout(const Props& props, QSize canvasSize,
                                                                GlyphOutlines* outlines) {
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
        setLine(line, layout.font, layout.tracking, GlyphSpan{-reach - line.x, width + reach - line.x}, outlines);
    }
    return layout;
}

namespace {

// Everything the composite of the text layers depends on beyond their shapes: the props without
// placement and box.
TextEffectsRenderer::Props layersKeyOf(const TextEffectsRenderer::Props& props) {
    TextEffectsRenderer::Props key = props;
    key.textColor = {};
    key.textBackgroundColor.reset();
    key.textBackgroundWidth = 0;
    key.textBackgroundHeight = 0;
    key.textBackgroundCornerRadius = 0;
    key.position = {};
    return key;
}

// Everything that shapes the layers' masks: the layers' key without colours and opacities. The
// isEnabled flags stay: they decide the effects' reach, hence the area the masks cover.
TextEffectsRenderer::Props shapeKeyOf(const TextEffectsRenderer::Props& props) {
    TextEffectsRenderer::Props key = layersKeyOf(props);
    key.outlineEffect.color = {};
    key.outlineEffect.opacity = 0;
    key.faceEffect.color = {};
    key.faceEffect.opacity = 0;
    key.glowEffect.color = {};
    key.glowEffect.opacity = 0;
    key.dropShadowEffect.color = {};
    key.dropShadowEffect.opacity = 0;
    return key;
}

// One mask of the text area, kept from frame to frame while the title's shape stays.
struct KeptMask {
    imagefx::Buffer pixels;
    bool made = false;
};

}  // namespace

// What a renderer keeps between frames: its workers, the shapes of the last title and the composite
// of its text layers, each with what it was made from.
class TextEffectsRenderer::Kept {
public:
    Kept() : workers_(kWorkers) {}

    std::optional<QImage> render(const Props& props, QSize canvasSize, const std::stop_token& stop);

private:
    // The outline, the shadow, the glow and a blurred face are made at once; the calling thread takes
    // one of them.
    static constexpr int kWorkers = 3;

    void reshape(const Props& props, QSize canvasSize);
    bool makeMasks(const Props& props, bool faceInLayers, const std::stop_token& stop);
    bool composeLayers(const Props& props, bool faceInLayers, const std::stop_token& stop);
    // The picture for a title moved by `shift`, unless it is already made for these props.
    void makePicture(const Props& props, QSize canvasSize, QPoint shift, const QRect& area);
    // A mask of the area, painted white by `paint` into `into`'s reused pixels.
    void cover(imagefx::Buffer& into, const auto& paint) const;

    RendererWorkers workers_;
    std::mutex turn_;  // one render at a time
    GlyphOutlines outlines_;

    // The shapes, for `shapeKey_` at `canvas_`.
    bool shaped_ = false;
    Props shapeKey_;
    QSize canvas_;
    TextLayout layout_;
    QPainterPath text_;
    std::vector<QPainterPath> pieces_;
    // The pieces again, for the worker that strokes them: a path caches its bounds when first asked,
    // so threads must not share one.
    std::vector<QPainterPath> strokedPieces_;
    QRect area_;  // in the frame before the title is placed
    double outlineWidth_ = 0;
    KeptMask glyphs_;
    KeptMask outline_;
    KeptMask shadow_;
    KeptMask glow_;
    KeptMask face_;

    // The text layers composited in order over the area, for `layersKey_` of the current shapes.
    bool composed_ = false;
    Props layersKey_;
    bool composedWithFace_ = false;
    imagefx::Buffer layers_;
    imagefx::Buffer tinted_;  // one layer's colour, reused

    // The box and the composited layers together, as they land in a frame of `canvas_` when the title
    // is moved by whole pixels at its own size: the part `pictureRect_` of the frame, which is
    // otherwise transparent. For `pictureKey_` of the current layers.
    // Without a box the picture is the layers themselves, from `pictureFrom_` in them.
    bool pictured_ = false;
    Props pictureKey_;
    bool boxed_ = false;
    std::uint64_t pictureId_ = 0;  // what a frame showing the picture shows
    imagefx::Buffer picture_;
    QRect pictureRect_;
    QPoint pictureFrom_;
};

void TextEffectsRenderer::Kept::cover(imagefx::Buffer& into, const auto& paint) const {
    if (into.width != area_.width() || into.height != area_.height() || into.channels != 1) {
        into = imagefx::Buffer::make(area_.width(), area_.height(), 1);
    } else {
        std::fill(into.data.begin(), into.data.end(), std::uint8_t{0});
    }
    if (into.empty()) return;
    QImage image = imageOf(into, QImage::Format_Alpha8);
    if (image.isNull()) {
        into = {};
        return;
    }
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-area_.topLeft());
    paint(painter);
}

void TextEffectsRenderer::Kept::reshape(const Props& props, QSize canvasSize) {
    Props key = shapeKeyOf(props);
    if (shaped_ && canvas_ == canvasSize && key == shapeKey_) return;
    shaped_ = false;
    composed_ = false;
    layout_ = makeLayout(props, canvasSize, &outlines_);
    const double s = layout_.scaleFactor;
    text_ = textPath(layout_, Geometry::finite(props.baseline * s));
    outlineWidth_ = outlineStrokeWidth(props, s, canvasSize);
    area_ = layerArea(text_, props, outlineWidth_, canvasSize);
    pieces_ = area_.isEmpty() ? std::vector<QPainterPath>() : separateTextPieces(text_);
    strokedPieces_.clear();
    for (const QPainterPath& piece : pieces_) {
        strokedPieces_.emplace_back();
        strokedPieces_.back().addPath(piece);
    }
    for (KeptMask* mask : {&glyphs_, &outline_, &shadow_, &glow_, &face_}) mask->made = false;
    pictured_ = false;
    shapeKey_ = std::move(key);
    canvas_ = canvasSize;
    shaped_ = true;
}

// The masks the wanted layers need and do not have yet: the glyphs' and, when the painter strokes it,
// the outline's first, then the rest from the glyphs' mask, side by side. False when stopped.
bool TextEffectsRenderer::Kept::makeMasks(const Props& props, bool faceInLayers, const std::stop_token& stop) {
    const auto& shadow = props.dropShadowEffect;
    const auto& glow = props.glowEffect;
    const auto& outline = props.outlineEffect;
    const auto& face = props.faceEffect;
    const double faceBlur = Geometry::finite(face.blur);
    const bool wantsShadow = shadow.isEnabled && opacityOf(shadow.opacity) > 0 && !shadow_.made;
    const bool wantsGlow = glow.isEnabled && opacityOf(glow.opacity) > 0 && !glow_.made;
    const bool wantsOutline = outline.isEnabled && opacityOf(outline.opacity) > 0 && outlineWidth_ > 0 && !outline_.made;
    const bool wantsFaceLayer = face.isEnabled && faceBlur > 0 && !face_.made;
    // A wide stroke is taken from the mask's distances, whose cost does not grow with the width; the
    // painter's stroker makes a polygon per segment and join that grows with it (a stroke 10,000
    // pixels wide took seconds) and the rasteriser walks every one.
    const bool outlineFromMask = wantsOutline && outlineWidth_ * 0.5 > kWidestPaintedStrokeHalf;
    const bool wantsGlyphs = (wantsShadow || wantsGlow || wantsFaceLayer || outlineFromMask ||
                              (face.isEnabled && faceBlur <= 0 && faceInLayers)) &&
                             !glyphs_.made;
    const auto finishOutline = [this, &outline, &stop] {
        const double blur = Geometry::finite(outline.blur);
        if (blur > 0 && !outline_.pixels.empty()) {
            if (stop.stop_requested()) return;
            outline_.pixels = imagefx::gaussianBlur(outline_.pixels, blur * 0.4);
        }
        outline_.made = true;
    };

    std::vector<std::function<void()>> tasks;
    if (wantsGlyphs) {
        tasks.emplace_back([this] {
            cover(glyphs_.pixels, [this](QPainter& p) {
                for (const QPainterPath& piece : pieces_) p.fillPath(piece, Qt::white);
            });
            glyphs_.made = true;
        });
    }
    if (wantsOutline && !outlineFromMask) {
        // The stroke goes through a mask: glyph by glyph, the strokes of neighbours may overlap, where a
        // translucent pen would darken them. Round joins: a mitred join of a sharp corner ("W", "k")
        // draws a thin spike.
        tasks.emplace_back([this, &finishOutline] {
            const QPen pen(Qt::white, outlineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            cover(outline_.pixels, [&](QPainter& p) {
                for (const QPainterPath& piece : strokedPieces_) p.strokePath(piece, pen);
            });
            finishOutline();
        });
    }
    paintOnQtPool(tasks);
    if (stop.stop_requested()) return false;
    tasks.clear();
    if (!glyphs_.made || glyphs_.pixels.empty()) return true;  // nothing more can be made

    const imagefx::Buffer& glyphs = glyphs_.pixels;
    if (outlineFromMask) {
        tasks.emplace_back([this, &glyphs, &finishOutline, &stop] {
            if (stop.stop_requested()) return;
            outline_.pixels = imagefx::outlineBand(glyphs, outlineWidth_ * 0.5);
            finishOutline();
        });
    }
    if (wantsShadow) {
        tasks.emplace_back([this, &glyphs, &shadow, &stop] {
            const double blur = Geometry::finite(shadow.blur);
            shadow_.pixels = maskEffect(glyphs, blur > 0 ? blur * 0.4 : 0, Geometry::shadowOffset(shadow.distance, shadow.angle),
                                        blur > 0 ? blur * 0.6 : 0, stop);
            shadow_.made = !stop.stop_requested();
        });
    }
    if (wantsGlow) {
        tasks.emplace_back([this, &glyphs, &glow, &stop] {
            const double radius = Geometry::finite(glow.radius);
            const double blur = Geometry::finite(glow.blur);
            glow_.pixels = maskEffect(glyphs, radius > 0 ? radius * 0.4 : 0, {}, blur > 0 ? blur * 0.6 : 0, stop);
            glow_.made = !stop.stop_requested();
        });
    }
    if (wantsFaceLayer) {
        tasks.emplace_back([this, &glyphs, faceBlur, &stop] {
            if (stop.stop_requested()) return;
            face_.pixels = imagefx::gaussianBlur(glyphs, faceBlur * 0.8);
            face_.made = true;
        });
    }
    workers_.runAll(tasks);
    return !stop.stop_requested();
}

// The enabled text layers tinted and composited in order over the area, unless they already are for
// these props. False when stopped.
bool TextEffectsRenderer::Kept::composeLayers(const Props& props, bool faceInLayers, const std::stop_token& stop) {
    Props key = layersKeyOf(props);
    if (composed_ && composedWithFace_ == faceInLayers && key == layersKey_) return true;
    composed_ = false;
    pictured_ = false;
    // None until a layer is tinted; the first is tinted straight into it, so a title of one layer
    // costs one pass and no more memory.
    layers_.width = 0;
    layers_.height = 0;
    // Composited here rather than by a painter, which hands large images to threads of its own.
    const auto layer = [&](const KeptMask& mask, bool wanted, const captions::Color& colour, double opacity) {
        if (!wanted || !mask.made || mask.pixels.empty() || stop.stop_requested()) return;
        if (layers_.empty()) {
            imagefx::tint(mask.pixels, layerOrderOf(colour), opacityOf(opacity), layers_);
            return;
        }
        imagefx::tint(mask.pixels, layerOrderOf(colour), opacityOf(opacity), tinted_);
        imagefx::compositeOver(layers_.data.data(), tinted_.data.data(), layers_.data.size() / 4);
    };
    const auto& shadow = props.dropShadowEffect;
    const auto& glow = props.glowEffect;
    const auto& outline = props.outlineEffect;
    const auto& face = props.faceEffect;
    const double faceBlur = Geometry::finite(face.blur);
    layer(shadow_, shadow.isEnabled && opacityOf(shadow.opacity) > 0, shadow.color, shadow.opacity);
    layer(outline_, outline.isEnabled && opacityOf(outline.opacity) > 0 && outlineWidth_ > 0, outline.color,
          outline.opacity);
    layer(glow_, glow.isEnabled && opacityOf(glow.opacity) > 0, glow.color, glow.opacity);
    // The face as a layer of its own gives the pixels of the glyphs filled straight into the frame
    // with its colour, to the rounding of a level.
    layer(glyphs_, face.isEnabled && faceBlur <= 0 && faceInLayers, face.color, face.opacity);
    layer(face_, face.isEnabled && faceBlur > 0, face.color, face.opacity);
    if (stop.stop_requested()) return false;
    layersKey_ = std::move(key);
    composedWithFace_ = faceInLayers;
    composed_ = true;
    return true;
}

// The background box in the frame before the title is placed, painted by `painter`; where it is.
QRectF paintBox(QPainter& painter, const TextEffectsRenderer::Props& props, const TextEffectsRenderer::TextLayout& layout,
                QSize canvasSize) {
    const QRectF box = backgroundBox(props, layout, canvasSize.width(), canvasSize.height());
    const double radius = Geometry::boxCornerRadius(box.width(), box.height(), props.textBackgroundCornerRadius);
    const QColor fill = qColorWithAlpha(*props.textBackgroundColor, props.textBackgroundColor->alpha);
    if (radius > 0) {
        QPainterPath rounded;
        rounded.setFillRule(Qt::WindingFill);
        rounded.addRoundedRect(box, radius, radius);
        painter.fillPath(rounded, fill);
    } else {
        painter.fillRect(box, fill);
    }
    return box;
}

void TextEffectsRenderer::Kept::makePicture(const Props& props, QSize canvasSize, QPoint shift, const QRect& area) {
    Props key = props;
    key.textColor = {};
    if (pictured_ && key == pictureKey_) return;
    pictured_ = false;
    // What can show of the frame, before the title is moved.
    const QRect visible = QRect(QPoint(0, 0), canvasSize).translated(-shift);
    QRect covered = area;
    std::optional<QRectF> box;
    if (props.textBackgroundColor) {
        box = backgroundBox(props, layout_, canvasSize.width(), canvasSize.height());
        // With a margin for antialiasing.
        const QRectF edges = box->adjusted(-2, -2, 2, 2).intersected(QRectF(visible));
        if (!edges.isEmpty()) covered |= edges.toAlignedRect();
    }
    covered &= visible;
    pictureRect_ = covered.translated(shift);
    pictureId_ = RendererFramePool::newPicture();
    if (!box) {
        // The layers alone: copied straight from where they are kept.
        pictureFrom_ = covered.topLeft() - area.topLeft();
        boxed_ = false;
        pictureKey_ = std::move(key);
        pictured_ = true;
        return;
    }
    picture_.width = std::max(0, covered.width());
    picture_.height = std::max(0, covered.height());
    picture_.channels = 4;
    picture_.data.assign(static_cast<std::size_t>(picture_.width) * static_cast<std::size_t>(picture_.height) * 4, 0);
    pictureFrom_ = QPoint(0, 0);
    boxed_ = true;
    if (!picture_.empty()) {
        std::vector<std::function<void()>> paints;
        paints.emplace_back([&] {
            QImage canvas = imageOf(picture_, kLayerFormat);
            if (canvas.isNull()) return;
            canvas.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
            canvas.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
            QPainter painter(&canvas);
            painter.setRenderHints(QPainter::Antialiasing);
            painter.translate(-covered.topLeft());
            paintBox(painter, props, layout_, canvasSize);
        });
        paintOnQtPool(paints);
        // The layers over the box, where both are: the area within what can show.
        const QRect layered = area.intersected(covered);
        for (int y = layered.top(); y <= layered.bottom() && !layered.isEmpty() && !layers_.empty(); ++y) {
            imagefx::compositeOver(picture_.pixel(layered.left() - covered.left(), y - covered.top()),
                                   layers_.pixel(layered.left() - area.left(), y - area.top()),
                                   static_cast<std::size_t>(layered.width()));
        }
    }
    pictureKey_ = std::move(key);
    pictured_ = true;
}

std::optional<QImage> TextEffectsRenderer::Kept::render(const Props& props, QSize canvasSize, const std::stop_token& stop) {
    const int width = canvasSize.width();
    const int height = canvasSize.height();
    if (width <= 0 || height <= 0 || width > kMaxCanvasSide || height > kMaxCanvasSide) return std::nullopt;
    const std::lock_guard turn(turn_);

    reshape(props, canvasSize);
    if (stop.stop_requested()) return std::nullopt;

    const auto place = Geometry::placement(width, height, props.position.x, props.position.y, props.position.z);
    // At a scale of 0 everything collapses into the centre: nothing is drawn.
    const bool visible = place.scale != 0;
    const QRect area = visible ? area_ : QRect();
    const auto& face = props.faceEffect;
    const double faceBlur = Geometry::finite(face.blur);
    // Moved by whole pixels at its own size, the text layers land pixel for pixel, and the face can be
    // one of them; otherwise it is filled straight into the frame, sharp at any scale.
    const bool wholePixels = place.scale == 1 && std::floor(place.dx) == place.dx && std::floor(place.dy) == place.dy &&
                             std::abs(place.dx) <= kMaxCanvasSide && std::abs(place.dy) <= kMaxCanvasSide;
    if (!area.isEmpty()) {
        if (!makeMasks(props, wholePixels, stop)) return std::nullopt;
        if (!composeLayers(props, wholePixels, stop)) return std::nullopt;
    }

    if (wholePixels) {
        // The frame is the picture in a transparent frame: copied in, with no painter and no blending.
        const QPoint shift(static_cast<int>(place.dx), static_cast<int>(place.dy));
        makePicture(props, canvasSize, shift, area);
        if (stop.stop_requested()) return std::nullopt;
        const imagefx::Buffer& source = boxed_ ? picture_ : layers_;
        const QRect copied = source.empty() ? QRect() : pictureRect_;
        RendererFramePool::Frame frame = RendererFramePool::instance().take(width, height, copied, pictureId_);
        if (!frame.pixels) return std::nullopt;
        if (frame.alreadyShows) return RendererFramePool::picture(std::move(frame));
        for (int y = 0; y < copied.height() && !copied.isEmpty(); ++y) {
            std::memcpy(frame.pixels.get() + (static_cast<std::size_t>(copied.top() + y) * width + copied.left()) * 4,
                        source.pixel(pictureFrom_.x(), pictureFrom_.y() + y), static_cast<std::size_t>(copied.width()) * 4);
        }
        frame.drawn = copied;
        frame.shows = pictureId_;
        return RendererFramePool::picture(std::move(frame));
    }

    // Qt's own premultiplied format, which it blends fastest.
    RendererFramePool::Frame frame = RendererFramePool::instance().take(width, height);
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

    if (props.textBackgroundColor && visible) drawnOver(paintBox(painter, props, layout_, canvasSize));
    if (!area.isEmpty()) {
        drawnOver(QRectF(area));
        // Text layers are pictures of the frame before the title is placed, so text drawn straight in
        // is cut at the frame's edges as they would be, also when the depth then shrinks it into view.
        painter.setClipRect(QRectF(area));
        if (!layers_.empty()) painter.drawImage(QPointF(area.topLeft()), constImageOf(layers_, kLayerFormat));
        // The pieces share no pixel: filled one by one, they give the text filled in one go.
        if (face.isEnabled && faceBlur <= 0) {
            const QColor colour = qColorWithAlpha(face.color, opacityOf(face.opacity));
            for (const QPainterPath& piece : pieces_) painter.fillPath(piece, colour);
        }
    }
    painter.end();
    if (stop.stop_requested()) return std::nullopt;
    return RendererFramePool::picture(std::move(frame));
}

TextEffectsRenderer::TextEffectsRenderer() : kept_(std::make_unique<Kept>()) {}

TextEffectsRenderer::~TextEffectsRenderer() = default;

std::optional<QImage> TextEffectsRenderer::render(const Props& props, QSize canvasSize, const std::stop_token& stop) {
    return kept_->render(props, canvasSize, stop);
}

}  // namespace tessaloom
