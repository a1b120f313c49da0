/*
 * Builds the gallery screen and the preview page as real Qt widgets and checks what they show and
 * which callbacks they run. Models from the fixtures supply the props and record the calls made
 * through them, so a click is judged by the names in model.calls. Tests that need real input show
 * the window and wait until it is exposed, and whatever opens or loads later is awaited by pumping
 * the event loop. The loader is handed to each screen by reference and is declared before it, so
 * it outlives the screen.
 */
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "AccessibilityIds/PluginMedia.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Code/Common/UI/WebImage.h"
#include "Modules/MediaGallery/UI/MediaGalleryComponent.h"
#include "Modules/PreviewDetails/UI/PreviewDetailsComponent.h"
#include "Modules/PreviewDetails/UI/PreviewPicture.h"
#include "PluginMediaWidgetFixtures.h"

namespace tessaloom {
namespace {

using AccessibilityIds::PluginMedia;
using mediatest::GalleryModel;
using mediatest::PreviewModel;

QString identifier(PluginMedia control) { return QString::fromStdString(AccessibilityIds::elementValue(control)); }

TEST(PluginMediaComponents, EveryIdentifierNamesOnePartOfItsScreen) {
    RemoteImageLoader loader{std::filesystem::path()};
    GalleryModel gallery;
    gallery.items = mediatest::previews(3);
    MediaGalleryComponent galleryScreen(loader);
    galleryScreen.setProps(gallery.props());
    PreviewModel page;
    page.shown = mediatest::preview(7, "Red");
    PreviewDetailsComponent previewScreen(loader);
    previewScreen.setProps(page.props());

    for (const PluginMedia control : AccessibilityIds::allCases<PluginMedia>()) {
        const QString name = identifier(control);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.startsWith(QStringLiteral("mainCatalog_")));
        // findChildren searches below a widget but not the widget itself, so each screen's own
        // name is compared separately. The sum over both screens must be 1, which fails for an
        // identifier nobody uses as well as for one used twice.
        const int found = static_cast<int>(galleryScreen.findChildren<QWidget*>(name).size() +
                                           previewScreen.findChildren<QWidget*>(name).size()) +
                          (galleryScreen.objectName() == name ? 1 : 0) + (previewScreen.objectName() == name ? 1 : 0);
        EXPECT_EQ(found, 1);
    }
}

TEST(PluginMediaComponents, TheGalleryShowsItsPropsAndClosesThroughThem) {
    RemoteImageLoader loader{std::filesystem::path()};
    GalleryModel model;
    // The identifiers run 3, 1, so a grid that sorted its items would fail the check on the first
    // one.
    model.items = {mediatest::preview(3, "C"), mediatest::preview(1, "A", false)};
    MediaGalleryComponent screen(loader);
    screen.setProps(model.props());
    EXPECT_EQ(screen.fullTitle(), QStringLiteral("Styles"));
    EXPECT_EQ(screen.title()->textFormat(), Qt::PlainText);
    EXPECT_EQ(screen.title()->font().pixelSize(), MediaGalleryComponent::titleSize);
    ASSERT_EQ(screen.grid()->items().size(), 2u);
    EXPECT_EQ(screen.grid()->items()[0].id.value, 3) << "the props' order";
    EXPECT_GE(screen.minimumWidth(), 1000);
    EXPECT_GE(screen.minimumHeight(), 700);

    // The second setProps must replace the items: the grid then holds 3, where adding to the old
    // ones would give 5. An emptied name must clear the old title too.
    model.items.push_back(mediatest::preview(9, "I"));
    model.name.clear();
    screen.setProps(model.props());
    EXPECT_EQ(screen.grid()->items().size(), 3u);
    EXPECT_TRUE(screen.fullTitle().isEmpty());

    // A name wider than the sheet is cut, never widening it; the whole name stays its tooltip.
    model.name = std::string(300, 'W');
    // The sheet is set to its smallest size before the long name arrives, so the title has to be
    // cut for that width.
    screen.resize(MediaGalleryComponent::minimumGalleryWidth, MediaGalleryComponent::minimumGalleryHeight);
    screen.setProps(model.props());
    // U+2026 is the single ellipsis character that Qt puts where it cuts a text.
    EXPECT_TRUE(screen.title()->text().endsWith(QChar(0x2026)));
    EXPECT_LE(screen.title()->fontMetrics().horizontalAdvance(screen.title()->text()), MediaGalleryComponent::minimumGalleryWidth - 100);
    EXPECT_EQ(screen.title()->toolTip().size(), 300);

    // The props were set three times by now, yet one click must record one "dismiss".
    QTest::mouseClick(screen.findChild<QAbstractButton*>(identifier(PluginMedia::mediaGalleryClose)), Qt::LeftButton);
    EXPECT_EQ(model.calls, (std::vector<std::string>{"dismiss"}));
}

TEST(PluginMediaComponents, AClickedPreviewOpensItsRouteInAWindowModalSheet) {
    RemoteImageLoader loader{std::filesystem::path()};
    GalleryModel model;
    model.items = mediatest::previews(4, 20);
    MediaGalleryComponent screen(loader);
    screen.resize(1000, 700);
    screen.setProps(model.props());
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    std::vector<QWidget*> cards;
    for (QWidget* card : screen.grid()->findChildren<QWidget*>(QStringLiteral("mainCatalog_mediaItemRow"))) {
        // Rows that are not visible cannot be clicked, so they are left out; two visible ones are
        // needed for the loop below.
        if (card->isVisible()) cards.push_back(card);
    }
    ASSERT_GE(cards.size(), 2u);
    // Opening one, closing it and opening another.
    for (QWidget* card : {cards[0], cards[1]}) {
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        // The sheet may appear only after further events have run, so the test pumps until it is
        // there and visible.
        ASSERT_TRUE(mediatest::pumpUntil([&] { return screen.previewSheet() != nullptr && screen.previewSheet()->isVisible(); }));
        QDialog* sheet = screen.previewSheet();
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        auto* routed = sheet->findChild<QLabel*>(QStringLiteral("routedPreview"));
        ASSERT_NE(routed, nullptr);
        ASSERT_TRUE(screen.previewDetails().has_value());
        // The expected text is taken from the screen's own selection, so the test need not know
        // which card holds which preview.
        EXPECT_EQ(routed->text(), QStringLiteral("preview %1").arg(screen.previewDetails()->id.value));
        sheet->reject();
        // Waits until the selection is cleared. Otherwise the next round could find the old sheet
        // and take it for the new one.
        ASSERT_TRUE(mediatest::pumpUntil([&] { return !screen.previewDetails().has_value(); }));
        EXPECT_EQ(screen.grid()->items().size(), 4u) << "the loaded items stay";
    }
    // One "loadMore" from the grid is accepted. A "dismiss" is not, since closing the sheet must
    // leave the gallery open.
    EXPECT_TRUE(model.calls.empty() || model.calls == std::vector<std::string>{"loadMore"}) << "closing the sheet runs nothing";
}

TEST(PluginMediaComponents, ThePreviewPageShowsThePictureOnlyWhenItHasAnAddress) {
    RemoteImageLoader loader{std::filesystem::path()};
    struct Case {
        const char* name;
        std::optional<PluginPreview> shown;
        bool picture;
    };
    PluginPreview unbuildable = mediatest::preview(5, "Broken");
    // The image is still present and only its path is gone, so this case tells a check for an
    // address from a check for an image.
    unbuildable.image->mediaUrlPath.clear();
    const std::vector<Case> cases{
        {"a preview with a picture", mediatest::preview(4, "Red"), true},
        {"a preview without a picture", mediatest::preview(4, "Plain", false), false},
        {"an address that cannot be built", unbuildable, false},
        {"no stored preview", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewModel model;
        model.shown = c.shown;
        PreviewDetailsComponent screen(loader);
        screen.setProps(model.props());
        EXPECT_EQ(screen.picture() != nullptr, c.picture);
        // The close button must exist in each case, even with no stored preview, so the page can
        // always be left.
        EXPECT_NE(screen.findChild<QAbstractButton*>(identifier(PluginMedia::previewDetailsClose)), nullptr);
        if (c.picture) {
            EXPECT_EQ(PreviewDetailsComponent::pictureAddress(*c.shown)->toString().toStdString(),
                      c.shown->image->originalImageURL())
                << "the unscaled address";
        }
    }
}

TEST(PluginMediaComponents, EscAndTheCloseButtonBothDismiss) {
    RemoteImageLoader loader{std::filesystem::path()};
    PreviewModel model;
    model.shown = mediatest::preview(4, "Red");
    PreviewDetailsComponent screen(loader);
    screen.setProps(model.props());
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    QTest::keyClick(&screen, Qt::Key_Escape);
    QTest::mouseClick(screen.findChild<QAbstractButton*>(identifier(PluginMedia::previewDetailsClose)), Qt::LeftButton);
    // Escape runs the dismiss callback and leaves the widget open, so the button can still be
    // clicked afterwards and adds the second entry.
    EXPECT_EQ(model.calls, (std::vector<std::string>{"dismiss", "dismiss"}));
}

TEST(PluginMediaComponents, APictureKeepsItsSizeAndATallOneIsCutAt700) {
    // Declared before the loader and the screens, so it is destroyed after them and can answer for
    // as long as they may ask.
    mediatest::PictureServer server;
    RemoteImageLoader loader{std::filesystem::path()};
    struct Case {
        const char* name;
        QSize picture;
        QSize frame;
    };
    // The tall picture keeps its width of 400 while its frame stops at 700; scaling it down to fit
    // would have made it 280 wide. A height of exactly 700 is the largest that is not cut.
    const std::vector<Case> cases{
        {"a wide picture", {900, 300}, {900, 300}},
        {"a tall picture", {400, 1000}, {400, PreviewPicture::maximumHeight}},
        {"exactly 700 high", {300, 700}, {300, 700}},
    };
    std::int64_t next = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreviewModel model;
        // The identifiers 60, 61 and 62 keep the cases apart, since all three share one loader.
        model.shown = server.serving(next++, c.picture.width(), c.picture.height());
        PreviewDetailsComponent screen(loader);
        screen.setProps(model.props());
        screen.show();
        ASSERT_NE(screen.picture(), nullptr);
        // The picture's size stays empty until the picture has arrived, so a size that is not
        // empty marks the end of loading.
        ASSERT_TRUE(mediatest::pumpUntil([&] { return !screen.picture()->pictureSize().isEmpty(); }));
        EXPECT_EQ(screen.picture()->pictureSize(), c.picture);
        // The inner image keeps the full 400 by 1000 while the widget around it is 400 by 700, so
        // the lower part is cut off rather than squeezed in.
        EXPECT_EQ(screen.picture()->image()->size(), c.picture) << "drawn at its own size, never scaled down";
        EXPECT_EQ(screen.picture()->size(), c.frame);
    }
}

}  // namespace
}  // namespace tessaloom
