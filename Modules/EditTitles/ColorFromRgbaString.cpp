/*
 * Reads up to four blank-separated numbers into a colour, replacing a bad or missing part with 1.0
 * without touching the others.
 */
#include "Modules/EditTitles/ColorFromRgbaString.h"

#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace captions {
namespace {

// Qt may switch the process locale to one with a decimal comma; the colour strings always use ".".
locale_t cLocale() {
    // Created on the first call and shared by later ones, so it must not be freed by a caller.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

double component(std::string_view piece) {
    if (piece.empty()) return 1.0;
    const auto first = static_cast<unsigned char>(piece.front());
    // The conversion itself skips leading white space, so without this test a part such as a tab
    // followed by 0.5 would be accepted.
    if (first == '\0' || std::isspace(first) != 0) return 1.0;
    const std::string text(piece);  // NUL-terminated; an inner NUL stops the conversion early
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale());
    // For "0.5x" the conversion stops after three of the four characters, so the part counts as
    // 1.0.
    if (end != text.c_str() + text.size()) return 1.0;
    return value;
}

}  // namespace

Color colorFromRgbaString(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // "0.2" and "0.4" with two blanks between them give the parts "0.2", "" and "0.4", hence red
    // 0.2, green 1.0 and blue 0.4. Text after a fourth blank is ignored.
    while (pieces.size() < 4) {
        const std::size_t blank = text.find(' ', start);
        pieces.push_back(text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    std::array<double, 4> values{1.0, 1.0, 1.0, 1.0};
    for (std::size_t index = 0; index < pieces.size(); ++index) values[index] = component(pieces[index]);
    return Color{values[0], values[1], values[2], values[3]};
}

}  // namespace captions
