/*
 * Checks which widget getVisibleViewController reports: a lone window is itself, and a dialog
 * gives the last dialog still shown on its parent window. Called without an argument, the function
 * answers from QApplication's active window. That is state of the whole process, so the fixture
 * clears it after each case.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "Code/Common/UI/VisibleViewController.h"

namespace tessaloom {
namespace {

class VisibleViewControllerTest : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setActiveWindow(nullptr); }
};

TEST_F(VisibleViewControllerTest, NoArgumentAndNoActiveWindowGivesNone) {
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(getVisibleViewController(), nullptr);
}

TEST_F(VisibleViewControllerTest, AWindowThatNothingPresentsIsItself) {
    QWidget window;
    window.show();
    EXPECT_EQ(getVisibleViewController(&window), &window);
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(getVisibleViewController(), &window);
}

TEST_F(VisibleViewControllerTest, ADialogGivesTheLastDialogItsWindowPresents) {
    QWidget window;
    window.show();
    QDialog sheet(&window);
    sheet.show();
    EXPECT_EQ(getVisibleViewController(&sheet), &sheet);

    QDialog second(&window);
    second.show();
    EXPECT_EQ(getVisibleViewController(&sheet), &second);

    // A widget inside the dialog counts as its dialog.
    QWidget inside(&sheet);
    EXPECT_EQ(getVisibleViewController(&inside), &second);

    // The window itself is still shown, yet asking for a hidden dialog gives null and not the
    // window.
    second.hide();
    sheet.hide();
    EXPECT_EQ(getVisibleViewController(&sheet), nullptr);
}

}  // namespace
}  // namespace tessaloom
