#pragma once

#include <thread>

namespace tessaloom {

// Reads the desktop's font configuration (fontconfig: its configuration files and font caches, a few
// milliseconds) on a thread of its own while the QApplication is being built, which mostly waits on
// the display server; the menu bar's text would otherwise read it on the main thread, after. A bare
// window draws no text and never reads it. Fontconfig keeps one configuration for the process, and
// Qt's font database finds it ready: nothing changes but the thread the reading happens on.
//
// Made at the very top of main(), before the QApplication; wait() before the first font is used.
//
// Fontconfig reads the environment and the locale, which the QApplication constructor may change: it
// sets the locale from the environment (setlocale(LC_ALL, "") — called here first, so that the second
// call changes nothing), and the X11 platform takes DESKTOP_STARTUP_ID out of the environment. A
// launch with a startup notification id therefore reads the configuration on the main thread, as
// without the warm-up.
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();

    // Returns once the configuration has been read (at once when it is left to the main thread).
    void wait();
    // Whether a thread reads the configuration ahead.
    bool readsAhead() const { return readsAhead_; }

private:
    // Joined when it goes, so that it never outlives main() (a launch that only hands its link over
    // ends a few milliseconds later).
    std::jthread thread_;
    bool readsAhead_ = false;
};

}  // namespace tessaloom
