// Every identifier of the plugin widgets names a widget a test (or UI automation) can find, and each
// names the widget it says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/PluginWidgets.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/MediaItemRow.h"
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"
#include "Code/Common/CustomViews/UI/MediaSectionView.h"
#include "Code/Common/CustomViews/UI/TextDetailsView.h"
#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImage.h"

namespace tessaloom {
namespace {

using AccessibilityIds::PluginWidgets;

// Puts an install button, a media section, a text details view, two video players and a video
// preview on one board, then checks the table that pairs identifiers with widgets. Each widget
// comes from its view's own accessor, while the helper finds it independently by object name; both
// must give the same pointer. The helper returns null when no descendant has the name. The board
// must be shown, its events processed and the preview clicked before the table is filled, because
// some entries depend on that state.
QWidget* found(QWidget& root, PluginWidgets id) {
    return root.findChild<QWidget*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
}

TEST(PluginWidgetIdentifiersTest, EveryIdentifierNamesItsWidget) {
    RemoteImageLoader loader{std::filesystem::path()};
    const VideoHosts hosts{"embed.example.org", "videos.example", "vid.example"};
    // Outlives the board: the preview reads it through its binding when the board hides it on the way out.
    bool popover = false;
    // Locals die in reverse order, so the board and the views parented to it go before the loader,
    // the hosts and the flag declared above.
    QWidget board;
    auto* column = new QVBoxLayout(&board);

    auto* install = new InstallButton(InstallButton::Inputs{}, [] {}, &board);
    column->addWidget(install);

    PluginPreviewSection section;
    section.name = "Section";
    // The count says three while one preview is supplied; the table below expects a show-more
    // button from this section.
    section.itemsCount = 3;
    PluginPreview item;
    item.id.value = 1;
    item.name = "Item";
    section.pluginPreviews = {item};
    auto* media = new MediaSectionView(section, [](const PluginPreview&) {}, [] {}, &board, loader);
    column->addWidget(media);

    auto* details = new TextDetailsView(QStringLiteral("Text"), [] {}, &board);
    column->addWidget(details);

    // The text cannot be read as a video link, which gives the player its error heading for the
    // table.
    auto* unusable = new YouTubePlayerView("not a link", false, false, hosts, nullptr, &board);
    column->addWidget(unusable);
    // An embedded player that gives up at once leaves the poster with its failure line.
    YouTubePlayerView::installEngine([](YouTubePlayerView::EngineRequest request, QWidget* parent) {
        auto* page = new QWidget(parent);
        // Queued, so the give-up call waits for processEvents below and does not re-enter the
        // player while it is being built. The callback is copied because the request ends with
        // this lambda, and using the page as context drops the call if the page is deleted first.
        QMetaObject::invokeMethod(page, [gaveUp = request.gaveUp] { gaveUp(); }, Qt::QueuedConnection);
        return page;
    });
    auto* failed = new YouTubePlayerView("https://vid.example/abc", false, false, hosts, nullptr, &board);
    // The engine is set for the class, not for one player, so the stub is cleared before the
    // preview is built and does not reach later tests.
    YouTubePlayerView::installEngine({});
    column->addWidget(failed);

    VideoPreviewImageView::Inputs inputs;
    inputs.videoURL = "https://vid.example/abc";
    // The click at (100, 50) below lands in the centre of this 200 by 100 frame.
    inputs.frameWidth = 200;
    inputs.frameHeight = 100;
    inputs.usePopoverVideo = true;
    auto* preview = new VideoPreviewImageView(
        inputs, {}, unaflow::Binding<bool>([&] { return popover; }, [&](const bool& value) { popover = value; }),
        unaflow::Binding<bool>::constant(false), hosts, nullptr, &board, loader);
    column->addWidget(preview);

    board.show();
    // Delivers the queued give-up call, so the failed player has changed to its failure state
    // before its accessors are read.
    QApplication::processEvents();
    QTest::mouseClick(preview->picture(), Qt::LeftButton, {}, QPoint(100, 50));  // opens the pop-over
    ASSERT_NE(preview->popover(), nullptr);

    // The grid's pairs hold the index and then the cell. The cast is unchecked and relies on this
    // grid making MediaItemRow cells.
    auto* row = static_cast<MediaItemRow*>(media->grid()->liveCells().at(0).second);
    const struct {
        PluginWidgets id;
        QWidget* widget;
    } expected[] = {
        {PluginWidgets::installButton, install->button()},
        {PluginWidgets::installProgressBar, install->bar()},
        {PluginWidgets::mediaItemRow, row},
        {PluginWidgets::mediaItemImage, row->image()},
        {PluginWidgets::mediaItemName, row->nameLabel()},
        {PluginWidgets::mediaItemsGrid, media->grid()},
        {PluginWidgets::mediaSectionName, media->nameLabel()},
        {PluginWidgets::mediaSectionShowMore, media->showMoreButton()},
        {PluginWidgets::videoPlayer, unusable},
        {PluginWidgets::videoErrorHeading, unusable->errorHeading()},
        {PluginWidgets::videoOpenInBrowser, failed->openButton()},
        {PluginWidgets::videoFailureText, failed->failureText()},
        {PluginWidgets::videoPreviewPicture, preview->picture()},
        {PluginWidgets::videoPlayBadge, preview->playBadge()},
        {PluginWidgets::videoPopover, preview->popover()},
        {PluginWidgets::textDetailsText, details->textLabel()},
        {PluginWidgets::textDetailsClose, details->closeButton()},
    };
    // A new identifier fails here until it gets a row in the table.
    ASSERT_EQ(std::size(expected), AccessibilityIds::allCases<PluginWidgets>().size()) << "every case is checked";
    for (const auto& e : expected) {
        const std::string name = AccessibilityIds::elementValue(e.id);
        ASSERT_NE(e.widget, nullptr) << name;
        // The lookup returns a single match, so the videoPlayer row lists the player that was
        // added to the board first.
        EXPECT_EQ(found(board, e.id), e.widget) << name;
        EXPECT_EQ(e.widget->accessibleName().toStdString(), name);
    }
    // The loop takes both sides from elementValue and would still pass if the strings changed;
    // this literal pins one of them.
    EXPECT_EQ(AccessibilityIds::elementValue(PluginWidgets::installButton), "mainCatalog_installButton");
}

}  // namespace
}  // namespace tessaloom
