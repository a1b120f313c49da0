/*
 * Counts ticks from a TickSource and formats seconds for display. startTimer hands the source a
 * callback that adds a second and then calls onChange_, and timerActive_ makes the source's start
 * and stop alternate. The two text functions take the seconds as an argument and use no timer
 * state.
 */
#include "Modules/GenerateCaptions/TimerViewModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "BaseKit/StringFormat.h"
#include "Platform/Localizer.h"

namespace tessaloom {

TimerViewModel::TimerViewModel(std::unique_ptr<TickSource> ticks) : ticks_(std::move(ticks)) {}

// The tick callback holds this, so the source is stopped before the members go.
TimerViewModel::~TimerViewModel() { stopTimer(); }

void TimerViewModel::startTimer() {
    if (timerActive_) return;
    timerActive_ = true;
    ticks_->start([this] {
        timeElapsed_ += 1.0;
        if (onChange_) onChange_();
    });
}

void TimerViewModel::stopTimer() {
    if (!timerActive_) return;
    timerActive_ = false;
    ticks_->stop();
}

std::string elapsedTimeText(double seconds) {
    // Beyond this many seconds (over 31,000 years) the count is no longer a whole number anyway.
    constexpr double elapsedTimeCeiling = 1e12;
    std::int64_t whole = 0;
    // Infinity fails the finite test and reads as 0. The cap comes before the cast, as a double
    // beyond the integer's range has no defined conversion. 3661.9 becomes 3661, shown as
    // 01:01:01.
    if (std::isfinite(seconds) && seconds > 0) whole = static_cast<std::int64_t>(std::min(seconds, elapsedTimeCeiling));
    return basekit::format("%02lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                           static_cast<long long>((whole % 3600) / 60), static_cast<long long>(whole % 60));
}

std::string elapsedTimeLine(double seconds) {
    return basekit::format(platform::Localizer::localized("generate_captions_elapsed_time"), elapsedTimeText(seconds));
}

}  // namespace tessaloom
