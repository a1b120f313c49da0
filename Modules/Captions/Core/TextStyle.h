#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "Modules/Captions/Core/DropShadowEffect.h"
#include "Modules/Captions/Core/FaceEffect.h"
#include "Modules/Captions/Core/GlowEffect.h"
#include "Modules/Captions/Core/OutlineEffect.h"
#include "Modules/Captions/Core/Position.h"

namespace captions {

// The whole look of one title as the captions export consumes it, assembled from the editing state
// for each conversion. Colours are already colour strings here ("r g b a", "1 1 1 1" is opaque
// white). It carries no vertical alignment: that reaches the export only through `position.y`.
struct TextStyle {
    // Horizontal alignment of the title's lines.
    enum class TextAlignment { left, center, right, justifyRight, justifyLeft, justifyFull };

    // Vertical placement of the title in the frame. (The name is spelled so on purpose: the saved
    // data and the other screens use it.) Its raw values are capitalised, unlike TextAlignment's:
    // "Center" is the vertical middle, "center" the horizontal centre.
    enum class VerticaAlignment { top, middle, bottom };

    static constexpr std::array<TextAlignment, 6> allTextAlignments{
        TextAlignment::left,         TextAlignment::center,      TextAlignment::right,
        TextAlignment::justifyRight, TextAlignment::justifyLeft, TextAlignment::justifyFull};
    static constexpr std::array<VerticaAlignment, 3> allVerticaAlignments{
        VerticaAlignment::top, VerticaAlignment::middle, VerticaAlignment::bottom};

    // The case whose raw value is exactly `raw` (case-sensitive, no trimming), or nothing.
    static std::optional<TextAlignment> textAlignmentFromRawValue(std::string_view raw);
    static std::optional<VerticaAlignment> verticaAlignmentFromRawValue(std::string_view raw);

    std::string font;      // family name
    double fontSize = 0;
    std::string fontFace;  // style name within the family, such as "Regular"
    std::string fontColor;
    bool isTextBackgroundEnabled = false;
    std::string textBackgroundColor;
    double textBackgroundWidth = 0;
    double textBackgroundHeight = 0;
    double textBackgroundCornerRadius = 0;
    double baseline = 0;
    double lineSpacing = 0;
    double tracking = 0;
    TextAlignment alignment = TextAlignment::left;
    double baselineOffset = 0;
    Position position{};
    OutlineEffect outlineEffect{};
    FaceEffect faceEffect{};
    GlowEffect glowEffect{};
    DropShadowEffect dropShadowEffect{};

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// "left", "center", "right", "justify-right", "justify-left", "justify-full".
std::string_view rawValue(TextStyle::TextAlignment alignment);

// "Top", "Center", "Bottom".
std::string_view rawValue(TextStyle::VerticaAlignment alignment);

}  // namespace captions
