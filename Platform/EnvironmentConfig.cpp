/*
 * Turns a configuration key into its entry name, fetches that entry from the current main bundle
 * and converts it to text or a 64-bit integer. Both getters start with lookUp(), which does not
 * return when the entry is missing. Conversions that fail end in FatalError::raise(), so callers
 * never receive a substitute value.
 */
#include "Platform/EnvironmentConfig.h"

#include "Platform/BundleInfo.h"
#include "Platform/FatalError.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

namespace {

// The reference points into the main bundle and stays usable even if setMain() runs meanwhile,
// because installed bundles are kept.
const InfoValue& lookUp(EnvironmentConfig::Key key) {
    const std::string_view name = EnvironmentConfig::infoKey(key);
    const InfoValue* value = BundleInfo::main().object(name);
    if (value == nullptr) {
        FatalError::raise(std::string(EnvironmentConfig::notFoundMessage) + std::string(name));
    }
    return *value;
}

// An optional "+" or "-" followed by one or more ASCII digits and nothing else, within int64.
std::optional<std::int64_t> parseDecimal(std::string_view text) {
    // The sign is split off first, so what remains must be digits alone: "+42" leaves "42", a lone
    // "-" leaves nothing and "+-5" fails at the second sign.
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    // from_chars takes the minus sign itself, so "-9223372036854775808" stays in range.
    std::string signedDigits = negative ? "-" : "";
    // Only a minus is put back, since from_chars does not accept a leading plus.
    signedDigits.append(digits);
    std::int64_t result = 0;
    const char* first = signedDigits.data();
    const char* last = first + signedDigits.size();
    // Overflow is reported through error: "9223372036854775808" is one above the maximum and
    // yields nothing.
    auto [end, error] = std::from_chars(first, last, result);
    if (error != std::errc{} || end != last) {
        return std::nullopt;
    }
    return result;
}

// A real number converts only when it is integral and inside the int64 range (2^63 itself is not).
std::optional<std::int64_t> exactInteger(double real) {
    constexpr double limit = 9223372036854775808.0;  // 2^63
    // Every test must come before the cast, because converting NaN, an infinity or an out-of-range
    // double to an integer is undefined. 3.0 gives 3, 3.5 gives nothing, and -2^63 is still
    // accepted.
    if (!std::isfinite(real) || std::trunc(real) != real || real < -limit || real >= limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(real);
}

}  // namespace

std::string_view EnvironmentConfig::infoKey(Key key) {
    switch (key) {
    case Key::backendHost: return "BASE_API_KEY";
    case Key::contentDeliveryHost: return "BASE_CDN_KEY";
    case Key::buildName: return "BASE_KEY";
    case Key::storageBucket: return "BASE_S3_BUCKET_NAME";
    case Key::targetName: return "BASE_TARGET_NAME";
    case Key::analyticsServiceKey: return "ANALYTICS_SERVICE_KEY";
    case Key::deepLinkServiceKey: return "DEEP_LINK_SERVICE_KEY";
    case Key::captionsPlugin: return "CAPTIONS_PLAGIN_ID";
    case Key::titleTemplateVersion: return "TEXT_BACKGROUND_VERSION";
    }
    // Reached only by a value cast from outside the enumeration; raise() does not return, so no
    // result is needed here.
    FatalError::raise("Unknown configuration key");
}

std::string EnvironmentConfig::stringValue(Key key) {
    const InfoValue& value = lookUp(key);
    if (const std::string* text = value.text()) {
        return *text;
    }
    FatalError::raise(notConvertibleMessage);
}

std::int64_t EnvironmentConfig::intValue(Key key) {
    const InfoValue& value = lookUp(key);
    // The stored type decides the route, and a value that fails its own conversion is not tried as
    // another type. Real 2.5 and text "2.5" both stop the process, but with different messages.
    if (const std::int64_t* integer = value.integer()) {
        return *integer;
    }
    if (const double* real = value.real()) {
        if (auto exact = exactInteger(*real)) {
            return *exact;
        }
        FatalError::raise(notConvertibleMessage);
    }
    if (const std::string* text = value.text()) {
        if (auto parsed = parseDecimal(*text)) {
            return *parsed;
        }
        FatalError::raise(notParsableMessage);
    }
    FatalError::raise(notConvertibleMessage);
}

}  // namespace platform
