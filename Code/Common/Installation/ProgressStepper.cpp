#include "Code/Common/Installation/ProgressStepper.h"

#include <algorithm>

namespace tessaloom {

namespace {
// 20 times an announced length does not always fit 64 bits.
__extension__ typedef unsigned __int128 Wide;
}  // namespace

ProgressStepper::ProgressStepper(std::int64_t expectedLength)
    : expected_(expectedLength > 0 ? static_cast<std::uint64_t>(expectedLength) : 0) {}

std::vector<double> ProgressStepper::start() {
    if (started_) return {};
    started_ = true;
    return {0.0};
}

int ProgressStepper::tenthAt(std::uint64_t received) const {
    // round(10·r/e) = floor((20·r + e) / (2·e)) for r, e ≥ 0, halves going up (away from zero).
    const Wide tenth = (Wide{20} * received + expected_) / (Wide{2} * expected_);
    return static_cast<int>(std::min<Wide>(tenth, 10));
}

std::vector<double> ProgressStepper::advance(std::uint64_t bytes) {
    std::vector<double> steps = start();
    if (expected_ == 0 || bytes == 0) return steps;
    const std::uint64_t before = received_;
    received_ = bytes > UINT64_MAX - received_ ? UINT64_MAX : received_ + bytes;
    const int reached = tenthAt(received_);
    // Byte by byte, a tenth is reported when the first byte that reaches it lands exactly on it; a
    // short body can jump over a tenth (2 of 5 bytes go from 0.2 to 0.4).
    for (int tenth = lastTenth_ + 1; tenth <= reached; ++tenth) {
        // The first byte count whose step is at least this tenth: ceil((2·tenth − 1)·e / 20).
            const Wide numerator = Wide(2 * tenth - 1) * expected_;
        const auto first = static_cast<std::uint64_t>((numerator + 19) / 20);
        if (first <= before) continue;
        if (tenthAt(first) == tenth) steps.push_back(tenth / 10.0);
    }
    lastTenth_ = std::max(lastTenth_, reached);
    return steps;
}

std::string ProgressStepper::text(double step) {
    const int tenth = static_cast<int>(step * 10 + 0.5);
    return std::to_string(tenth / 10) + "." + std::to_string(tenth % 10);
}

}  // namespace tessaloom
