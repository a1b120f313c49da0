#include "Modules/Captions/Core/FPSOption.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "BaseKit/StringFormat.h"
#include "BaseKit/DecimalText.h"
#include "Modules/Captions/Core/FCPXMLConverterError.h"
#include "Platform/Localizer.h"

namespace captions {

namespace {

struct Row {
    FPSOption option;
    std::string_view rawValue;
    std::string_view caseName;
    double rate;
    std::int64_t numerator;
    std::int64_t denominator;
};

constexpr std::array<Row, 8> rows{{
    {FPSOption::fps2398, "23.98p", "fps2398", 23.98, 1001, 24000},
    {FPSOption::fps24, "24p", "fps24", 24.0, 1000, 24000},
    {FPSOption::fps25, "25p", "fps25", 25.0, 1000, 25000},
    {FPSOption::fps2997, "29.97p", "fps2997", 29.97, 1001, 30000},
    {FPSOption::fps30, "30p", "fps30", 30.0, 1000, 30000},
    {FPSOption::fps50, "50p", "fps50", 50.0, 1000, 50000},
    {FPSOption::fps5994, "59.94p", "fps5994", 59.94, 1001, 60000},
    {FPSOption::fps60, "60p", "fps60", 60.0, 1000, 60000},
}};

const Row& row(FPSOption option) {
    for (const Row& candidate : rows) {
        if (candidate.option == option) return candidate;
    }
    return rows.front();
}

std::string frameCountText(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Exact arithmetic on products of a 17-digit decimal significand, a rate term and a power of ten.
__extension__ typedef unsigned __int128 Wide;

}  // namespace

std::string_view rawValue(FPSOption option) { return row(option).rawValue; }

std::optional<FPSOption> fpsOptionFromRawValue(std::string_view raw) {
    for (const Row& candidate : rows) {
        if (candidate.rawValue == raw) return candidate.option;
    }
    return std::nullopt;
}

std::string_view caseName(FPSOption option) { return row(option).caseName; }

double rate(FPSOption option) { return row(option).rate; }

std::int64_t frameNumerator(FPSOption option) { return row(option).numerator; }

std::int64_t frameDenominator(FPSOption option) { return row(option).denominator; }

std::string frameDuration(FPSOption option, std::int64_t frames) {
    const Row& r = row(option);
    std::int64_t count = 0;
    if (__builtin_mul_overflow(frames, r.numerator, &count)) {
        throw FCPXMLConverterError::invalidContent(
            basekit::format(platform::Localizer::localized(
                                "The titles could not be written: %@ frames at %@ are too long for an FCPXML time."),
                            frameCountText(frames), std::string(r.rawValue)));
    }
    std::string text = frameCountText(count);
    text += '/';
    text += frameCountText(r.denominator);
    text += 's';
    return text;
}

std::int64_t frameCount(FPSOption option, double seconds) {
    const Row& r = row(option);
    const auto outOfRange = [&] {
        return FCPXMLConverterError::invalidContent(basekit::format(
            platform::Localizer::localized(
                "The titles could not be written: the time %@ s cannot be expressed in frames at %@."),
            basekit::shortestDecimalText(seconds), std::string(r.rawValue)));
    };
    if (!std::isfinite(seconds)) throw outOfRange();
    const double magnitude = std::fabs(seconds);
    // Anything from 2^50 s on (about 36 million years) is far past the largest FCPXML time.
    if (magnitude >= 0x1p50) throw outOfRange();

    // Below a millisecond no rate reaches half a frame.
    if (magnitude < 1e-3) return 0;

    // magnitude taken as its shortest decimal, digits × 10^power: the value the cue was written with
    // ("0.06", not the binary 0.0599999999999999977...). A time exactly half a frame past a frame
    // (60 ms at 25p) then rounds up as it should; the binary value would round it down.
    std::array<char, 40> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific);
    std::uint64_t digits = 0;
    int digitCount = 0;
    const char* cursor = text.data();
    for (; cursor < written.ptr && *cursor != 'e'; ++cursor) {
        if (*cursor == '.') continue;
        digits = digits * 10 + static_cast<std::uint64_t>(*cursor - '0');  // at most 17 digits
        ++digitCount;
    }
    int exponent = 0;
    ++cursor;  // past 'e'
    const bool negativeExponent = *cursor == '-';
    std::from_chars(cursor + 1, written.ptr, exponent);
    const int power = (negativeExponent ? -exponent : exponent) - (digitCount - 1);  // -19 ... 15 here

    Wide tenToThe = 1;
    for (int i = 0; i < (power < 0 ? -power : power); ++i) tenToThe *= 10;

    // frames = round(digits × 10^power × den / num), halves up.
    Wide dividend = static_cast<Wide>(digits) * static_cast<Wide>(r.denominator);  // < 2^73
    Wide divisor = static_cast<Wide>(r.numerator);
    if (power >= 0) {
        dividend *= tenToThe;  // < 2^66: the magnitude is below 2^50
    } else {
        divisor *= tenToThe;   // < 2^74
    }
    const Wide rounded = (2 * dividend + divisor) / (2 * divisor);
    const auto frames = static_cast<std::int64_t>(rounded);  // < 2^50 × 60
    if (frames > std::numeric_limits<std::int64_t>::max() / r.numerator) throw outOfRange();
    return seconds < 0 ? -frames : frames;
}

}  // namespace captions
