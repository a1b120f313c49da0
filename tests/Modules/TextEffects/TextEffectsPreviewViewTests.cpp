#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "Modules/TextEffects/Renderer/UI/TextEffectsPreviewView.h"
#include <QThreadPool>
#include "RendererTestSupport.h"

namespace tessaloom {
namespace {

// Waits for the view's newest frame.
void settle(TextEffectsPreviewView& view) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isRendering(); }, 30000));
}

// A title whose box fills the whole frame, so the fitted frame shows as one solid rectangle.
TextEffectsRenderer::Props solidFrame(QSize canvas) {
    auto props = testing::nothingOn("");
    props.textBackgroundColor = captions::Color{1, 0, 0, 1};
    props.textBackgroundWidth = canvas.width();
    props.textBackgroundHeight = canvas.height();
    return props;
}

// The view and its host painted without any background onto a transparent canvas: what stays
// transparent was left untouched.
QImage shown(TextEffectsPreviewView& view) {
    QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    view.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    return canvas;
}

TEST(TextEffectsPreviewView, FitsALandscapeFrameInASquareAndAnUprightOneInAWideView) {
    struct Case {
        QSize canvas;
        QSize view;
        QRect drawn;  // where the frame lands
    };
    const std::vector<Case> cases{
        {{3840, 2160}, {400, 400}, QRect(0, 88, 400, 225)},   // 400 x 225 from y 87.5
        {{2160, 3840}, {400, 200}, QRect(144, 0, 112, 200)},  // 112.5 x 200 from x 143.75
    };
    for (const auto& c : cases) {
        TextEffectsPreviewView view;
        view.resize(c.view);
        view.setProps(solidFrame(c.canvas), c.canvas);
        settle(view);
        ASSERT_TRUE(view.imageHost()->image().has_value());
        const auto stats = testing::alphaStats(shown(view));
        EXPECT_NEAR(stats.bounds.left(), c.drawn.left(), 1);
        EXPECT_NEAR(stats.bounds.right(), c.drawn.right(), 1);
        EXPECT_NEAR(stats.bounds.top(), c.drawn.top(), 1);
        EXPECT_NEAR(stats.bounds.bottom(), c.drawn.bottom(), 1);
        const QImage picture = shown(view);
        EXPECT_EQ(picture.pixelColor(c.view.width() / 2, c.view.height() / 2).rgba(), QColor(255, 0, 0).rgba());
    }
}

TEST(TextEffectsPreviewView, AFrameThatCannotBeRenderedShowsNothing) {
    TextEffectsPreviewView view;
    view.resize(300, 200);
    view.setProps(solidFrame({3840, 2160}), {3840, 2160});
    settle(view);
    ASSERT_GT(testing::alphaStats(shown(view)).total, 0);
    view.setProps(solidFrame({3840, 2160}), {0, 0});
    settle(view);
    EXPECT_FALSE(view.imageHost()->image().has_value());
    EXPECT_EQ(testing::alphaStats(shown(view)).total, 0) << "the previous frame is gone too";
}

TEST(TextEffectsPreviewView, OfManyQuickUpdatesTheNewestIsShownAndTheOnesBetweenAreSkipped) {
    TextEffectsPreviewView view;
    view.resize(400, 400);
    // Three updates before the first frame is back: the second is never rendered, the third is shown.
    view.setProps(solidFrame({3840, 2160}), {3840, 2160});
    view.setProps(solidFrame({3840, 2160}), {0, 0});
    auto upright = solidFrame({2160, 3840});
    view.setProps(upright, {2160, 3840});
    EXPECT_TRUE(view.isRendering());
    settle(view);
    ASSERT_TRUE(view.imageHost()->image().has_value());
    EXPECT_EQ(view.imageHost()->image()->size(), QSize(2160, 3840));
    EXPECT_EQ(view.props(), upright);
}

TEST(TextEffectsPreviewView, AViewDestroyedWhileRenderingDropsItsFrame) {
    {
        TextEffectsPreviewView view;
        view.resize(200, 200);
        view.setProps(solidFrame({3840, 2160}), {3840, 2160});
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
}  // namespace tessaloom
