// The main of every widget test program: one QApplication for the whole run, on the offscreen
// platform unless the caller chose another, so tests can show, grab and click widgets without a
// display. WebEngine refuses to start its sandbox as root (CI), hence the switch.
#include <cstdlib>

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    ::testing::InitGoogleMock(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
