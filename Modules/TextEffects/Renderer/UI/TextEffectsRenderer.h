#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextOption>

#include "Modules/Captions/Core/Color.h"
#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/Captions/Core/Position.h"
#include "Modules/Captions/Core/TextStyle.h"

namespace tessaloom {

// Draws one title off screen into a transparent image of the whole video frame (3840 by 2160, or
// 2160 by 3840 upright), as the export will show it: the text laid out without wrapping, an optional
// background box, then drop shadow, outline, glow and face, in that order, all moved and scaled
// together by the title's position. Sizes in frame units are scaled by H / 1080; box sizes, blurs,
// the glow radius and the shadow distance are pixels. Fonts must be registered first.
//
// A renderer is meant to live as long as whatever shows or exports titles: a title stays the same
// for many frames, and its slowest parts do not change with most edits. It keeps the text's layout
// and masks (the glyphs, the outline's stroke, the dilated and blurred shadow and glow) while nothing
// that shapes them changes, so a change of colour or opacity, of the box or of the position only
// tints and composites again. It keeps the finished picture too (box and layers composited), which an
// unchanged title moved by whole pixels copies into the frame; a frame that comes back to the renderer
// still showing that picture is handed out again as it is. Its effect layers are made side by side on
// worker threads that live as long as it does, in buffers it keeps from frame to frame; its painting
// runs on Qt's own pool threads. All its work but the final copy or composite into the frame is
// confined to the text grown by the effects' reach. Its work is bounded whatever the numbers: radii and widths beyond the
// frame's size cover nothing more, wide outlines and dilations come from distance transforms whose
// cost does not grow with them, and text beyond what the frame can show is measured but never drawn.
// Outlines have round joins. Any thread; calls on one renderer take turns.
class TextEffectsRenderer {
public:
    struct Props {
        std::string text;            // line feeds separate lines
        std::string fontFamily;
        std::string fontWeight;      // a style name of the family, such as "Regular"
        double fontSize = 0;         // frame units
        captions::TextStyle::TextAlignment alignment = captions::TextStyle::TextAlignment::center;
        double lineSpacing = 0;      // frame units between lines
        double tracking = 0;         // frame units after each character
        double baseline = 0;         // frame units, up
        captions::Color textColor{};  // not drawn: the fill comes from the face
        std::optional<captions::Color> textBackgroundColor;  // none: no box
        double textBackgroundWidth = 0;   // pixels; 0 or less with the height too: around the text
        double textBackgroundHeight = 0;
        double textBackgroundCornerRadius = 0;
        captions::Position position{};
        captions::OutlineEffect outlineEffect{};
        captions::FaceEffect faceEffect{};
        captions::GlowEffect glowEffect{};
        captions::DropShadowEffect dropShadowEffect{};

        friend bool operator==(const Props&, const Props&) = default;
    };

    // One line as set: its text, left edge, top, typographic width (tracking included) and height,
    // and the baseline's distance from its top.
    struct Line {
        QString text;
        double x = 0;
        double top = 0;
        double width = 0;
        double height = 0;
        double ascent = 0;
        // The outlines, from x 0 with the baseline at `ascent`: only of the glyphs whose pixels, carried
        // by the enabled effects, can land in the frame (its text layers are cut at its edges before
        // the title is placed), so a text far larger than a frame costs outlines for a frame's worth.
        QPainterPath glyphs;
    };

    struct TextLayout {
        QFont font;                  // resolved, at fontSize x s (one point is one pixel of the frame)
        QTextOption paragraphStyle;  // alignment and no wrapping
        double lineSpacing = 0;      // pixels between lines
        double tracking = 0;         // pixels after each glyph
        QRectF textBounds;           // x 0, width W, the text's height, centred vertically
        double scaleFactor = 1;      // H / 1080
        std::vector<Line> lines;     // empty for an empty text or a size of 0
    };

    // Canvases larger than this on either side give no image: a frame of 8192 x 8192 already holds
    // 256 MiB in its layers.
    static constexpr int kMaxCanvasSide = 8192;

    TextEffectsRenderer();
    ~TextEffectsRenderer();
    TextEffectsRenderer(const TextEffectsRenderer&) = delete;
    TextEffectsRenderer& operator=(const TextEffectsRenderer&) = delete;

    // The frame, or none when the size is empty, too large or the image cannot be allocated, or when
    // `stop` is requested before the frame is complete (checked between the render's steps, each of
    // which is bounded: whatever the props, a 3840 x 2160 frame takes well under a second). A stopped
    // render keeps only the steps it finished.
    std::optional<QImage> render(const Props& props, QSize canvasSize, const std::stop_token& stop = {});

    static TextLayout makeLayout(const Props& props, QSize canvasSize);

    // The installed face "family style"; else the family at the numeric weight of the style name;
    // else the system font at that weight. The size is in pixels of the frame.
    static QFont resolveFont(const std::string& family, const std::string& weight, double size);

    // Glyph outlines a renderer keeps from one layout to the next.
    class GlyphOutlines;

private:
    class Kept;
    static TextLayout makeLayout(const Props& props, QSize canvasSize, GlyphOutlines* outlines);
    std::unique_ptr<Kept> kept_;
};

}  // namespace tessaloom
