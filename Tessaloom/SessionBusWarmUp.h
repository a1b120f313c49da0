#pragma once

#include <thread>

namespace tessaloom {

// Connects to the session bus on a thread of its own while the application builds its store and its
// window. The window's menu bar asks the bus whether the desktop shows application menus in a bar of
// its own (a global menu), and the first question opens Qt's session bus connection: a thread of Qt's,
// a socket, the bus's authentication and greeting, about two milliseconds on the main thread before
// the window can show. Opened here, that connection is ready or under way when the menu bar asks,
// and only the question itself is left for the main thread. The answer, and with it where the menus
// show, is the one Qt finds anyway.
//
// Made after the QApplication, by a launch that goes on to show a window; it waits for its thread
// when it goes, so it is made after the QApplication and goes before it.
class SessionBusWarmUp {
public:
    SessionBusWarmUp();

    // Returns once the connection has been opened or has failed.
    void wait();

private:
    std::jthread thread_;  // joined when it goes
};

}  // namespace tessaloom
