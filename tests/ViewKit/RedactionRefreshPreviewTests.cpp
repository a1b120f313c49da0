/*
 * Checks an animated band drawn over redacted content, a pull-to-refresh trigger that works with a
 * delay, and a list of preview devices. The redaction tests paint into an image or grab a real
 * label, and set the animation phase by hand, so no timer decides what is seen. The refresh tests
 * share a fixture with a hand-moved clock, an executor built on that clock, and a flag behind a
 * binding. Delayed work there needs two steps in order: advance the clock, then drain the
 * executor.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <cmath>
#include <memory>

#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "ViewKit/AnimatedRedactedModifier.h"
#include "ViewKit/PreviewDevice.h"
#include "ViewKit/PullToRefresh.h"

namespace {

using namespace std::chrono_literals;
using basekit::AnimatedRedactedModifier;

// The gradient runs left to right in unit coordinates, so it relies on the modifier to scale it to
// the content. Alpha is 0 at 0.35, full at 0.5 and 0 again at 0.65, which leaves everything
// outside that middle strip transparent.
QLinearGradient band() {
    QLinearGradient gradient(QPointF(0, 0.5), QPointF(1, 0.5));
    gradient.setColorAt(0.35, QColor(255, 255, 255, 0));
    gradient.setColorAt(0.5, QColor(255, 255, 255, 255));
    gradient.setColorAt(0.65, QColor(255, 255, 255, 0));
    return gradient;
}

TEST(AnimatedRedactedModifierTest, ScaleIsTheDiagonalOverTheShorterSide) {
    struct Row {
        double w, h, expected;
    };
    // For 200 x 100 the diagonal is sqrt(40000 + 10000) = 223.6, and divided by the shorter side,
    // 100, it gives 2.236. The third row swaps the sides and must give the same factor.
    for (const Row& row : {Row{50, 50, std::sqrt(2.0)}, Row{200, 100, std::sqrt(50000.0) / 100}, Row{100, 200, std::sqrt(50000.0) / 100}}) {
        EXPECT_NEAR(AnimatedRedactedModifier::scaleFactor(row.w, row.h), row.expected, 1e-12) << row.w << "x" << row.h;
    }
    EXPECT_NEAR(AnimatedRedactedModifier::scaleFactor(200, 100), 2.236, 1e-3);
}

TEST(AnimatedRedactedModifierTest, NothingIsDrawnOutsideTheContent) {
    QLabel content("Loading title");
    content.resize(200, 100);
    AnimatedRedactedModifier redaction(&content, true, QColor(170, 170, 175), band());
    for (double phase : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        QImage canvas(400, 300, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // Moves the 200 x 100 content to the middle of the 400 x 300 canvas, leaving 100 pixels
        // free on each side. A band that spills over any edge then lands on pixels counted as
        // outside.
        painter.translate(100, 100);
        redaction.paintOverlay(painter, QSizeF(200, 100), phase);
        painter.end();
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const bool in = x >= 100 && x < 300 && y >= 100 && y < 200;
                if (qAlpha(canvas.pixel(x, y)) != 0) (in ? inside : outside)++;
            }
        }
        EXPECT_EQ(outside, 0) << "phase " << phase;
        EXPECT_EQ(inside, 200 * 100) << "the background covers the whole content";
    }
}

TEST(AnimatedRedactedModifierTest, InactiveShowsTheContentAloneAndFramesRender) {
    QLabel content("Loading title");
    content.resize(200, 100);
    AnimatedRedactedModifier redaction(&content, false, QColor(170, 170, 175), band());
    content.show();
    EXPECT_FALSE(redaction.isVisible());
    EXPECT_FALSE(redaction.animated());

    redaction.setActive(true);
    EXPECT_TRUE(redaction.isVisible());
    EXPECT_TRUE(redaction.animated()) << "set when the band is first shown";
    for (double phase : {0.3, 0.5, 0.7}) {
        // Holding the phase makes each grab show one known moment of the animation. The phase also
        // names the image, so 0.3 becomes redaction-30.png.
        redaction.freezeAt(phase);
        content.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/redaction-%1.png").arg(static_cast<int>(phase * 100)));
    }
    redaction.setActive(false);
    EXPECT_TRUE(redaction.animated()) << "never reset";
}

class PullToRefreshTest : public ::testing::Test {
protected:
    // The clock must stay declared before the executor, which takes it in its initialiser.
    std::shared_ptr<unaflow::ManualClock> clock = std::make_shared<unaflow::ManualClock>();
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>(clock);
    bool refreshing = false;
    // Writing through the binding only sets the flag. Nothing calls valueChanged on its own, so
    // each test reports the changes itself.
    unaflow::Binding<bool> binding{[this] { return refreshing; }, [this](const bool& v) { refreshing = v; }};
};

TEST_F(PullToRefreshTest, TrueOneSecondLaterAndDoneWhenItTurnsFalse) {
    basekit::PullToRefresh refresh(binding, main);
    int done = 0;
    refresh.refresh([&] { ++done; });
    // Stops one millisecond short of the delay, so that together with the next step the test pins
    // the write to exactly one second.
    clock->advance(999ms);
    main->drain();
    EXPECT_FALSE(refreshing);
    clock->advance(1ms);
    main->drain();
    ASSERT_TRUE(refreshing);
    refresh.valueChanged(true);
    EXPECT_EQ(done, 0);

    refreshing = false;
    refresh.valueChanged(false);
    EXPECT_EQ(done, 1);
    refresh.valueChanged(false);
    EXPECT_EQ(done, 1) << "resumed once";
}

TEST_F(PullToRefreshTest, OnlyARealChangeFromTrueToFalseEndsIt) {
    basekit::PullToRefresh refresh(binding, main);
    int done = 0;
    refresh.valueChanged(false);  // nothing waits: no effect
    refresh.refresh([&] { ++done; });
    refresh.valueChanged(false);  // still false: no change
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(refresh.isWaiting());

    // The reported value turns true before the delay has run out. The wait goes on through the
    // later write and ends only at the next report of false.
    refresh.valueChanged(true);  // written from elsewhere
    clock->advance(1s);
    main->drain();
    refresh.valueChanged(true);  // the delayed write is no change
    EXPECT_EQ(done, 0);
    refresh.valueChanged(false);
    EXPECT_EQ(done, 1);
}

TEST(PreviewDeviceTest, SixCasesAndOneBuildPerDevice) {
    const auto& all = basekit::PreviewDevice::allCases();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front().rawValue, "iPhone 11 Pro Max");
    EXPECT_EQ(all.back().rawValue, "iPhone SE (1st generation)");
    EXPECT_EQ(basekit::PreviewDevice::iPhoneSE2().id(), "iPhone SE (2nd generation)");

    int builds = 0;
    // The result keeps the order of the devices passed in, each paired with what the builder
    // returned for it, so index 1 holds the iPhone 11 entry.
    auto group = basekit::PreviewDevice::previewOnDevices(
        {basekit::PreviewDevice::iPhone8(), basekit::PreviewDevice::iPhone11()}, [&](const basekit::PreviewDevice& device) {
            ++builds;
            return device.rawValue;
        });
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(group.at(1).second, "iPhone 11");
    EXPECT_TRUE(basekit::PreviewDevice::previewOnDevices({}, [](const basekit::PreviewDevice&) { return 0; }).empty());
}

}  // namespace
