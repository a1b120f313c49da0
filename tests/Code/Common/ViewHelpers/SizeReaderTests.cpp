/*
 * Checks a helper that reports a widget's size to a callback: once when the widget is first on
 * screen, then after changes, with a flag that marks the first report. The fixture collects the
 * reports in order, and the tests drive a widget, let events run and compare the whole list, so an
 * extra, missing or misplaced report fails. Nothing is reported while the widget is off screen.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

#include "Code/Common/UI/SizeReader.h"

namespace tessaloom {
namespace {

using Report = std::pair<QSize, bool>;

// The second pass picks up work that handling the first one's events may have left queued.
void settleEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

class SizeReaderTest : public ::testing::Test {
protected:
    // The callback writes into the fixture. GoogleTest makes a new fixture for each test, so the
    // list starts empty.
    SizeReader* watch(QWidget* widget) {
        return readSizeWithPhase(widget, [this](QSize size, bool first) { reports.emplace_back(size, first); });
    }

    std::vector<Report> reports;
};

TEST_F(SizeReaderTest, FirstShowThenEveryChangeButNotRepeatsOrReshows) {
    QWidget widget;
    widget.resize(200, 100);
    watch(&widget);
    settleEvents();
    EXPECT_TRUE(reports.empty()) << "nothing before the widget is shown";

    widget.show();
    settleEvents();
    widget.resize(300, 120);
    settleEvents();
    widget.resize(310, 130);
    settleEvents();
    // The same size again, followed by a hide and a show without a change: none of these may add
    // to the three reports.
    widget.resize(310, 130);
    settleEvents();
    widget.hide();
    settleEvents();
    widget.show();
    settleEvents();

    const std::vector<Report> expected{{QSize(200, 100), true}, {QSize(300, 120), false}, {QSize(310, 130), false}};
    EXPECT_EQ(reports, expected);
}

TEST_F(SizeReaderTest, ASizeChangedWhileHiddenArrivesOnceWhenShownAgain) {
    QWidget widget;
    widget.resize(200, 100);
    watch(&widget);
    widget.show();
    settleEvents();
    // Of the two sizes set while hidden only the last, 260 by 80, arrives. Its flag is false
    // because the first report was already made before the hide.
    widget.hide();
    widget.resize(250, 90);
    widget.resize(260, 80);
    settleEvents();
    EXPECT_EQ(reports.size(), 1U);

    widget.show();
    settleEvents();
    const std::vector<Report> expected{{QSize(200, 100), true}, {QSize(260, 80), false}};
    EXPECT_EQ(reports, expected);
}

TEST_F(SizeReaderTest, AWidgetNeverShownIsNeverReported) {
    QWidget window;
    auto* child = new QWidget(&window);
    watch(child);
    child->resize(40, 40);
    child->show();  // its window stays hidden, so the child is not on screen either
    child->resize(50, 50);
    settleEvents();
    EXPECT_TRUE(reports.empty());
}

TEST_F(SizeReaderTest, AChildInALayoutReportsTheSizeTheLayoutGivesIt) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Margins of 10 on each side take 20 from both dimensions: 220 by 120 leaves the child 200 by
    // 100, and 320 by 220 leaves 300 by 200. The first report must already carry the laid-out
    // size.
    layout->setContentsMargins(10, 10, 10, 10);
    auto* child = new QWidget;
    layout->addWidget(child);
    watch(child);
    window.resize(220, 120);
    window.show();
    settleEvents();
    window.resize(320, 220);
    settleEvents();

    const std::vector<Report> expected{{QSize(200, 100), true}, {QSize(300, 200), false}};
    EXPECT_EQ(reports, expected);
}

TEST_F(SizeReaderTest, AReaderMadeForAWidgetOnScreenReportsOnTheNextTurn) {
    QWidget widget;
    widget.resize(120, 60);
    widget.show();
    settleEvents();
    // The widget is already visible, so no show event will follow to set off the first report; the
    // reader has to arrange it itself.
    watch(&widget);
    EXPECT_TRUE(reports.empty()) << "not from inside the call that makes the reader";
    settleEvents();
    widget.resize(130, 60);
    settleEvents();

    const std::vector<Report> expected{{QSize(120, 60), true}, {QSize(130, 60), false}};
    EXPECT_EQ(reports, expected);
}

TEST(SizeReader, ThePlainFormReportsSizesAndACallbackMayDeleteItsReader) {
    QWidget widget;
    widget.resize(100, 50);
    std::vector<QSize> sizes;
    SizeReader* reader = nullptr;
    // The reader is captured by reference because it is assigned only after this call returns, and
    // the lambda needs the later value.
    reader = readSize(&widget, [&](QSize size) {
        sizes.push_back(size);
        // Deletes the reader from inside its own callback, as the last step, so nothing here runs
        // on after it is gone. The later resize to 120 by 50 must then go unreported.
        if (sizes.size() == 2) delete reader;
    });
    widget.show();
    QCoreApplication::processEvents();
    widget.resize(110, 50);
    QCoreApplication::processEvents();
    widget.resize(120, 50);
    QCoreApplication::processEvents();

    const std::vector<QSize> expected{QSize(100, 50), QSize(110, 50)};
    EXPECT_EQ(sizes, expected);
}

}  // namespace
}  // namespace tessaloom
