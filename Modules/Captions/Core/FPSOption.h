#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace captions {

// The frame rates a user can choose for exported titles, in menu order. Each names one frame as an
// exact rational number of seconds (numerator / denominator), which is how FCPXML writes time.
// Equal values are the same case; the standard hash of the enumeration agrees with that.
enum class FPSOption { fps2398, fps24, fps25, fps2997, fps30, fps50, fps5994, fps60 };

// Every case, in declaration (menu) order.
inline constexpr std::array<FPSOption, 8> allFPSOptions{FPSOption::fps2398, FPSOption::fps24, FPSOption::fps25,
                                                        FPSOption::fps2997, FPSOption::fps30, FPSOption::fps50,
                                                        FPSOption::fps5994, FPSOption::fps60};

// "23.98p", "24p", "25p", "29.97p", "30p", "50p", "59.94p", "60p": the menu label and the text the
// saved session stores.
std::string_view rawValue(FPSOption option);

// The case whose raw value is exactly `raw` (no trimming, no case folding), or nothing.
std::optional<FPSOption> fpsOptionFromRawValue(std::string_view raw);

// "fps2398" ... "fps60": the FCPXML format name is built from it.
std::string_view caseName(FPSOption option);

// The nominal rate as the menu shows it (23.98, not 24000/1001). Only for display: frame counts
// come from frameCount, which uses the exact rate, so titles do not drift over a long recording.
double rate(FPSOption option);

// One frame lasts frameNumerator / frameDenominator seconds (1001/24000 at 23.98p).
std::int64_t frameNumerator(FPSOption option);
std::int64_t frameDenominator(FPSOption option);

// The FCPXML time of `frames` frames: frames × numerator, "/", denominator, "s", never reduced
// ("100100/30000s" for 100 frames at 29.97p, "0/24000s" for none at 24p). Throws
// FCPXMLConverterError (invalidContent) when the product does not fit a signed 64-bit integer.
std::string frameDuration(FPSOption option, std::int64_t frames);

// The frame nearest to `seconds` at the exact rate (denominator / numerator frames a second),
// halves away from zero, computed exactly from the shortest decimal that reads back as `seconds`
// (the time as the cue wrote it, so 0.06 s at 25p is the 1.5 frames it means and gives 2).
// Throws FCPXMLConverterError (invalidContent) when `seconds` is not finite or the frame's time
// (frames × numerator) would not fit a signed 64-bit integer.
std::int64_t frameCount(FPSOption option, double seconds);

}  // namespace captions
