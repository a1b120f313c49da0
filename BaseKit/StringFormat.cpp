/*
 * Expands printf-style format strings from a typed argument list, without calling printf. A single
 * left-to-right pass copies literal text, parses what follows each percent sign into a Specifier,
 * and renders one argument through it. Rendering first turns the argument into an integer, a real
 * number or plain text, depending on the conversion character, and then passes sign and body
 * separately to one padding step. Failures stay local: a malformed specifier is copied literally
 * and a missing argument yields nothing, so the pass continues to the end of the format. Nothing
 * is shared between calls; the position in the argument list lives in the outer loop.
 */
#include "BaseKit/StringFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "BaseKit/UnicodeText.h"

namespace basekit {
namespace {

// The shortest digits that read back as the same double, with ".0" added when the result would
// look like an integer: 3.0 gives "3.0", while 0.1 and "1e+20" stay as they are.
std::string shortestReal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), result.ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// One parsed specifier. Flags are recorded as written; which one wins when two conflict is decided
// later, in pad() and signOf().
struct Specifier {
    std::optional<std::size_t> position;  // 1-based, from "%N$"
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool zeroPad = false;
    bool alternate = false;
    // Zero means no minimum width, since padding only happens when the width exceeds the length of
    // the text.
    std::size_t width = 0;
    // Absent differs from zero: a real number without a precision gets 6 decimals, while "%.0f"
    // gets none.
    std::optional<int> precision;
    char conversion = 0;
};

// Parses a specifier starting after "%"; returns the index after it, or nothing when malformed.
std::optional<std::size_t> parseSpecifier(std::string_view text, std::size_t index, Specifier& spec) {
    // Reads digits from `i` onwards and leaves `i` on the first character that is not one. Without
    // digits it returns 0.
    const auto readNumber = [&](std::size_t& i) {
        std::size_t value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // The cap is applied at every digit, so a long run of digits cannot overflow, and a
            // format string cannot ask for more than 10000 characters of padding.
            value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(text[i] - '0'), 10000);
            ++i;
        }
        return value;
    };
    std::size_t i = index;
    // "%N$"
    std::size_t digitsEnd = i;
    const std::size_t number = readNumber(digitsEnd);
    // Digits count as a position only when "$" follows. Otherwise `i` has not moved and the same
    // digits are read again: in "%05d" the 0 becomes a flag and the 5 the width.
    if (digitsEnd > i && digitsEnd < text.size() && text[digitsEnd] == '$') {
        // Positions start at 1; refusing 0 here keeps the later subtraction of 1 from wrapping
        // around.
        if (number == 0) return std::nullopt;
        spec.position = number;
        i = digitsEnd + 1;
    }
    // Flags may come in any order and may repeat. The apostrophe is accepted but has no effect, so
    // no digit grouping takes place.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-') spec.leftAlign = true;
        else if (c == '+') spec.plusSign = true;
        else if (c == ' ') spec.spaceSign = true;
        else if (c == '0') spec.zeroPad = true;
        else if (c == '#') spec.alternate = true;
        else if (c == '\'') continue;
        else break;
    }
    spec.width = readNumber(i);
    if (i < text.size() && text[i] == '.') {
        ++i;
        // A dot without digits means precision 0. The cap of 100 also keeps renderReal() within
        // its buffer: the largest double has 309 integer digits, and with the point and 100
        // decimals that makes 410 of 512 characters.
        spec.precision = static_cast<int>(std::min<std::size_t>(readNumber(i), 100));
    }
    while (i < text.size() && (text[i] == 'h' || text[i] == 'l' || text[i] == 'q' || text[i] == 'L' || text[i] == 'z' ||
                               text[i] == 't' || text[i] == 'j')) {
        ++i;
    }
    // The text ended in the middle of a specifier, as in "%5".
    if (i >= text.size()) return std::nullopt;
    const char conversion = text[i];
    static constexpr std::string_view known = "@sdiuxXofFeEgGc%";
    if (known.find(conversion) == std::string_view::npos) return std::nullopt;
    spec.conversion = conversion;
    return i + 1;
}

// Integer value of an argument for the integer conversions; nothing for texts.
struct IntegerValue {
    // The sign is kept apart from the magnitude so that the full ranges of both int64_t and
    // uint64_t fit in one type.
    bool negative = false;
    std::uint64_t magnitude = 0;
};

std::optional<IntegerValue> integerOf(const FormatArgument& argument) {
    return std::visit(
        [](const auto& value) -> std::optional<IntegerValue> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<T, bool>) {
                return IntegerValue{false, value ? 1u : 0u};
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                // Negating the smallest int64_t directly would overflow. Adding 1 first avoids
                // that: for -5 it computes -(-4) = 4, then 4 + 1 = 5.
                if (value < 0) return IntegerValue{true, static_cast<std::uint64_t>(-(value + 1)) + 1};
                return IntegerValue{false, static_cast<std::uint64_t>(value)};
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return IntegerValue{false, value};
            } else {
                // NaN and the infinities become 0, because converting them to an integer is
                // undefined.
                if (!std::isfinite(value)) return IntegerValue{};
                const double whole = std::trunc(value);
                // Converting a double of 2^64 or more to uint64_t is undefined, so magnitudes that
                // large are clamped to the maximum on both sides of zero.
                if (whole >= 18446744073709551616.0) return IntegerValue{false, UINT64_MAX};
                if (whole <= -18446744073709551616.0) return IntegerValue{true, UINT64_MAX};
                if (whole < 0) return IntegerValue{true, static_cast<std::uint64_t>(-whole)};
                return IntegerValue{false, static_cast<std::uint64_t>(whole)};
            }
        },
        argument.value());
}

// The value for the real conversions; nothing for texts. Integers beyond 2^53 may be rounded, as a
// double cannot hold them all exactly.
std::optional<double> realOf(const FormatArgument& argument) {
    return std::visit(
        [](const auto& value) -> std::optional<double> {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) return std::nullopt;
            else if constexpr (std::is_same_v<T, bool>) return value ? 1.0 : 0.0;
            else return static_cast<double>(value);
        },
        argument.value());
}

// std::to_chars writes lower-case letters for bases above 10, so upper case is a second step.
std::string digits(std::uint64_t value, int base, bool upper) {
    std::array<char, 72> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, base);
    std::string text(buffer.data(), result.ptr);
    if (upper) {
        for (auto& c : text) {
            if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// The character "%c" shows: an integer is a character code (as printf takes it), anything else
// shows the first whole character of its text. Nothing for a code that is no Unicode scalar value.
std::string characterOf(const FormatArgument& argument) {
    std::optional<std::uint64_t> code;
    if (const auto* value = std::get_if<std::int64_t>(&argument.value())) {
        if (*value >= 0) code = static_cast<std::uint64_t>(*value);
        else return {};
    } else if (const auto* unsignedValue = std::get_if<std::uint64_t>(&argument.value())) {
        code = *unsignedValue;
    }
    // Texts, booleans and real numbers arrive here without a code, so true shows "t" and 2.5 shows
    // "2".
    if (!code) {
        const std::string text = argument.description();
        if (text.empty()) return {};
        // Takes the lead byte and then the UTF-8 continuation bytes (10xxxxxx) after it, so a
        // character of several bytes is not split.
        std::size_t length = 1;
        while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0u) == 0x80u) ++length;
        return text.substr(0, length);
    }
    std::string encoded;
    // The range is checked before the cast to 32 bits; otherwise 0x100000041 would be cut down to
    // 0x41 and show "A".
    if (*code > 0x10FFFF || !appendUTF8(encoded, static_cast<std::uint32_t>(*code))) return {};
    return encoded;
}

// Pads `body` (after its sign or prefix) to the specifier's width.
std::string pad(const Specifier& spec, std::string sign, std::string body, bool numeric) {
    const std::size_t length = sign.size() + body.size();
    if (spec.width <= length) return sign + body;
    const std::size_t fill = spec.width - length;
    // Left alignment is tested first, so "-" overrides "0".
    if (spec.leftAlign) return sign + body + std::string(fill, ' ');
    // Zeros go between sign and digits: -42 in width 6 gives "-00042", whereas spaces go before
    // the sign.
    if (spec.zeroPad && numeric) return sign + std::string(fill, '0') + body;
    return std::string(fill, ' ') + sign + body;
}

std::string signOf(const Specifier& spec, bool negative) {
    if (negative) return "-";
    if (spec.plusSign) return "+";
    if (spec.spaceSign) return " ";
    return {};
}

std::string renderReal(const Specifier& spec, double value) {
    // signbit() also catches negative zero, which shows as "-0.000000". A NaN never gets a minus
    // sign.
    const bool negative = std::signbit(value) && !std::isnan(value);
    // Only the magnitude is formatted; the sign is handed to pad() separately so that zeros can be
    // inserted after it.
    const double magnitude = std::fabs(value);
    std::string body;
    const bool upper = spec.conversion == 'F' || spec.conversion == 'E' || spec.conversion == 'G';
    if (std::isnan(magnitude)) {
        body = upper ? "NAN" : "nan";
    } else if (std::isinf(magnitude)) {
        body = upper ? "INF" : "inf";
    } else {
        const int precision = spec.precision.value_or(6);
        std::chars_format style = std::chars_format::fixed;
        if (spec.conversion == 'e' || spec.conversion == 'E') style = std::chars_format::scientific;
        if (spec.conversion == 'g' || spec.conversion == 'G') style = std::chars_format::general;
        std::array<char, 512> buffer{};
        // In the general style a precision of 0 counts as 1 significant digit.
        const int usedPrecision = (style == std::chars_format::general && precision == 0) ? 1 : precision;
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, style, usedPrecision);
        if (result.ec != std::errc()) return shortestReal(value);
        body.assign(buffer.data(), result.ptr);
        if (upper) {
            for (auto& c : body) {
                if (c == 'e') c = 'E';
            }
        }
        // With "#" the point stays even without decimals: "%#.0f" of 3 gives "3.".
        if (spec.alternate && body.find('.') == std::string::npos && style == std::chars_format::fixed) body += '.';
    }
    // Infinity and NaN are passed as not numeric, so the "0" flag pads them with spaces.
    return pad(spec, signOf(spec, negative), body, std::isfinite(magnitude));
}

std::string render(const Specifier& spec, const FormatArgument* argument) {
    if (argument == nullptr) return {};
    switch (spec.conversion) {
    case '@':
    case 's': {
        std::string text = argument->description();
        // Precision shortens only "%s"; "%@" ignores it.
        if (spec.conversion == 's' && spec.precision && static_cast<std::size_t>(*spec.precision) < text.size()) {
            text = std::string(utf8Prefix(text, static_cast<std::size_t>(*spec.precision)));
        }
        return pad(spec, {}, text, false);
    }
    case 'c':
        return pad(spec, {}, characterOf(*argument), false);
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        const auto integer = integerOf(*argument);
        if (!integer) return pad(spec, {}, argument->description(), false);
        // "%u" is treated like "%d" here, so -5 shows as "-5" and not as a huge unsigned number.
        const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i' || spec.conversion == 'u';
        const int base = spec.conversion == 'o' ? 8 : (spec.conversion == 'x' || spec.conversion == 'X') ? 16 : 10;
        std::uint64_t shown = integer->magnitude;
        bool negative = integer->negative;
        if (!isSigned && negative) {
            // Hexadecimal and octal show a negative number as its 64-bit two's complement.
            shown = ~integer->magnitude + 1;
            // The bits now carry the sign: -1 shows as sixteen "f" digits in hexadecimal, without
            // a minus.
            negative = false;
        }
        std::string body = digits(shown, base, spec.conversion == 'X');
        // For integers the precision is a minimum number of digits: "%.3d" of 7 gives "007".
        if (spec.precision && body.size() < static_cast<std::size_t>(*spec.precision)) {
            body.insert(0, static_cast<std::size_t>(*spec.precision) - body.size(), '0');
        }
        std::string prefix = isSigned ? signOf(spec, negative) : std::string();
        // The prefix travels as part of the sign, so padding zeros land after it: "%#06x" of 255
        // gives "0x00ff". Zero gets no prefix.
        if (spec.alternate && shown != 0 && base == 16) prefix += spec.conversion == 'X' ? "0X" : "0x";
        // Skipped when the precision, or the value 0 itself, already supplies a leading zero.
        if (spec.alternate && base == 8 && body.front() != '0') body.insert(0, "0");
        Specifier padding = spec;
        // An explicit precision switches the "0" flag off: "%05.3d" of 7 gives two spaces and
        // "007".
        if (spec.precision) padding.zeroPad = false;
        return pad(padding, prefix, body, true);
    }
    // Only the real conversions get here: the parser rejects unknown characters and format()
    // handles "%%" itself.
    default: {
        const auto real = realOf(*argument);
        if (!real) return pad(spec, {}, argument->description(), false);
        return renderReal(spec, *real);
    }
    }
}

}  // namespace

std::string FormatArgument::description() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) return value;
            else if constexpr (std::is_same_v<T, bool>) return value ? "true" : "false";
            else if constexpr (std::is_same_v<T, double>) return shortestReal(value);
            else {
                std::array<char, 32> buffer{};
                const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
                return std::string(buffer.data(), result.ptr);
            }
        },
        value_);
}

std::string format(std::string_view format, const std::vector<FormatArgument>& parameters) {
    std::string result;
    result.reserve(format.size());
    std::size_t nextArgument = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const auto percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            result.append(format.substr(i));
            break;
        }
        result.append(format.substr(i, percent - i));
        Specifier spec;
        const auto end = parseSpecifier(format, percent + 1, spec);
        // In "50% yes" the space parses as a flag and "y" is unknown, so only the "%" is copied
        // here and " yes" follows as literal text.
        if (!end) {
            // Not a specifier we understand: keep the "%" and go on after it.
            result += '%';
            i = percent + 1;
            continue;
        }
        if (spec.conversion == '%') {
            result += '%';
        } else {
            // A positional specifier does not advance the counter: in "%2$@ %@" the second one
            // takes the first argument.
            std::size_t index = spec.position ? *spec.position - 1 : nextArgument++;
            const FormatArgument* argument = index < parameters.size() ? &parameters[index] : nullptr;
            // The rendered text goes straight to the result and is not scanned again, so a "%"
            // inside an argument stays literal.
            result += render(spec, argument);
        }
        i = *end;
    }
    return result;
}

}  // namespace basekit
