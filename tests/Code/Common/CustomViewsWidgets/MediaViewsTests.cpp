// The media cards, their grid and the plugin page's media section: the placeholder without a picture,
// one-line names, the picture asked for at 240 × 170 whatever the card's width, clicks and the
// load-more signal, "show more" only when the section holds more than it carries, and a section grid
// inside a scrolling page that builds only the cards the page shows. PNGs under
// <build>/tests/Code/Common/CustomViewsWidgets/plugin/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/S3MediaResource.h"
#include "Code/Common/CustomViews/UI/MediaItemRow.h"
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"
#include "Code/Common/CustomViews/UI/MediaSectionView.h"
#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/RemoteImageLoader.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImage.h"
#include "Code/Common/UI/WebImageLoaders.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

// Must stay wider than the widest card it is tried on, 300 pixels, because the row test expects it
// to be shortened.
const std::string longName =
    "A very long media item name that goes on and on well past the width of any card in the grid";

// Leaving out the image gives an empty optional, which means an item without a picture.
PluginPreview mediaItem(std::int64_t id, std::string name, std::optional<basekit::S3MediaResource> image = {}) {
    PluginPreview item;
    item.id.value = id;
    item.name = std::move(name);
    item.image = std::move(image);
    return item;
}

// Ids start at 1, so the item at index i has id i + 1. The click checks rely on this to turn a
// cell's index into the expected id.
std::vector<PluginPreview> mediaItems(int count) {
    std::vector<PluginPreview> items;
    for (int i = 0; i < count; ++i) items.push_back(mediaItem(i + 1, "Item " + std::to_string(i + 1)));
    return items;
}

// A picture the delivery host cannot serve from here (no backend): the card keeps its placeholder.
basekit::S3MediaResource unreachableImage(std::int64_t id) {
    // The address is well formed, so the row does get a URL, but names under .invalid are reserved
    // and never resolve, so nothing can load.
    return basekit::S3MediaResource(basekit::S3MediaResource::Id{id}, "https://media.invalid/plugins/cover.png",
                                    basekit::S3MediaResource::Configs{"bucket", "https://cdn.invalid/"});
}

TEST(MediaItemRowTest, PlaceholderOneLineNameAndAFixedRequestSize) {
    // The views borrow this loader, so it is declared before them and destroyed after them. The
    // other tests keep the same order.
    RemoteImageLoader loader{std::filesystem::path()};
    const QImage placeholder = AssetCatalog::pixmap("placeholder").toImage();
    // A missing catalogue entry would give a null image, so the art is checked before any card
    // that depends on it.
    ASSERT_FALSE(placeholder.isNull());
    const struct {
        PluginPreview item;
        int width;
        bool hasAddress;
    } cases[] = {
        {mediaItem(1, "Short"), 240, false},
        {mediaItem(2, longName), 200, false},
        {mediaItem(3, longName, unreachableImage(3)), 300, true},
        // A picture whose delivery address cannot be built: no address, the placeholder.
        {mediaItem(4, "", basekit::S3MediaResource(basekit::S3MediaResource::Id{4}, "",
                                                   basekit::S3MediaResource::Configs{"bucket", "https://x/"})),
         250, false},
    };
    for (const auto& c : cases) {
        MediaItemRow row(nullptr, loader);
        // The height of 400 is deliberately not the card's: the row must hold on to cardHeight
        // whatever it is given.
        row.resize(c.width, 400);
        row.setItem(c.item);
        row.show();
        EXPECT_EQ(row.height(), MediaItemRow::cardHeight) << c.item.name;
        EXPECT_EQ(row.imageURL().has_value(), c.hasAddress) << c.item.name;
        if (c.item.image && c.hasAddress) {
            // The requested size stays 240 by 170 even on this 300 wide card, so resizing a card
            // does not change the address of its picture.
            EXPECT_EQ(row.imageURL(), scaledImageURL(*c.item.image, QSizeF(240, 170))) << "never the card's width";
        }
        // The picture area does follow the card's width, unlike the request; its height is
        // constant.
        EXPECT_EQ(row.image()->geometry().size(), QSize(c.width, MediaItemRow::imageHeight));
        EXPECT_TRUE(row.image()->image().isNull()) << "nothing loaded: the placeholder shows";
        const QString shown = row.shownName();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
        EXPECT_LE(row.nameLabel()->fontMetrics().horizontalAdvance(shown), c.width);
        EXPECT_EQ(row.nameLabel()->height(), row.nameLabel()->fontMetrics().height()) << "one line";
        if (c.item.name == longName) {
            // U+2026 is the ellipsis character, the sign that the name was shortened. Names that
            // fit, the empty one included, must come through unchanged.
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, QString::fromStdString(c.item.name));
        }
    }
}

TEST(MediaItemRowTest, ThePictureIsRoundedAndShowsThePlaceholderArt) {
    RemoteImageLoader loader{std::filesystem::path()};
    MediaItemRow row(nullptr, loader);
    row.resize(240, MediaItemRow::cardHeight);
    row.setItem(mediaItem(1, "Item"));
    row.show();
    const QImage picture = row.image()->grab().toImage();
    // The picture's rectangle in the card's coordinates, needed because the pixels below are read
    // from a grab of the whole card. This matches pixel for pixel at a device pixel ratio of 1.
    const QRect frame(row.image()->mapTo(&row, QPoint(0, 0)), row.image()->size());
    const QImage card = row.grab().toImage();
    // The corner lies outside the rounded outline (the card's own background shows), the middle
    // inside it (the placeholder's dark card).
    EXPECT_NE(card.pixelColor(frame.topLeft() + QPoint(1, 1)), card.pixelColor(frame.center()));
    // The mask is in the picture's own coordinates: (1, 1) is cut away by the rounding, while (20,
    // 20) is already well inside the outline.
    EXPECT_FALSE(row.image()->mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(row.image()->mask().contains(QPoint(20, 20)));
    EXPECT_FALSE(picture.isNull());
}

TEST(MediaItemsGridTest, ClicksReportTheItemAndTheLastCardAsksForMore) {
    RemoteImageLoader loader{std::filesystem::path()};
    const struct {
        int count;
        int loadMoreOnShow;
    } cases[] = {{0, 0}, {1, 1}, {3, 1}, {40, 0}};
    // With 1 or 3 items the last card is in view at once, so showing the grid asks for more. With
    // 40 items in 4 columns there are 10 rows, far more than 700 pixels hold, so nothing is asked
    // until scrolling. An empty grid has no last card and never asks.
    for (const auto& c : cases) {
        std::vector<std::int64_t> clicked;
        int loadMore = 0;
        MediaItemsGrid grid(
            mediaItems(c.count), MediaItemsGrid::standardColumns(),
            [&](const PluginPreview& item) { clicked.push_back(item.id.value); }, [&] { ++loadMore; }, nullptr, loader);
        grid.resize(1000, 700);
        grid.show();
        // Read directly after show(), so the signal has to come during it and not from a later
        // event.
        EXPECT_EQ(loadMore, c.loadMoreOnShow) << c.count;
        if (c.count == 0) {
            EXPECT_EQ(grid.liveCellCount(), 0);
            continue;
        }
        // The column count follows from the grid's width, so even a single item is laid out in a
        // grid of 4.
        EXPECT_EQ(grid.columns(), 4);
        const auto live = grid.liveCells();
        ASSERT_FALSE(live.empty());
        const auto& [index, card] = live.back();
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, 30));
        // The index counts from 0 and the ids from 1, hence the + 1.
        EXPECT_EQ(clicked, std::vector<std::int64_t>{index + 1}) << c.count;
        if (c.count == 40) {
            // The end of the list comes into view: more are asked for, once per arrival.
            grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
            EXPECT_EQ(loadMore, 1);
            grid.setItems(mediaItems(80));  // the next page arrived; the old last card is no longer last
            // The view is still where card 40 was the last one. With 80 items it no longer is, so
            // merely replacing the list must not ask again.
            EXPECT_EQ(loadMore, 1);
            grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
            EXPECT_EQ(loadMore, 2);
            const auto cards = grid.liveCells();
            // The cells come back as plain widgets; in this grid they are MediaItemRow objects,
            // which makes the cast valid.
            EXPECT_EQ(static_cast<MediaItemRow*>(cards.back().second)->item()->id.value, 80)
                << "a recycled card shows its new item";
            // Sixteen is four rows of 4 cards, and rows of 230 put a little over three in a height
            // of 700. The limit is twice that and applies to the highest count reached, including
            // during the jumps to the end.
            EXPECT_LE(grid.largestLiveCellCount(), 2 * 16) << "about one screen of cards, not the whole list";
        }
    }
}

TEST(MediaSectionViewTest, ShowMoreOnlyWhenTheSectionHoldsMoreThanItCarries) {
    RemoteImageLoader loader{std::filesystem::path()};
    const struct {
        int carried;
        int itemsCount;
        // The button needs strictly more items than the section carries: 9 of 9 gives none, and
        // neither does a total of 3 that is lower than the 5 carried.
        bool showMore;
    } cases[] = {{4, 9, true}, {9, 9, false}, {0, 0, false}, {5, 3, false}};
    for (const auto& c : cases) {
        PluginPreviewSection section;
        // The markup is there on purpose: the name must be shown literally, which the plain text
        // format checked below ensures.
        section.name = "<b>Section</b>";
        section.itemsCount = c.itemsCount;
        section.pluginPreviews = mediaItems(c.carried);
        int showMore = 0;
        std::vector<std::int64_t> clicked;
        MediaSectionView view(
            section, [&](const PluginPreview& item) { clicked.push_back(item.id.value); }, [&] { ++showMore; },
            nullptr, loader);
        view.resize(1000, 600);
        view.show();
        QApplication::processEvents();
        EXPECT_EQ(view.nameLabel()->textFormat(), Qt::PlainText);
        ASSERT_EQ(view.showMoreButton() != nullptr, c.showMore) << c.carried << " of " << c.itemsCount;
        if (view.showMoreButton()) {
            QTest::mouseClick(view.showMoreButton(), Qt::LeftButton, {}, view.showMoreButton()->rect().center());
            EXPECT_EQ(showMore, 1);
        }
        // The grid leaves scrolling to the page around it, so a section never has a scroll bar of
        // its own.
        EXPECT_FALSE(view.grid()->scrollsItself());
        if (c.carried > 0) {
            EXPECT_EQ(view.grid()->liveCellCount(), c.carried) << "the whole section shows: every card is built";
            QTest::mouseClick(view.grid()->liveCells().front().second, Qt::LeftButton, {}, QPoint(20, 20));
            EXPECT_EQ(clicked, std::vector<std::int64_t>{1});
        }
    }
}

TEST(MediaSectionViewTest, InsideAScrollingPageOnlyTheShownCardsAreBuilt) {
    RemoteImageLoader loader{std::filesystem::path()};
    PluginPreviewSection section;
    section.name = "Many";
    section.itemsCount = 200;
    section.pluginPreviews = mediaItems(200);
    QScrollArea page;
    // Lets the content take the page's width, so the grid gets the room for its 4 columns.
    page.setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* view = new MediaSectionView(section, [](const PluginPreview&) {}, [] {}, content, loader);
    column->addWidget(view);
    // The stretch takes up any spare height, so the section is not pulled taller than its cards.
    column->addStretch(1);
    page.setWidget(content);
    page.resize(1000, 600);
    page.show();
    QApplication::processEvents();
    MediaItemsGrid* grid = view->grid();
    // 200 cards in 4 columns: 50 rows of 230 make the section far taller than the page.
    EXPECT_GT(grid->height(), 50 * 210);
    // The lower limit matters as much as the upper one: a grid that built no cards at all would
    // otherwise pass.
    EXPECT_GT(grid->liveCellCount(), 0);
    // A page height of 600 holds under three rows of 230, so even with partly visible rows four
    // rows of 4 are enough.
    EXPECT_LE(grid->liveCellCount(), 16) << "only what the page shows";
    page.verticalScrollBar()->setValue(page.verticalScrollBar()->maximum());
    QApplication::processEvents();
    const auto live = grid->liveCells();
    ASSERT_FALSE(live.empty());
    // Indexes start at 0, so 199 is the last of the 200 cards.
    EXPECT_EQ(live.back().first, 199) << "scrolling the page brings the section's last cards";
    EXPECT_LE(grid->largestLiveCellCount(), 2 * 16);
}

// Delivery addresses on the loopback backend, so some cards load their picture.
TEST(MediaViewsPictureTest, RendersASectionWithPicturesLoadingAndLoaded) {
    testsupport::TestBackend backend;
    // Has to be set before the first download, or the backend's certificate would not be accepted.
    // The setting outlives this test's objects, so the last line resets it.
    api::setTrustedCertificateAuthorityFile(backend.certificateAuthorityFile());
    RemoteImageLoader loader{std::filesystem::path()};
    const basekit::S3MediaResource::Configs configs{backend.bucketName(), "https://" + backend.cdnHost() + "/"};
    PluginPreviewSection section;
    section.name = "Lower thirds";
    section.itemsCount = 9;
    section.pluginPreviews = {
        mediaItem(1, "Loaded picture",
                  basekit::S3MediaResource({1}, "https://tessaloom-test-media.s3.amazonaws.com/plugins/1/cover.png",
                                           configs)),
        mediaItem(2, "No picture"),
        mediaItem(3, longName),
        mediaItem(4, "Loaded too",
                  basekit::S3MediaResource({2}, "https://tessaloom-test-media.s3.amazonaws.com/plugins/2/cover.png",
                                           configs)),
    };
    QWidget board;
    board.setAutoFillBackground(true);
    QPalette palette = board.palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    board.setPalette(palette);
    auto* column = new QVBoxLayout(&board);
    column->setContentsMargins(24, 24, 24, 24);
    auto* view = new MediaSectionView(section, [](const PluginPreview&) {}, [] {}, &board, loader);
    column->addWidget(view);
    board.resize(1000, 320);
    board.show();
    QApplication::processEvents();
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();  // drawn as first seen, unfocused
    const auto cards = view->grid()->liveCells();
    // The casts below take the first and last cells as items 1 and 4, the two with a picture,
    // which holds only if exactly four cards exist.
    ASSERT_EQ(cards.size(), 4u);
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/plugin");
    // Saving does not create the folder. mkpath also makes missing parents and succeeds when the
    // folder is already there.
    QDir().mkpath(folder);
    // Taken before waiting for the downloads, so that it can show the cards while their pictures
    // are still on the way.
    ASSERT_TRUE(board.grab().toImage().save(folder + QStringLiteral("/media_section_loading.png")));
    auto* first = static_cast<MediaItemRow*>(cards.front().second);
    auto* fourth = static_cast<MediaItemRow*>(cards.back().second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->image()->isLoading() && !fourth->image()->isLoading(); },
                                20000));  // a safety net, not a measurement
    // Loading also ends when a download fails, so the finished wait alone does not prove that a
    // picture arrived.
    EXPECT_FALSE(first->image()->image().isNull());
    // Runs the event loop a little longer, so repaints that follow the loading are done before the
    // second picture is taken.
    QTest::qWait(100);
    ASSERT_TRUE(board.grab().toImage().save(folder + QStringLiteral("/media_section_loaded.png")));
    api::setTrustedCertificateAuthorityFile(std::nullopt);
}

}  // namespace
}  // namespace tessaloom
