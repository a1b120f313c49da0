#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tessaloom {

// What drives a TimerViewModel: a one-second tick on the GUI thread. The application gives a QTimer;
// tests tick by hand. start() after start() replaces the callback rather than adding a second one.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual void start(std::function<void()> onTick) = 0;
    virtual void stop() = 0;
};

// The elapsed-time counter of the progress views. It counts ticks, not clock time: a tick that
// arrives late still adds exactly one second.
class TimerViewModel {
public:
    explicit TimerViewModel(std::unique_ptr<TickSource> ticks);
    ~TimerViewModel();
    TimerViewModel(const TimerViewModel&) = delete;
    TimerViewModel& operator=(const TimerViewModel&) = delete;

    // Starting a running timer changes nothing; stopping keeps the count for the next start.
    void startTimer();
    void stopTimer();

    double timeElapsed() const { return timeElapsed_; }
    bool timerActive() const { return timerActive_; }

    // Called after every tick, to show the new count.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    std::unique_ptr<TickSource> ticks_;
    double timeElapsed_ = 0;
    bool timerActive_ = false;
    std::function<void()> onChange_;
};

// "hh:mm:ss" of whole seconds (truncated toward zero; below zero or not a number reads as 0); the
// hours take as many digits as they need.
std::string elapsedTimeText(double seconds);

// The localised elapsed-time line with that text in its placeholder.
std::string elapsedTimeLine(double seconds);

}  // namespace tessaloom
