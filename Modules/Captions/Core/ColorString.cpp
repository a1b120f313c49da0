/*
 * Writes colours as blank-separated text and cuts such text apart again. For a Color,
 * fcpxmlColorParam() first makes the full string, with the white fallback, then takes parts 0 to
 * 2, which drops alpha.
 */
#include "Modules/Captions/Core/ColorString.h"

#include <cmath>

#include "BaseKit/DecimalText.h"

namespace captions {

std::optional<std::string> rgbaString(const Color& color) {
    const double components[] = {color.red, color.green, color.blue, color.alpha};
    std::string text;
    for (const double component : components) {
        // One NaN or infinity discards the whole text, including components already written.
        if (!std::isfinite(component)) return std::nullopt;
        if (!text.empty()) text += ' ';
        text += basekit::shortestDecimalText(component);
    }
    return text;
}

std::string rgbaStringOrWhite(const Color& color) {
    auto text = rgbaString(color);
    return text ? std::move(*text) : std::string(fallbackColorString);
}

std::string colorStringPart(std::string_view colorString, std::size_t index) {
    std::size_t start = 0;
    // For "1.0 0.0" and index 1, the first pass finds the blank at 3 and moves start to 4; the
    // second returns "0.0". Index 2 runs out and gives "1".
    for (std::size_t part = 0;; ++part) {
        const std::size_t blank = colorString.find(' ', start);
        if (part == index) {
            return std::string(colorString.substr(start, blank == std::string_view::npos ? std::string_view::npos
                                                                                         : blank - start));
        }
        if (blank == std::string_view::npos) return "1";
        start = blank + 1;
    }
}

std::string fcpxmlColorParam(std::string_view colorString) {
    return colorStringPart(colorString, 0) + ' ' + colorStringPart(colorString, 1) + ' ' +
           colorStringPart(colorString, 2);
}

std::string fcpxmlColorParam(const Color& color) { return fcpxmlColorParam(rgbaStringOrWhite(color)); }

}  // namespace captions
