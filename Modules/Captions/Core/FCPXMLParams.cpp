/*
 * Turns a text style into the two forms a title carries it in: param lines for the template and
 * attributes for the text-style element. The param functions send each value through
 * appendKeyedParam, which joins a key base and a suffix and hands the result to appendFCPXMLParam.
 * Each function builds and returns its own string and keeps no state, so what fixes the order of
 * the output is the order of the appends and of the final concatenation. An effect that is off
 * still writes its params, but its attributes are left out.
 */
#include "Modules/Captions/Core/FCPXMLParams.h"

#include <array>
#include <string_view>

#include "Modules/Captions/Core/ColorString.h"
#include "BaseKit/DecimalText.h"
#include "Modules/Captions/Core/FCPXMLText.h"

namespace captions {

namespace {

// Common start of the effect keys. The suffix goes on with 30 for the outline, 14 for the face, 38
// for the glow and 21 for the drop shadow. Outline, glow and drop shadow share names such as
// "Color", "Opacity" and "Blur", so the key alone tells their params apart.
constexpr std::string_view effectKeyBase = "9999/999166631/999166633/5/999166635";
constexpr std::string_view faceFillKeyBase = "9999/999166631/999166633/2/354/1001/14";

// The paragraph keys of the first ten text lines; each ends in "/401" (Alignment), which becomes
// "/402" for Justification and "/404" for Line Spacing.
constexpr std::array<std::string_view, 10> paragraphKeys{
    "9999/999166631/999166633/2/354/999169573", "9999/999166631/999166633/2/354/999169879",
    "9999/999166631/999166633/2/354/999169880", "9999/999166631/999166633/2/354/999169881",
    "9999/999166631/999166633/2/354/999169882", "9999/999166631/999166633/2/354/999169883",
    "9999/999166631/999166633/2/354/999169884", "9999/999166631/999166633/2/354/999169885",
    "9999/999166631/999166633/2/354/999170144", "9999/999166631/999166633/2/354/999170145"};

// A parameter whose key is a key base followed by a suffix.
void appendKeyedParam(std::string& out, std::string_view name, std::string_view keyBase, std::string_view keySuffix,
                      std::string_view value) {
    // The base is copied because the suffix is appended to it: effectKeyBase with "/30/35" gives
    // "9999/999166631/999166633/5/999166635/30/35".
    std::string key(keyBase);
    key += keySuffix;
    appendFCPXMLParam(out, name, key, value);
}

// The blur is formatted once and repeated, so both halves of the value are identical.
std::string blurText(double blur) {
    const std::string once = basekit::twoDecimalsText(blur);
    return once + ' ' + once;
}

// The style holds opacity as a percentage and the document a fraction: 75 becomes 0.75.
std::string opacityText(double percent) { return basekit::shortestDecimalText(percent / 100); }

// An empty result means that no alignment params are written at all; fcpxmlAlignmentParams tests
// for it.
std::string_view alignmentValue(TextStyle::TextAlignment alignment) {
    using A = TextStyle::TextAlignment;
    switch (alignment) {
    case A::left: return {};
    case A::center: return "1 (Center)";
    case A::right: return "2 (Right)";
    case A::justifyRight: return "5 (Justify Last Line Right)";
    case A::justifyLeft: return "3 (Justify Last Line Left)";
    case A::justifyFull: return "6 (Justify All)";
    }
    // Reached when the value matches no enumerator; it is then handled like left alignment, as in
    // textStyleAlignment.
    return {};
}

// The three justified kinds share one word here, so the attribute cannot tell them apart; the
// difference survives in the params from alignmentValue.
std::string_view textStyleAlignment(TextStyle::TextAlignment alignment) {
    using A = TextStyle::TextAlignment;
    switch (alignment) {
    case A::left: return "left";
    case A::center: return "center";
    case A::right: return "right";
    case A::justifyRight:
    case A::justifyLeft:
    case A::justifyFull: return "justified";
    }
    return "left";
}

// The three red, green and blue params of one face colour.
void appendFaceColor(std::string& out, std::string_view namePrefix, std::string_view keyInfix, const Color& color) {
    // The colour becomes text once, and each channel's part is then picked from that text by its
    // index.
    const std::string colorString = rgbaStringOrWhite(color);
    constexpr std::array<std::string_view, 3> channels{" Red", " Green", " Blue"};
    for (std::size_t channel = 0; channel < channels.size(); ++channel) {
        std::string name(namePrefix);
        name += channels[channel];
        std::string suffix(keyInfix);
        suffix += "/3/";
        // Channels 0, 1 and 2 become the digits 1, 2 and 3, so the green of the start colour has
        // the suffix "/17/1/999140132/3/2". Adding to a character works while the channel number
        // stays a single digit.
        suffix += static_cast<char>('1' + channel);
        appendKeyedParam(out, name, faceFillKeyBase, suffix, colorStringPart(colorString, channel));
    }
}

// The value is written as it is, without escaping, so callers must pass text free of quotes, "&"
// and "<".
void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

}  // namespace

std::string fcpxmlAlignmentParams(TextStyle::TextAlignment alignment, std::size_t lineCount, double lineSpacing) {
    std::string out;
    const std::string_view value = alignmentValue(alignment);
    if (value.empty()) return out;
    const std::string spacing = basekit::shortestDecimalText(lineSpacing);
    // Keeps the index inside paragraphKeys. TitleWriter caps its line count at ten as well,
    // through maximumAlignedLines, so a longer table has no effect on documents until that limit
    // grows too.
    const std::size_t lines = lineCount < paragraphKeys.size() ? lineCount : paragraphKeys.size();
    for (std::size_t line = 0; line < lines; ++line) {
        // Three params per line: centred text of two lines gives six, those of the first line
        // before those of the second.
        appendKeyedParam(out, "Alignment", paragraphKeys[line], "/401", value);
        appendKeyedParam(out, "Justification", paragraphKeys[line], "/402", "2 (Full)");
        appendKeyedParam(out, "Line Spacing", paragraphKeys[line], "/404", spacing);
    }
    return out;
}

std::string fcpxmlOutlineParams(const OutlineEffect& effect) {
    // The switch is applied to each value, so settings stored in a disabled effect do not reach
    // the document.
    const bool on = effect.isEnabled;
    std::string out;
    appendKeyedParam(out, "Color", effectKeyBase, "/30/32", fcpxmlColorParam(on ? effect.color : Color::white()));
    appendKeyedParam(out, "Opacity", effectKeyBase, "/30/35", opacityText(on ? effect.opacity : 0));
    appendKeyedParam(out, "Width", effectKeyBase, "/30/36", basekit::shortestDecimalText(on ? effect.width : 0));
    appendKeyedParam(out, "Blur", effectKeyBase, "/30/76", blurText(on ? effect.blur : 0));
    return out;
}

std::string fcpxmlFaceParams(const FaceEffect& effect) {
    // The "off" face: a white colour fill, transparent and sharp.
    FaceEffect off;
    off.isEnabled = false;
    off.fillType = FillType::color;
    off.color = Color::white();
    off.opacity = 0;
    off.blur = 0;
    // The whole effect is swapped, not single values, because the fill type also decides which
    // params are written: a disabled gradient takes the colour branch below.
    const FaceEffect& e = effect.isEnabled ? effect : off;

    std::string out;
    if (e.fillType == FillType::gradient) {
        appendFaceColor(out, "Face Start", "/17/1/999140132", e.gradient.startColor);
        appendFaceColor(out, "Face End", "/17/1/999140133", e.gradient.endColor);
        appendKeyedParam(out, "Face Start Location", faceFillKeyBase, "/17/1/999140132/1",
                         basekit::shortestDecimalText(e.gradient.startLocation));
        appendKeyedParam(out, "Face End Location", faceFillKeyBase, "/17/1/999140133/1",
                         basekit::shortestDecimalText(e.gradient.endLocation));
        // The midpoint sits under the start colour's number, 999140132, next to its location "/1"
        // and its channels "/3"; the end colour has no such param.
        appendKeyedParam(out, "Face Midpoint", faceFillKeyBase, "/17/1/999140132/2", basekit::shortestDecimalText(e.gradient.midpoint));
    } else {
        // A plain colour is written to the keys of both gradient ends, so start and end are equal.
        // Locations and midpoint are not written in this branch.
        appendFaceColor(out, "Face Color", "/17/1/999140132", e.color);
        appendFaceColor(out, "Face Color2", "/17/1/999140133", e.color);
    }
    // Opacity and blur apply to either fill and use the effect key base, not the face fill one.
    appendKeyedParam(out, "Face Opacity", effectKeyBase, "/14/19", opacityText(e.opacity));
    appendKeyedParam(out, "Face Blur", effectKeyBase, "/14/74", blurText(e.blur));
    return out;
}

std::string fcpxmlGlowParams(const GlowEffect& effect) {
    const bool on = effect.isEnabled;
    std::string out;
    appendKeyedParam(out, "Color", effectKeyBase, "/38/40", fcpxmlColorParam(on ? effect.color : Color::white()));
    appendKeyedParam(out, "Opacity", effectKeyBase, "/38/43", opacityText(on ? effect.opacity : 0));
    appendKeyedParam(out, "Radius", effectKeyBase, "/38/45", basekit::shortestDecimalText(on ? effect.radius : 0));
    appendKeyedParam(out, "Blur", effectKeyBase, "/38/77", blurText(on ? effect.blur : 0));
    return out;
}

std::string fcpxmlDropShadowParams(const DropShadowEffect& effect) {
    const bool on = effect.isEnabled;
    std::string out;
    appendKeyedParam(out, "Color", effectKeyBase, "/21/23", fcpxmlColorParam(on ? effect.color : Color::white()));
    appendKeyedParam(out, "Opacity", effectKeyBase, "/21/26", opacityText(on ? effect.opacity : 0));
    appendKeyedParam(out, "Distance", effectKeyBase, "/21/27", basekit::shortestDecimalText(on ? effect.distance : 0));
    appendKeyedParam(out, "Angle", effectKeyBase, "/21/29", basekit::shortestDecimalText(on ? effect.angle : 0));
    appendKeyedParam(out, "Blur", effectKeyBase, "/21/75", blurText(on ? effect.blur : 0));
    return out;
}

std::string fcpxmlEffectParams(const TextStyle& style) {
    return fcpxmlOutlineParams(style.outlineEffect) + fcpxmlFaceParams(style.faceEffect) +
           fcpxmlGlowParams(style.glowEffect) + fcpxmlDropShadowParams(style.dropShadowEffect);
}

std::string fcpxmlTextStyleAttributes(const TextStyle& style) {
    std::string out;
    if (const OutlineEffect& outline = style.outlineEffect; outline.isEnabled) {
        appendAttribute(out, "strokeColor", rgbaStringOrWhite(outline.color));
        // The negated width, not a minus sign put before it: a negative width must give a number,
        // never "--2.0". For every width of zero or more the two texts are the same.
        appendAttribute(out, "strokeWidth", basekit::shortestDecimalText(-outline.width));
    }
    if (const DropShadowEffect& shadow = style.dropShadowEffect; shadow.isEnabled) {
        // Colour and opacity share one attribute, separated by a blank; an opacity of 50 ends it
        // with "0.5".
        appendAttribute(out, "shadowColor", fcpxmlColorParam(shadow.color) + ' ' + opacityText(shadow.opacity));
        appendAttribute(out, "shadowOffset", basekit::shortestDecimalText(shadow.distance) + ' ' + basekit::shortestDecimalText(shadow.angle));
        // The attribute carries twice the blur of the style, so 3 is written as 6, while the Blur
        // param keeps 3.
        appendAttribute(out, "shadowBlurRadius", basekit::shortestDecimalText(2 * shadow.blur));
    }
    // From here on the attributes do not depend on any effect being on.
    appendAttribute(out, "alignment", textStyleAlignment(style.alignment));
    appendAttribute(out, "lineSpacing", basekit::shortestDecimalText(style.lineSpacing));
    appendAttribute(out, "baseline", basekit::shortestDecimalText(style.baseline));
    appendAttribute(out, "baselineOffset", basekit::shortestDecimalText(style.baselineOffset));
    return out;
}

}  // namespace captions
