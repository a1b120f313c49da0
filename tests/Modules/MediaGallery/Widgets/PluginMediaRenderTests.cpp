/*
 * Renders the gallery and the preview page in chosen states to PNG files for a person to look at.
 * Each entry of a table fills a model that needs no store; its props go to a new component, which
 * is shown, given time to settle and then captured. The checks prove that a picture was made and
 * saved, not that it looks right.
 */
#include <functional>
#include <string>
#include <vector>

#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Modules/MediaGallery/UI/MediaGalleryComponent.h"
#include "Modules/PreviewDetails/UI/PreviewDetailsComponent.h"
#include "Modules/PreviewDetails/UI/PreviewPicture.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "PluginMediaWidgetFixtures.h"
#include "tests/support/app/ScreenPicture.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using mediatest::GalleryModel;
using mediatest::PreviewModel;

// An alert lives in its own message box, which is handed over beside the screen; without an alert
// presenter null goes in its place.
QImage galleryPicture(MediaGalleryComponent& screen) {
    return testsupport::screenPicture(screen, screen.alertPresenter() ? screen.alertPresenter()->messageBox() : nullptr);
}

// Lets the spinner and the cards' fade-ins move on.
void settle(unaflow::QtMainExecutor* main) { ASSERT_TRUE(testsupport::settleForPicture(main)); }

// Renders the gallery in each state a person should look at, to media-gallery-<state>.png in the
// test's build folder.
TEST(PluginMediaRender, TheGalleryInEveryStateToAPicture) {
    // 300 wide letters without a space offer no word boundary to break at, which strains both the
    // title and a card's name.
    const std::string longText(300, 'W');
    struct Shot {
        const char* name;
        std::function<void(GalleryModel&)> arrange;
    };
    const std::vector<Shot> shots{
        {"empty", [](GalleryModel& m) { m.name = "Empty section"; }},
        {"loading-first-page", [](GalleryModel&) {}},
        {"filled",
         [](GalleryModel& m) {
             m.items = mediatest::previews(9);
             // previews() counts from 1, so index 2 holds preview 3. It is replaced under the same
             // identifier by one without a picture.
             m.items[2] = mediatest::preview(3, "No picture", false);
         }},
        {"failure-alert",
         [](GalleryModel& m) {
             m.items = mediatest::previews(4);
             m.alert = MediaGalleryComponent::AlertStatus::error(std::string("The server is not available right now."));
         }},
        {"long-names",
         [&](GalleryModel& m) {
             m.name = longText;
             m.items = {mediatest::preview(1, longText), mediatest::preview(2, "Short")};
         }},
    };
    registerFonts();
    applyDarkAppearance();
    RemoteImageLoader loader{std::filesystem::path()};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // The props carry callbacks that point back into this model, so it is declared before the
        // screen and outlives it.
        GalleryModel model;
        shot.arrange(model);
        MediaGalleryComponent screen(loader);
        screen.resize(MediaGalleryComponent::minimumGalleryWidth, MediaGalleryComponent::minimumGalleryHeight);
        screen.setProps(model.props());
        screen.show();
        settle(model.main.get());
        const QImage image = galleryPicture(screen);
        EXPECT_FALSE(image.isNull());
        // TESSALOOM_BINARY_DIR has to be a string literal, because it is joined to the file name
        // at compile time.
        const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/media-gallery-%1.png").arg(QString::fromLatin1(shot.name));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}

// Renders the preview page, to preview-details-<state>.png: loading, a wide picture, a tall one cut at
// 700, and an identifier without a stored preview.
TEST(PluginMediaRender, ThePreviewPageInEveryStateToAPicture) {
    // Its constructor also points the clients at the loopback backend, so it has to exist before a
    // screen asks for a picture.
    mediatest::PictureServer server;
    struct Shot {
        const char* name;
        std::function<std::optional<PluginPreview>(mediatest::PictureServer&)> shown;
        // False where no picture will come, as with the stalled and the missing one; waiting there
        // would only end at pumpUntil's limit.
        bool waitForPicture;
    };
    const std::vector<Shot> shots{
        {"loading", [](mediatest::PictureServer& s) { return std::optional(s.stalling(80)); }, false},
        {"wide", [](mediatest::PictureServer& s) { return std::optional(s.serving(81, 1100, 420)); }, true},
        {"tall", [](mediatest::PictureServer& s) { return std::optional(s.serving(82, 520, 1000)); }, true},
        {"without-entry", [](mediatest::PictureServer&) { return std::optional<PluginPreview>(); }, false},
    };
    registerFonts();
    applyDarkAppearance();
    RemoteImageLoader loader{std::filesystem::path()};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        PreviewModel model;
        // The backend's answer is set up here, before the screen is shown and can ask for it.
        model.shown = shot.shown(server);
        PreviewDetailsComponent screen(loader);
        screen.setProps(model.props());
        screen.show();
        if (shot.waitForPicture) {
            ASSERT_TRUE(mediatest::pumpUntil([&] { return !screen.picture()->pictureSize().isEmpty(); }));
        }
        QTest::qWait(200);  // the spinner moves, the layout settles
        // The picture may have changed the size the page wants, so the window is fitted again
        // before it is captured.
        screen.adjustSize();
        const QImage image = screen.grab().toImage();
        EXPECT_FALSE(image.isNull());
        const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/preview-details-%1.png").arg(QString::fromLatin1(shot.name));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
    // The "loading" shot left its request held at the backend; this lets it end before the server
    // is destroyed.
    server.backend.releaseStalls();
}

}  // namespace
}  // namespace tessaloom
