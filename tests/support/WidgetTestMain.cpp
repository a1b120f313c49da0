// The main of every widget test program: one QApplication for the whole run, on the offscreen
// platform unless the caller chose another, so tests can show, grab and click widgets without a
// display. WebEngine refuses to start its sandbox as root (CI), hence the switch. Qt's painting
// threads are ended before the run exits, so the leak check at exit never catches one half gone.
#include <cstdlib>
#include <iostream>

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/GlobalThreadPool.h"

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    ::testing::InitGoogleMock(&argc, argv);
    QApplication application(argc, argv);
    platform::nameGlobalThreadPool();
    const int status = RUN_ALL_TESTS();
    if (!platform::endGlobalThreadPool()) {
        std::cerr << "Qt's global thread pool still ran a job 5 s after the last test\n";
        return 1;
    }
    return status;
}
