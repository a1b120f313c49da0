#include "Code/Common/UIKit/ColorFromHex.h"

#include <cstdint>
#include <limits>

#include <QString>
#include <QTextBoundaryFinder>

namespace tessaloom {

namespace {

// Letters, marks and digits of any script: the characters that survive the trimming at both ends.
bool isAlphanumeric(char32_t scalar) {
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

std::u32string trimmed(std::string_view text) {
    const std::u32string scalars = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU32String();
    std::size_t begin = 0;
    std::size_t end = scalars.size();
    while (begin < end && !isAlphanumeric(scalars[begin])) ++begin;
    while (end > begin && !isAlphanumeric(scalars[end - 1])) --end;
    return scalars.substr(begin, end - begin);
}

// The length the user sees: a letter with its combining accent is one character, not two.
std::size_t characterCount(const std::u32string& scalars) {
    const QString text = QString::fromStdU32String(scalars);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::size_t count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

int hexDigit(char32_t scalar) {
    if (scalar >= U'0' && scalar <= U'9') return static_cast<int>(scalar - U'0');
    if (scalar >= U'a' && scalar <= U'f') return static_cast<int>(scalar - U'a') + 10;
    if (scalar >= U'A' && scalar <= U'F') return static_cast<int>(scalar - U'A') + 10;
    return -1;
}

// A hexadecimal number at the start of the text, after an optional "0x": stops at the first
// character that is no digit, is 0 when there is none and saturates instead of wrapping around.
std::uint64_t leadingHexValue(const std::u32string& scalars) {
    std::size_t position = 0;
    if (scalars.size() > 2 && scalars[0] == U'0' && (scalars[1] == U'x' || scalars[1] == U'X') && hexDigit(scalars[2]) >= 0) {
        position = 2;
    }
    std::uint64_t value = 0;
    constexpr std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();
    for (; position < scalars.size(); ++position) {
        const int digit = hexDigit(scalars[position]);
        if (digit < 0) break;
        value = value > (limit >> 4) ? limit : (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace

captions::Color colorFromHex(std::string_view text) {
    const std::u32string digits = trimmed(text);
    const std::uint64_t value = leadingHexValue(digits);
    std::uint64_t alpha = 255;
    std::uint64_t red = 1;
    std::uint64_t green = 1;
    std::uint64_t blue = 0;
    switch (characterCount(digits)) {
    case 3:
        red = (value >> 8) * 17;
        green = ((value >> 4) & 0xF) * 17;
        blue = (value & 0xF) * 17;
        break;
    case 6:
        red = value >> 16;
        green = (value >> 8) & 0xFF;
        blue = value & 0xFF;
        break;
    case 8:
        alpha = value >> 24;
        red = (value >> 16) & 0xFF;
        green = (value >> 8) & 0xFF;
        blue = value & 0xFF;
        break;
    default:
        alpha = 1;
        break;
    }
    const auto unit = [](std::uint64_t channel) { return static_cast<double>(channel) / 255.0; };
    return {unit(red), unit(green), unit(blue), unit(alpha)};
}

}  // namespace tessaloom
