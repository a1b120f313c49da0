/*
 * Builds the caption-generation progress views and checks their cancel button, title, elapsed-time
 * counter and picture, then saves a screenshot of each. The tests are mostly tables whose rows
 * hold a factory function, so every row gets a fresh widget that is destroyed at the end of its
 * loop pass. Time comes from a hand-driven tick source passed into the views that have a counter,
 * so no test waits for a real timer. A view has to be shown before it is ticked, because its
 * counter runs only while it is visible.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "Code/Common/CustomViews/UI/GradientProgressView.h"
#include "Code/Common/UI/KitColor.h"
#include "Modules/GenerateCaptions/UI/GenerationProgressViews.h"

namespace tessaloom {
namespace {

using AccessibilityIds::GenerateCaptions;

// Finds a descendant by object name, which has to equal the id's element value. The result is null
// when no child has that name or when the one that has it is not a W, so a test can also use it to
// prove absence.
template <class W = QWidget>
W* control(const QWidget& root, GenerateCaptions id) {
    return root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
}

// Every counter of one test ticks from here.
struct HandTicks {
    // One slot for each start, in starting order. A stopped slot is emptied rather than erased,
    // because erasing would shift the indexes that later sources hold.
    std::vector<std::function<void()>> running;
    TickSourceFactory factory() {
        // The sources keep a raw pointer to this object, so it has to be declared before the views
        // that use it and outlive them.
        return [this] {
            struct Source : TickSource {
                HandTicks* owner;
                // SIZE_MAX means not running. A source that is started again after a stop takes a
                // new slot at the end.
                std::size_t slot = SIZE_MAX;
                explicit Source(HandTicks* o) : owner(o) {}
                void start(std::function<void()> f) override {
                    slot = owner->running.size();
                    owner->running.push_back(std::move(f));
                }
                void stop() override {
                    // Stopping before the first start, or twice in a row, does nothing.
                    if (slot != SIZE_MAX) owner->running[slot] = nullptr;
                    slot = SIZE_MAX;
                }
            };
            return std::unique_ptr<TickSource>(std::make_unique<Source>(this));
        };
    }
    // Each round calls every running counter once, so tick(3) with two counters makes six calls. A
    // callback must not start a source here, since push_back could move the vector being walked.
    void tick(int times) {
        for (int i = 0; i < times; ++i)
            for (auto& f : running)
                if (f) f();
    }
};

// Puts the app's background colour behind the view through the palette's Window role, so that a
// grabbed picture is not drawn on the default one.
void dressDark(QWidget& view) {
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    view.setPalette(palette);
}

// A failed ASSERT returns from this helper only, so the calling test still goes on to its next
// view. A picture left by an earlier run is overwritten.
void savePicture(QWidget& view, const char* name) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    const QImage image = view.grab().toImage();
    ASSERT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png")));
}

TEST(GenerationProgressViewsTest, CancelIsOfferedByEveryViewButTheAudioOneAndCallsOnCancelOnce) {
    HandTicks ticks;
    int cancels = 0;
    auto onCancel = [&cancels] { ++cancels; };
    const struct {
        const char* name;
        std::function<QWidget*()> make;
        bool hasCancel;
        bool hasTimer;
    } cases[] = {
        {"audio", [&] { return new AudioProcessingView(ticks.factory()); }, false, true},
        {"whisper", [&] { return new WhisperGeneratingView(0.3, onCancel, ticks.factory()); }, true, true},
        {"assembly", [&] { return new AssemblyGeneratingView(onCancel, ticks.factory()); }, true, true},
        {"download",
         [&] { return new DownloadStageProgressView(DownloadStageTitle::regular("Small"), {0.5, 10, 20}, false, onCancel); },
         true, false},
    };
    for (const auto& c : cases) {
        // The rows with a cancel button share this counter through onCancel, so it starts from
        // zero for each view.
        cancels = 0;
        std::unique_ptr<QWidget> view(c.make());
        view->show();
        auto* cancel = control<QAbstractButton>(*view, GenerateCaptions::buttonForCancel);
        EXPECT_EQ(cancel != nullptr, c.hasCancel) << c.name;
        EXPECT_EQ(control(*view, GenerateCaptions::elapsedTimeText) != nullptr, c.hasTimer) << c.name;
        // The audio view ends here: it has no button to measure or click.
        if (!cancel) continue;
        EXPECT_EQ(cancel->width(), 150) << c.name;
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(cancels, 1) << c.name;
    }
}

TEST(GenerationProgressViewsTest, TheDownloadTitleTakesTheEncoderTextOnlyWithRegular) {
    const struct {
        DownloadStageTitle title;
        bool isEncoder;
        const char* shown;
    } cases[] = {
        {DownloadStageTitle::regular("Base"), false, "Downloading the Base model\u2026"},
        {DownloadStageTitle::regular("Base"), true, "Downloading the Base encoder\u2026"},
        {DownloadStageTitle::custom("Preparing the model\u2026"), true, "Preparing the model\u2026"},
    };
    // The encoder flag changes "model" to "encoder" in a regular title, while a custom title is
    // shown word for word even with the flag set.
    for (const auto& c : cases) {
        DownloadStageProgressView view(c.title, {}, c.isEncoder, [] {});
        EXPECT_EQ(control<QLabel>(view, GenerateCaptions::statusText)->text(), QString::fromUtf8(c.shown));
    }
}

TEST(GenerationProgressViewsTest, TheCounterRunsWhileShownAndAReportOfTheSameStageKeepsIt) {
    HandTicks ticks;
    WhisperGeneratingView view(0.1, [] {}, ticks.factory());
    view.show();
    // One tick is one second: 61 before the progress report and 1 after it give 62, shown as
    // 00:01:02. A counter restarted by setProgress would show 00:00:01.
    ticks.tick(61);
    view.setProgress(0.6);
    ticks.tick(1);
    EXPECT_EQ(control<QLabel>(view, GenerateCaptions::elapsedTimeText)->text(), "Elapsed time: 00:01:02");
    EXPECT_DOUBLE_EQ(control<GradientProgressView>(view, GenerateCaptions::progressBar)->progress(), 0.6);
    view.hide();
    // Ticks after hiding must not count, or the label would read 00:01:07.
    ticks.tick(5);
    EXPECT_EQ(control<QLabel>(view, GenerateCaptions::elapsedTimeText)->text(), "Elapsed time: 00:01:02");
}

TEST(GenerationProgressViewsTest, ThePictureIsAGreyTemplateInEveryView) {
    HandTicks ticks;
    const QColor grey = qColor("grey50");
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } cases[] = {
        {"audio", [&] { return new AudioProcessingView(ticks.factory()); }},
        {"whisper", [&] { return new WhisperGeneratingView(0.42, [] {}, ticks.factory()); }},
        {"assembly", [&] { return new AssemblyGeneratingView([] {}, ticks.factory()); }},
        {"download",
         [&] { return new DownloadStageProgressView(DownloadStageTitle::regular("Medium"), {0.35, 537.6, 1536}, false, [] {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> view(c.make());
        auto* picture = view->findChild<QLabel*>(QStringLiteral("progressPicture"));
        // This has to be an ASSERT, because the following lines dereference the label. It ends the
        // whole test, leaving later rows unchecked.
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), QSize(128, 113));
        // This format stores colours without multiplying them by alpha, so half-clear edge pixels
        // can be compared with plain grey.
        const QImage image = picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        int offColour = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Pixels less than half opaque are the soft edges of the drawing. They count
                // neither as drawn nor as off colour.
                if (pixel.alpha() < 128) continue;
                ++drawn;
                // A channel may differ from the grey by 3 for rounding; a difference of 4 in any
                // one channel makes the pixel off colour.
                if (std::abs(pixel.red() - grey.red()) > 3 || std::abs(pixel.green() - grey.green()) > 3 ||
                    std::abs(pixel.blue() - grey.blue()) > 3) {
                    ++offColour;
                }
            }
        }
        EXPECT_GT(drawn, 500) << "a picture, not an empty box";
        // For a pixmap of 128 by 113 pixels, half the area is 7232, so between 501 and 7231 drawn
        // pixels pass both bounds.
        EXPECT_LT(drawn, image.width() * image.height() / 2) << "a drawing, not a filled block";
        EXPECT_EQ(offColour, 0) << "every drawn pixel is grey50: no green success mark";
    }
}

TEST(GenerationProgressViewsPictures, EveryProgressView) {
    HandTicks ticks;
    // Only a failed save fails this test; the pictures are for looking at. The known download is
    // consistent, 537.6 of 1536 being 0.35, while the unknown one has a total of 0.
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } cases[] = {
        {"progress_audio", [&] { return new AudioProcessingView(ticks.factory()); }},
        {"progress_whisper", [&] { return new WhisperGeneratingView(0.42, [] {}, ticks.factory()); }},
        {"progress_assembly", [&] { return new AssemblyGeneratingView([] {}, ticks.factory()); }},
        {"progress_download_known",
         [&] { return new DownloadStageProgressView(DownloadStageTitle::regular("Medium"), {0.35, 537.6, 1536}, false, [] {}); }},
        {"progress_download_unknown",
         [&] { return new DownloadStageProgressView(DownloadStageTitle::regular("Small"), {0, 37.5, 0}, true, [] {}); }},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> view(c.make());
        dressDark(*view);
        view->resize(700, 600);
        view->show();
        // 3725 ticks are 1 h 2 min 5 s, which fills the hours, minutes and seconds of the counter.
        // They come after show(), as a hidden view would not count them.
        ticks.tick(3725);
        savePicture(*view, c.name);
    }
}

}  // namespace
}  // namespace tessaloom
