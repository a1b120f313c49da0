// The library's card and banner alone: what each part reports, the preview's size, the captions
// entry, bad server text, the pointer leaving, and PNGs under <build>/tests/Modules/UserLibrary/Widgets/library/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include "AccessibilityIds/UserLibrary.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/LibraryInfoBanner.h"
#include "Code/Common/CustomViews/UI/PluginLibraryRow.h"
#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"  // completes the view's player pointers
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImage.h"
#include "LibraryFixtures.h"

namespace tessaloom {
namespace {

using AccessibilityIds::UserLibrary;
using librarytest::click;
using librarytest::idOf;
using librarytest::part;
using librarytest::plugin;

// `reported` must outlive the card, as the action closure keeps the bare pointer and appends to it
// on each report.
PluginLibraryRow::Props rowProps(Plugin shown, std::vector<PluginActions>* reported) {
    PluginLibraryRow::Props made;
    made.plugin = std::move(shown);
    made.action = [reported](const PluginActions& action) { reported->push_back(action); };
    return made;
}

// Holds the captions entry and the list of reported actions for one test. Cards are locals of the
// test body, so they go before the list their closures point to.
class PluginLibraryRowTest : public ::testing::Test {
protected:
    // A card `width` wide, shown.
    std::unique_ptr<PluginLibraryRow> shownRow(PluginLibraryRow::Props props, int width = 600) {
        auto row = std::make_unique<PluginLibraryRow>();
        row->setProps(props);
        row->resize(width, 200);
        row->show();
        return row;
    }

    librarytest::CaptionsEntry captions_;
    std::vector<PluginActions> reported_;
};

TEST_F(PluginLibraryRowTest, ThePreviewTakesFourTenthsOfTheCellWithinItsBounds) {
    // Four tenths of 450 is 180, of 500 is 200 and of 555 is 222; 900 would give 360 but is held
    // at 222, so 555 is where the upper bound is reached. The height stays 172 throughout.
    const struct {
        int cell;
        QSize preview;
    } cases[] = {{450, {180, 172}}, {500, {200, 172}}, {555, {222, 172}}, {900, {222, 172}}};
    for (const auto& c : cases) {
        auto row = shownRow(rowProps(plugin(1), &reported_), c.cell);
        EXPECT_EQ(row->previewSize(), c.preview) << c.cell;
        ASSERT_NE(part<VideoPreviewImageView>(*row, UserLibrary::pluginPreview), nullptr);
        // The size the card works out and the one its preview really has are compared separately,
        // so a size that is computed but not applied fails here.
        EXPECT_EQ(part<VideoPreviewImageView>(*row, UserLibrary::pluginPreview)->size(), c.preview) << c.cell;
    }
}

TEST_F(PluginLibraryRowTest, EachButtonSendsOnlyItsOwnActionAndTheCardItselfOpensThePlugin) {
    auto row = shownRow(rowProps(plugin(1, "Glitch", "Text", {PluginType::title, PluginType::transition}), &reported_));
    // Type buttons share one identifier, so they are fetched as a list; index 1 is the second type
    // given, the transition.
    const auto types = row->findChildren<StyledButton*>(idOf(UserLibrary::pluginTypeButton));
    ASSERT_EQ(types.size(), 2);
    click(types[1]);
    click(part<InstallButton>(*row, UserLibrary::pluginInstallButton)->button());
    click(part<StyledButton>(*row, UserLibrary::pluginDeleteButton));
    click(row.get(), QPoint(row->width() - 20, 12));  // the card's own background
    click(part<QLabel>(*row, UserLibrary::pluginName));
    // The whole list is compared in order: an action sent twice, or an extra `openDetails` from a
    // button's click reaching the card, would make it longer than these five.
    EXPECT_EQ(reported_, (std::vector<PluginActions>{PluginActions::pluginType(PluginType::transition), PluginActions::install(),
                                                     PluginActions::deletePlugin(), PluginActions::openDetails(),
                                                     PluginActions::openDetails()}));
}

TEST_F(PluginLibraryRowTest, TheCaptionsPluginOffersFinalCutProWhateverItsInstallState) {
    for (const bool installed : {false, true}) {
        // The fixture's list outlives the round, so without this the second round would find the
        // first one's action too.
        reported_.clear();
        auto props = rowProps(plugin(librarytest::captionsId), &reported_);
        props.isInstalled = installed;
        auto row = shownRow(props);
        // The install button still exists here, only hidden, so it is checked by visibility and
        // not by a null lookup.
        EXPECT_FALSE(part<InstallButton>(*row, UserLibrary::pluginInstallButton)->isVisible());
        auto* open = part<StyledButton>(*row, UserLibrary::pluginOpenFCPButton);
        ASSERT_TRUE(open->isVisible());
        EXPECT_EQ(open->text(), QStringLiteral("Open Loomcut"));
        EXPECT_GE(open->width(), 150);
        click(open);
        EXPECT_EQ(reported_, std::vector<PluginActions>{PluginActions::openFCP()});
    }
}

TEST_F(PluginLibraryRowTest, AnInstalledPluginShowsUninstallAndItsToggleStillSendsInstall) {
    auto props = rowProps(plugin(1), &reported_);
    props.isInstalled = true;
    auto row = shownRow(props);
    // Kept across the second `setProps` below, which relies on the card updating this button and
    // not making a new one.
    auto* install = part<InstallButton>(*row, UserLibrary::pluginInstallButton);
    EXPECT_EQ(install->state().kind, InstallButtonKind::uninstall);
    click(install->button());
    EXPECT_EQ(reported_, std::vector<PluginActions>{PluginActions::install()});

    props.isInstalled = false;
    props.installProgress = 0.4;
    // The card is not shown again and no events are processed before the check, so `setProps`
    // itself has to switch the state.
    row->setProps(props);
    EXPECT_EQ(install->state().kind, InstallButtonKind::progress) << "new inputs switch the button at once";
}

// Server text that does not fit, or is missing, or looks like markup: the card keeps its shape.
TEST_F(PluginLibraryRowTest, BadServerTextKeepsTheCardsShape) {
    const std::string longName(300, 'W');
    std::string longDescription;
    // Fourteen characters sixty times make 840, far more than two lines of the card can hold.
    for (int i = 0; i < 60; ++i) longDescription += "endless words ";
    auto row = shownRow(rowProps(plugin(1, longName, longDescription, {}), &reported_));

    auto* name = part<QLabel>(*row, UserLibrary::pluginName);
    EXPECT_EQ(name->height(), name->fontMetrics().height()) << "one line";
    EXPECT_FALSE(name->text().contains(QLatin1Char('\n')));
    // U+2026 is the ellipsis: the text is shortened in the label itself, so its width can be
    // measured afterwards to prove that it fits and is not just clipped.
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());

    auto* description = part<QLabel>(*row, UserLibrary::pluginShortDescription);
    EXPECT_EQ(description->height(), 48);
    EXPECT_LE(description->text().count(QLatin1Char('\n')), 1) << "two lines at most";
    EXPECT_TRUE(description->text().endsWith(QChar(0x2026)));

    EXPECT_EQ(part<QLabel>(*row, UserLibrary::pluginCategoryLabel)->text(), QStringLiteral("Category:"));
    EXPECT_TRUE(row->findChildren<StyledButton*>(idOf(UserLibrary::pluginTypeButton)).isEmpty()) << "no types, no buttons";
    EXPECT_FALSE(row->imageURL().has_value()) << "no image: the preview shows its placeholder";
    ASSERT_NE(row->preview(), nullptr);
    EXPECT_NE(row->preview()->picture(), nullptr);

    // These texts are short enough to stay whole, so equality proves the tags come through as
    // typed. A `QLabel` left on its automatic format could read them as rich text, which is why
    // the format is checked as well.
    row->setProps(rowProps(plugin(2, "<b>B</b> & <i>c</i>", "<script>x</script>"), &reported_));
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), QStringLiteral("<b>B</b> & <i>c</i>"));
    EXPECT_EQ(description->text(), QStringLiteral("<script>x</script>"));
}

TEST_F(PluginLibraryRowTest, MovingThePointerOffTheCardClosesTheVideoPopover) {
    Plugin withVideo = plugin(1);
    withVideo.descriptionVideoURL = "https://vid.example/abc";
    auto row = shownRow(rowProps(withVideo, &reported_));
    // The enter event is sent by hand, since the test does not move a real pointer and the card
    // has to count as hovered first.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), row->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(row.get(), &enter);
    EXPECT_TRUE(row->isHovering());
    QTest::mouseClick(row->preview()->picture(), Qt::LeftButton, {}, row->preview()->picture()->rect().center());
    QApplication::processEvents();
    ASSERT_TRUE(row->showsVideoPopover());
    ASSERT_NE(row->preview()->popover(), nullptr);
    EXPECT_TRUE(reported_.empty()) << "the picture's click opens the video, not the plugin";

    // The pop-over holds the pointer; the card follows its moves.
    QWidget* receiver = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : row.get();
    // For a card 600 wide this is x 640 at half its height, past the right edge. It goes through
    // global coordinates because the receiver may be the pop-up, whose own origin differs.
    const QPointF outside = row->mapToGlobal(QPointF(row->width() + 40, row->height() / 2));
    QMouseEvent move(QEvent::MouseMove, receiver->mapFromGlobal(outside), outside, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    QApplication::processEvents();
    EXPECT_FALSE(row->showsVideoPopover());
    EXPECT_EQ(row->preview()->popover(), nullptr);

    // A plain leave closes a flag the preview has not acted on yet, too; and another plugin starts afresh.
    QApplication::sendEvent(row.get(), &enter);
    row->setShowVideoPopover(true);
    // The identifier changes from 1 to 2, so the card is now for another plugin and neither flag
    // may carry over to it.
    row->setProps(rowProps(plugin(2), &reported_));
    EXPECT_FALSE(row->isHovering());
    EXPECT_FALSE(row->showsVideoPopover());
}

TEST_F(PluginLibraryRowTest, RendersTheCardInEveryStateAndTheBannerToPNG) {
    struct Shot {
        const char* name;
        Plugin shown;
        bool installed = false;
        // Empty means no download is running, which differs from a download at 0.
        std::optional<double> progress;
        int width = 600;
    };
    const std::string longName(300, 'W');
    std::string longDescription;
    for (int i = 0; i < 40; ++i) longDescription += "A description far longer than two lines. ";
    const Shot shots[] = {
        {"row-install", plugin(1, "Glitch Titles", "Twelve animated titles with a digital glitch.",
                               {PluginType::title, PluginType::effect}),
         false, std::nullopt, 600},
        {"row-downloading", plugin(2, "Film Burn", "Light leaks and burns between clips.", {PluginType::transition}), false, 0.4,
         600},
        {"row-installed", plugin(3, "Soft Zoom", "A gentle zoom for any clip.", {PluginType::effect}), true, std::nullopt, 600},
        {"row-captions", plugin(librarytest::captionsId, "Captions", "Transcribe and style captions in Final Cut Pro.", {}), false,
         std::nullopt, 600},
        {"row-long-texts", plugin(4, longName, longDescription, {PluginType::title}), false, std::nullopt, 450},
    };
    // Each card is 200 high plus a gap of 20, hence steps of 220. Five shots make 20 + 1100 + 120
    // = 1240, and the last 120 take the banner, whose width of 720 leaves 20 on either side of
    // 760.
    QImage sheet(760, 20 + 220 * static_cast<int>(std::size(shots)) + 120, QImage::Format_ARGB32);
    sheet.fill(qColor("tlBackground"));
    QPainter painter(&sheet);
    int y = 20;
    for (const Shot& shot : shots) {
        auto props = rowProps(shot.shown, &reported_);
        props.isInstalled = shot.installed;
        props.installProgress = shot.progress;
        auto row = shownRow(props, shot.width);
        const QImage image = row->grab().toImage();
        EXPECT_TRUE(image.save(librarytest::pngPath(shot.name))) << shot.name;
        painter.drawImage(20, y, image);
        y += 220;
    }
    LibraryInfoBanner banner;
    banner.resize(720, banner.sizeHint().height());
    banner.show();
    // Pending layout work is done before the picture is taken.
    QApplication::processEvents();
    const QImage bannerImage = banner.grab().toImage();
    EXPECT_TRUE(bannerImage.save(librarytest::pngPath("banner")));
    painter.drawImage(20, y, bannerImage);
    // Ends painting so that the sheet is complete when it is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(librarytest::pngPath("rows")));
    EXPECT_EQ(banner.label()->text().toStdString(), "Your Tessaloom library: install a template here and use it in Final Cut Pro.");
}

}  // namespace
}  // namespace tessaloom
