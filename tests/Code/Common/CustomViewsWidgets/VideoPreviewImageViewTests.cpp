// The picture with its video: a click opens and closes the pop-over only in pop-over mode with a video,
// the inline player exists only while shown, the picture dims only in inline mode with a video, the
// badge fades with the hover flag and lets clicks through, and closing the pop-over from outside
// writes the caller's flag. PNGs of both modes under <build>/tests/Code/Common/CustomViewsWidgets/plugin/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Code/Common/UI/WebImage.h"

namespace tessaloom {
namespace {

const VideoHosts previewHosts{"embed.example.org", "videos.example", "vid.example"};

// The caller's two flags.
struct Flags {
    bool popover = false;
    bool hovering = false;
    // The binding keeps a pointer to this object, so the flags must stay at one address for as
    // long as a view uses them. A test that assigns a flag directly notifies nobody, hence the
    // refresh() calls that follow such assignments.
    unaflow::Binding<bool> popoverBinding() {
        return {[this] { return popover; }, [this](const bool& value) { popover = value; }};
    }
    unaflow::Binding<bool> hoveringBinding() {
        return {[this] { return hovering; }, [this](const bool& value) { hovering = value; }};
    }
};

// Builds a view together with what it depends on. Members are destroyed in reverse order, so the
// view goes before the flags its bindings point to and before the loader; keep it declared last.
struct PreviewFixture {
    RemoteImageLoader loader{std::filesystem::path()};
    Flags flags;
    std::unique_ptr<VideoPreviewImageView> view;

    // The size and corner radius are the same for every fixture; only the video, the mode and the
    // overlay vary. A missing link and an empty one are both passed on as they are, so that tests
    // can show they count alike.
    PreviewFixture(std::optional<std::string> video, bool popoverMode, VideoPreviewImageView::Overlay overlay = {}) {
        VideoPreviewImageView::Inputs inputs;
        inputs.videoURL = std::move(video);
        inputs.pluginName = "Plugin";
        inputs.frameWidth = 222;
        inputs.frameHeight = 125;
        inputs.cornerRadius = 20;
        inputs.usePopoverVideo = popoverMode;
        view = std::make_unique<VideoPreviewImageView>(inputs, std::move(overlay), flags.popoverBinding(),
                                                       flags.hoveringBinding(), previewHosts, nullptr, nullptr, loader);
    }
    // The point is in the picture's own coordinates. QPoint(0, 0) is a null point, so it cannot be
    // told from the default and clicks the centre, not the corner.
    void click(QPoint at = {}) {
        QWidget* picture = view->picture();
        QTest::mouseClick(picture, Qt::LeftButton, {}, at.isNull() ? picture->rect().center() : at);
        QApplication::processEvents();
    }
};

// A row toggles only with both a non-empty link and pop-over mode. The one row that does then goes
// through the whole cycle: open, closed from outside, opened, closed by a second click, opened,
// closed by the caller's flag.
TEST(VideoPreviewImageViewTest, AClickTogglesThePopoverOnlyInPopoverModeWithAVideo) {
    const struct {
        std::optional<std::string> video;
        bool popoverMode;
        bool toggles;
    } cases[] = {
        {"https://vid.example/abc", true, true},
        {"https://vid.example/abc", false, false},
        {std::nullopt, true, false},
        {"", true, false},
    };
    for (const auto& c : cases) {
        PreviewFixture f(c.video, c.popoverMode);
        f.view->show();
        f.click();
        // The caller's flag and the pop-over itself must agree, so both are compared with the same
        // expectation.
        EXPECT_EQ(f.flags.popover, c.toggles) << c.video.value_or("(none)");
        EXPECT_EQ(f.view->popover() != nullptr, c.toggles);
        EXPECT_EQ(f.view->playBadge() != nullptr, c.toggles) << "the badge belongs to pop-over mode with a video";
        if (!c.toggles) continue;
        ASSERT_NE(f.view->popoverPlayer(), nullptr);
        // The player is 16:9, and the pop-over is 24 wider than it (320 + 24 = 344).
        EXPECT_EQ(f.view->popoverPlayer()->size(), QSize(320, 180));
        EXPECT_EQ(f.view->popover()->width(), 344);
        EXPECT_EQ(f.view->popoverPlayer()->load().address,
                  "https://embed.example.org/embed/abc?autoplay=1&mute=1&controls=1&rel=0&modestbranding=1");
        // A QPointer turns null when its object is destroyed, so it can tell a deleted player from
        // one that was merely detached.
        const QPointer<YouTubePlayerView> firstPlayer = f.view->popoverPlayer();
        f.view->popover()->close();  // as a click outside would
        QApplication::processEvents();
        EXPECT_FALSE(f.flags.popover) << "closing it from outside writes the caller's flag";
        EXPECT_EQ(f.view->popover(), nullptr);
        // processEvents() does not carry out deleteLater() requests, so these are delivered
        // explicitly before the player is expected to be gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(firstPlayer.isNull()) << "closing the pop-over removes its player";
        f.click();
        ASSERT_NE(f.view->popoverPlayer(), nullptr);
        EXPECT_NE(f.view->popoverPlayer(), firstPlayer.data()) << "a new player at every opening";
        f.click();  // a second click on the picture closes it
        EXPECT_FALSE(f.flags.popover);
        EXPECT_EQ(f.view->popover(), nullptr);
        f.click();
        ASSERT_TRUE(f.flags.popover);
        // The caller closes it (the library row does when the pointer leaves the card).
        f.flags.popover = false;
        // The flag was changed behind the view's back; refresh() is what makes the view read it
        // again and close the pop-over.
        f.view->refresh();
        EXPECT_EQ(f.view->popover(), nullptr);
    }
}

TEST(VideoPreviewImageViewTest, ThePopoverOpensOverItsWindowAndStaysInsideItAndTheScreen) {
    // The available geometry leaves out areas such as a task bar, so it can be smaller than the
    // screen.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize windowSize(600, 420);
    const struct {
        const char* where;
        QPoint windowAt;  // from the screen's available top-left
        // In the second row 378 + 222 = 600 and 295 + 125 = 420, so the view touches the window's
        // right and bottom edges. In the third the window starts 300 above the end of the
        // available area and is 420 tall, so 120 of it lies below.
        QPoint viewAt;    // in the window; the view is 222 x 125
    } cases[] = {
        {"at the window's top-left corner", {60, 40}, {0, 0}},
        {"at the window's bottom-right corner", {60, 40}, {378, 295}},
        {"in a window running past the screen's bottom", {100, available.height() - 300}, {100, 0}},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.setGeometry(QRect(available.topLeft() + c.windowAt, windowSize));
        PreviewFixture f("https://vid.example/abc", true);
        // From here the view has two owners, the window and the fixture's pointer. The fixture is
        // declared after the window and so goes first, taking the view out of its parent; the end
        // of the loop also separates them explicitly.
        f.view->setParent(&window);
        f.view->move(c.viewAt);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        f.click();
        ASSERT_NE(f.view->popover(), nullptr) << c.where;
        // A window's frame geometry is in screen coordinates, as are the window's geometry and the
        // available area, so the rectangles can be compared directly.
        const QRect popover = f.view->popover()->frameGeometry();
        EXPECT_TRUE(window.geometry().contains(popover)) << c.where << ": the pop-over leaves its window";
        EXPECT_TRUE(available.contains(popover)) << c.where << ": the pop-over leaves the screen";
        const QRect view(f.view->mapToGlobal(QPoint(0, 0)), f.view->size());
        // Only the part of the window that is on the screen counts as room. QRect::bottom() is the
        // last row inside, so the difference is the number of free rows: in a fully visible window
        // 419 - 124 = 295 for the top-left row and 419 - 419 = 0 for the bottom-right one, where
        // no position below can be demanded.
        if (window.geometry().intersected(available).bottom() - view.bottom() >= popover.height()) {
            EXPECT_EQ(popover.top(), view.bottom() + 1) << c.where << ": with room below, it opens just below the picture";
        }
        f.view->popover()->close();
        f.view->setParent(nullptr);
    }
}

// A stand-in for the embedded browser: what it was asked to load, drawn as text.
struct FakeEngine {
    std::vector<YouTubePlayerView::EngineRequest> requests;
    FakeEngine() {
        // The engine is set for the class, not for one view, so it serves every player made while
        // it is installed. The label gets the parent passed in, which then owns it.
        YouTubePlayerView::installEngine([this](YouTubePlayerView::EngineRequest request, QWidget* parent) {
            requests.push_back(request);
            auto* page = new QLabel(QStringLiteral("playing"), parent);
            page->setAlignment(Qt::AlignCenter);
            return page;
        });
    }
    // The installed function points to this object, so it has to be withdrawn before the object
    // goes.
    ~FakeEngine() { YouTubePlayerView::installEngine({}); }
};

// Each row goes through a view's life: no player before show(), a player while shown if the row is
// inline with a video, and none after hide().
TEST(VideoPreviewImageViewTest, InlinePlayerOnlyWhileShownAndThePictureDimsOnlyWithAVideo) {
    FakeEngine engine;
    const struct {
        std::optional<std::string> video;
        bool popoverMode;
        bool inlinePlayer;
        double dimmedOpacity;  // with the caller's pop-over flag set
    } cases[] = {
        {"https://vid.example/abc", false, true, 0.3},
        {std::nullopt, false, false, 1.0},
        {"", false, false, 1.0},
        {"https://vid.example/abc", true, false, 1.0},
    };
    for (const auto& c : cases) {
        PreviewFixture f(c.video, c.popoverMode);
        EXPECT_EQ(f.view->inlinePlayer(), nullptr) << "nothing plays before the view shows";
        f.view->show();
        EXPECT_EQ(f.view->inlinePlayer() != nullptr, c.inlinePlayer) << c.video.value_or("(none)");
        if (c.inlinePlayer) {
            // The geometry is relative to the view, so equality with its rect means the player
            // covers it exactly.
            EXPECT_EQ(f.view->inlinePlayer()->geometry(), f.view->rect());
        }
        EXPECT_DOUBLE_EQ(f.view->pictureOpacity(), 1.0);
        // The same flag means an open pop-over in one mode and dimming in the other. This branch
        // tries the second meaning: 0.3 with a video, 1.0 with no link or an empty one.
        if (!c.popoverMode) {
            f.flags.popover = true;
            f.view->refresh();
            EXPECT_NEAR(f.view->pictureOpacity(), c.dimmedOpacity, 1e-6);
            f.flags.popover = false;
            f.view->refresh();
        }
        f.view->hide();
        EXPECT_EQ(f.view->inlinePlayer(), nullptr) << "no player for a hidden view";
    }
    // The list must not be empty, since front() is undefined on an empty vector. The first request
    // comes from the first row, the inline one with a video.
    ASSERT_FALSE(engine.requests.empty());
    EXPECT_TRUE(engine.requests.front().isMuted);
    EXPECT_EQ(engine.requests.front().load.address,
              "https://embed.example.org/embed/abc?autoplay=1&mute=1&controls=1&rel=0&modestbranding=1");

    // The fake is taken out early to try the case with no browser; its destructor does the same
    // again at the end.
    YouTubePlayerView::installEngine({});
    PreviewFixture withoutEngine("https://vid.example/abc", false);
    withoutEngine.view->show();
    EXPECT_EQ(withoutEngine.view->inlinePlayer(), nullptr) << "without a browser the picture is the poster";
}

TEST(VideoPreviewImageViewTest, TheBadgeFadesWithHoverAndClicksPassThroughIt) {
    // This link's host is not among previewHosts, yet the badge is expected: a non-empty link is
    // enough for it.
    PreviewFixture f("https://youtu.example/x", true);
    f.view->show();
    QWidget* badge = f.view->playBadge();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(f.view->badgeOpacity(), 0.0);
    f.flags.hovering = true;
    f.view->refresh();
    // Checked straight after refresh(), before the event loop has had time to finish the fade.
    EXPECT_LT(f.view->badgeOpacity(), 1.0) << "it fades in, not at once";
    // The wait ends as soon as the opacity is exactly 1.0, so the five seconds are spent only on a
    // failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.view->badgeOpacity() == 1.0; }, 5000));  // a safety net
    // A click right on the badge reaches the picture.
    f.click(badge->geometry().center());
    EXPECT_TRUE(f.flags.popover);
    f.flags.popover = false;
    f.view->refresh();
    f.flags.hovering = false;
    f.view->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.view->badgeOpacity() == 0.0; }, 5000));
}

// Passed to the fixture as the overlay: the view calls it with a parent, and that parent owns the
// label.
QWidget* priceTag(QWidget* parent) {
    auto* tag = new QLabel(QStringLiteral("NEW"), parent);
    tag->setStyleSheet(QStringLiteral("background: #F5C542; color: black; padding: 4px 8px; font-weight: bold;"));
    return tag;
}

TEST(VideoPreviewImageViewPictureTest, RendersBothModes) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/plugin");
    QDir().mkpath(folder);
    {
        PreviewFixture inlineMode("https://vid.example/abc", false, priceTag);
        PreviewFixture inlineDimmed("https://vid.example/abc", false, priceTag);
        PreviewFixture noVideo(std::nullopt, false, priceTag);
        PreviewFixture popoverMode("https://vid.example/abc", true, priceTag);
        popoverMode.flags.hovering = true;
        // Declared after the four fixtures, so it is destroyed before them. That order is why the
        // views must be taken back out of it further down.
        QWidget board;
        board.setAutoFillBackground(true);
        QPalette palette = board.palette();
        palette.setColor(QPalette::Window, qColor("tlBackground"));
        board.setPalette(palette);
        auto* row = new QHBoxLayout(&board);
        row->setContentsMargins(20, 20, 20, 20);
        row->setSpacing(20);
        // The board becomes the Qt parent of each view while the fixture's unique_ptr still owns
        // it.
        for (PreviewFixture* f : {&inlineMode, &inlineDimmed, &noVideo, &popoverMode}) {
            f->view->setParent(&board);
            row->addWidget(f->view.get());
        }
        board.show();
        inlineDimmed.flags.popover = true;
        inlineDimmed.view->refresh();
        // The hover flag was set directly on the fixture, so the badge starts to fade in only when
        // the view reads the flag again.
        popoverMode.view->refresh();
        QTest::qWait(400);  // the badge's fade ends
        ASSERT_TRUE(board.grab().toImage().save(folder + QStringLiteral("/video_preview_modes.png")));
        // Undoes the double ownership: left in the board, the views would be deleted by it and
        // then a second time by their pointers.
        for (PreviewFixture* f : {&inlineMode, &inlineDimmed, &noVideo, &popoverMode}) {
            f->view->setParent(nullptr);
            f->view.reset();
        }
    }
    PreviewFixture open("https://vid.example/abc", true, priceTag);
    open.view->show();
    open.click();
    ASSERT_NE(open.view->popover(), nullptr);
    QTest::qWait(200);
    // The pop-over is grabbed on its own, since grabbing the view would draw only the view and its
    // children.
    ASSERT_TRUE(open.view->popover()->grab().toImage().save(folder + QStringLiteral("/video_preview_popover.png")));
}

}  // namespace
}  // namespace tessaloom
