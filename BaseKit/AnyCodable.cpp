/*
 * Turns JSON into a tagged value and back, prints it and compares it. Decoding picks the variant
 * alternative from the JSON type and recurses into arrays and objects; encoding, description and
 * equality then visit that alternative, recursing the same way. The alternative's index is part of
 * the value, so equality checks it before looking at the contents. Helpers at the top handle the
 * cases where plain C++ behaviour would not do: Unicode text equality, float widening, numbers
 * JSON cannot hold and quoting.
 */
#include "BaseKit/AnyCodable.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <unicode/normalizer2.h>

#include "BaseKit/DecimalText.h"
#include "BaseKit/EncodingError.h"
#include "BaseKit/FormatArgument.h"
#include "BaseKit/ICUText.h"

namespace basekit {

namespace {

const char* const cannotDecode = "AnyCodable value cannot be decoded";
const char* const cannotEncode = "AnyCodable value cannot be encoded";

// Seconds from the Unix epoch to 2001-01-01T00:00:00Z, the JSON encoder's date origin.
constexpr double referenceDateOffset = 978307200;

// Merges several lambdas into one callable so that std::visit picks one by the alternative's type.
// An exact non-template match beats a generic lambda, which lets description() end with an auto
// overload for the remaining integer kinds.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Compares texts by Unicode canonical equivalence: U+00E9 equals "e" followed by U+0301, although
// their bytes differ. Identical bytes return early without ICU, and an ICU failure counts as
// unequal.
bool canonicallyEqual(const std::string& a, const std::string& b) {
    if (a == b) return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return false;
    const icu::UnicodeString left = nfc->normalize(unicodeString(a), status);
    const icu::UnicodeString right = nfc->normalize(unicodeString(b), status);
    return U_SUCCESS(status) && left == right;
}

// Floats are written as their own shortest text reads, not as the longer double they widen to.
double widened(float value) {
    // Goes through the shortest decimal text that identifies the float, then reads it as a double.
    // A direct cast of 0.1f gives about 0.10000000149, while this route gives the double 0.1.
    // Infinity and NaN stay non-finite, so finite() still rejects them afterwards.
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double result = value;
    std::from_chars(buffer.data(), written.ptr, result);
    return result;
}

// JSON has no form for infinity or NaN, so the check throws here, before the number reaches the
// JSON library.
double finite(double value) {
    if (!std::isfinite(value)) throw EncodingError(cannotEncode);
    return value;
}

// Escapes only quotes and backslashes; a line break is copied as it is, so the result is for
// reading and is not JSON text.
std::string quotedText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// The text of an element inside an array or object: texts quoted, null as nil.
std::string elementText(const AnyCodable& element) {
    if (const auto* text = std::get_if<std::string>(&element.value())) return quotedText(*text);
    return element.description();
}

}  // namespace

AnyCodable AnyCodable::dictionary(std::initializer_list<std::pair<AnyCodable, AnyCodable>> entries) {
    KeyedObject kept;
    for (const auto& entry : entries) {
        bool seen = false;
        // Keys are compared with AnyCodable equality, so two canonically equivalent texts count as
        // one key, while 1 and 1.0 stay two keys. The linear scan keeps the given order and needs
        // neither a hash nor an ordering for keys.
        for (const auto& existing : kept) seen = seen || existing.first == entry.first;
        if (!seen) kept.push_back(entry);
    }
    return AnyCodable(Value(std::move(kept)));
}

AnyCodable AnyCodable::decode(const Decoder& decoder) {
    const auto& json = decoder.value();
    switch (json.type()) {
    case nlohmann::ordered_json::value_t::null: return AnyCodable();
    case nlohmann::ordered_json::value_t::boolean: return AnyCodable(json.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer: return AnyCodable(json.get<std::int64_t>());
    case nlohmann::ordered_json::value_t::number_unsigned: {
        const auto value = json.get<std::uint64_t>();
        // The JSON parser reports non-negative whole numbers as unsigned, so 5 arrives here and is
        // moved to the signed kind; otherwise a decoded 5 would not equal AnyCodable(5).
        // 9223372036854775807 still becomes signed, and 9223372036854775808 stays unsigned.
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return AnyCodable(static_cast<std::int64_t>(value));
        }
        return AnyCodable(value);
    }
    case nlohmann::ordered_json::value_t::number_float: return AnyCodable(json.get<double>());
    case nlohmann::ordered_json::value_t::string: return AnyCodable(json.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
        Array elements;
        elements.reserve(json.size());
        for (std::size_t index = 0; index < json.size(); ++index) {
            // Passes each element down with a label such as "Index 0", giving the nested decoder
            // its place in the array; object members use their key instead.
            elements.push_back(decode(decoder.member(json[index], "Index " + std::to_string(index))));
        }
        return AnyCodable(std::move(elements));
    }
    case nlohmann::ordered_json::value_t::object: {
        Object members;
        for (const auto& [key, member] : json.items()) members.emplace(key, decode(decoder.member(member, key)));
        return AnyCodable(std::move(members));
    }
    default: break;
    }
    // Reached for JSON library types without a case above, such as binary values.
    throw decoder.corrupted(cannotDecode);
}

nlohmann::ordered_json AnyCodable::encode() const {
    using Json = nlohmann::ordered_json;
    return std::visit(
        Overloaded{
            [](std::monostate) -> Json { return nullptr; },
            [](bool v) -> Json { return v; },
            [](std::int64_t v) -> Json { return v; },
            [](std::int8_t v) -> Json { return v; },
            [](std::int16_t v) -> Json { return v; },
            [](std::int32_t v) -> Json { return v; },
            [](const Int64& v) -> Json { return v.value; },
            [](std::uint64_t v) -> Json { return v; },
            [](std::uint8_t v) -> Json { return v; },
            [](std::uint16_t v) -> Json { return v; },
            [](std::uint32_t v) -> Json { return v; },
            [](const UInt64& v) -> Json { return v.value; },
            [](float v) -> Json { return finite(widened(v)); },
            [](double v) -> Json { return finite(v); },
            [](const std::string& v) -> Json { return v; },
            [](const Date& v) -> Json {
                // The millisecond count becomes fractional seconds before the origin is shifted:
                // half a second after the start of 2001 encodes as 0.5, and earlier dates come out
                // negative.
                return std::chrono::duration<double>(v.time_since_epoch()).count() - referenceDateOffset;
            },
            [](const URL& v) -> Json { return v.absoluteString; },
            [](const Array& v) -> Json {
                Json array = Json::array();
                for (const auto& element : v) array.push_back(element.encode());
                return array;
            },
            [](const Object& v) -> Json {
                Json object = Json::object();
                for (const auto& [key, member] : v) object[key] = member.encode();
                return object;
            },
            [](const KeyedObject& v) -> Json {
                Json object = Json::object();
                for (const auto& [key, member] : v) {
                    // JSON member names must be texts, so one key of another kind makes the whole
                    // encoding throw and the members gathered so far are dropped.
                    const auto* text = std::get_if<std::string>(&key.value());
                    if (text == nullptr) throw EncodingError(cannotEncode);
                    object[*text] = member.encode();
                }
                return object;
            },
            [](const Opaque&) -> Json { throw EncodingError(cannotEncode); },
        },
        value_);
}

std::string AnyCodable::description() const {
    return std::visit(
        Overloaded{
            [](std::monostate) -> std::string { return "nil"; },
            [](bool v) -> std::string { return v ? "true" : "false"; },
            [](const Int64& v) -> std::string { return std::to_string(v.value); },
            [](const UInt64& v) -> std::string { return std::to_string(v.value); },
            [](float v) -> std::string {
                std::array<char, 32> buffer{};
                const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
                std::string text(buffer.data(), written.ptr);
                // Shortest form writes 1.0f as "1", so ".0" is added to keep it distinguishable
                // from an integer. Text with an exponent is left alone, and the finite check keeps
                // "inf" and "nan" from gaining a suffix.
                if (std::isfinite(v) && text.find_first_of(".e") == std::string::npos) text += ".0";
                return text;
            },
            [](double v) -> std::string { return FormatArgument(v).description(); },
            [](const std::string& v) -> std::string { return v; },
            [](const Date& v) -> std::string {
                // std::to_string prints six decimals, so 1500 ms reads "1.500000 s since 1970".
                return std::to_string(std::chrono::duration<double>(v.time_since_epoch()).count()) + " s since 1970";
            },
            [](const URL& v) -> std::string { return v.absoluteString; },
            [](const Array& v) -> std::string {
                std::string text = "[";
                for (std::size_t i = 0; i < v.size(); ++i) text += (i ? ", " : "") + elementText(v[i]);
                return text + "]";
            },
            [](const Object& v) -> std::string {
                // An empty object prints as "[:]" because "[]" is what an empty array prints.
                if (v.empty()) return "[:]";
                std::string text = "[";
                bool first = true;
                for (const auto& [key, member] : v) {
                    text += (first ? "" : ", ") + quotedText(key) + ": " + elementText(member);
                    first = false;
                }
                return text + "]";
            },
            [](const KeyedObject& v) -> std::string {
                if (v.empty()) return "[:]";
                std::string text = "[";
                for (std::size_t i = 0; i < v.size(); ++i) {
                    text += (i ? ", " : "") + elementText(v[i].first) + ": " + elementText(v[i].second);
                }
                return text + "]";
            },
            [](const Opaque& v) -> std::string { return v.typeName; },
            [](auto integer) -> std::string { return std::to_string(integer); },
        },
        value_);
}

std::string AnyCodable::debugDescription() const { return "AnyCodable(" + elementText(*this) + ")"; }

bool operator==(const AnyCodable& a, const AnyCodable& b) {
    // Different kinds are unequal at once; this also guarantees that the std::get below finds the
    // same alternative and cannot throw.
    if (a.value_.index() != b.value_.index()) return false;
    return std::visit(
        [&b](const auto& left) -> bool {
            using T = std::decay_t<decltype(left)>;
            const T& right = std::get<T>(b.value_);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<T, AnyCodable::Date> || std::is_same_v<T, AnyCodable::URL> ||
                                 std::is_same_v<T, AnyCodable::Opaque>) {
                // These kinds never compare equal, not even to a copy of themselves, so an array
                // or object holding one is unequal to its own copy too.
                return false;
            } else if constexpr (std::is_same_v<T, std::string>) {
                return canonicallyEqual(left, right);
            } else if constexpr (std::is_same_v<T, AnyCodable::Object>) {
                if (left.size() != right.size()) return false;
                for (const auto& [key, member] : left) {
                    // Member names are looked up by exact bytes in the map, whereas text values go
                    // through canonicallyEqual.
                    const auto found = right.find(key);
                    if (found == right.end() || !(found->second == member)) return false;
                }
                return true;
            } else if constexpr (std::is_same_v<T, AnyCodable::KeyedObject>) {
                // Order does not matter here: each left key is searched for on the right, and the
                // first equal key decides by its value. With equal sizes and the duplicate keys
                // removed by dictionary(), checking from the left side is enough. The cost grows
                // with the square of the size.
                if (left.size() != right.size()) return false;
                for (const auto& [key, member] : left) {
                    bool matched = false;
                    for (const auto& [otherKey, otherMember] : right) {
                        if (otherKey == key) {
                            matched = otherMember == member;
                            break;
                        }
                    }
                    if (!matched) return false;
                }
                return true;
            } else {
                return left == right;
            }
        },
        a.value_);
}

}  // namespace basekit
