// The plugin cards: the component alone with fixture props (what each control reports, the sign-in
// sheet, the captions entry, the preview's size), the containers against a store, and PNGs of every
// state under <build>/tests/Code/Common/CustomViewsRowWidgets/cards/.
#include <gtest/gtest.h>

#include <fstream>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "AccessibilityIds/PluginRow.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/CustomViews/Row/UI/PluginLargeRowComponent.h"
#include "Code/Common/CustomViews/Row/UI/PluginLargeRowContainer.h"
#include "Code/Common/CustomViews/Row/UI/PluginMediumRowComponent.h"
#include "Code/Common/CustomViews/Row/UI/PluginMediumRowContainer.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Code/Common/UI/StyledButton.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "tests/Code/Common/CustomViewsRowWidgets/CardFixtures.h"
#include "tests/support/app/AccountScreenChecks.h"

namespace tessaloom {
namespace {

using AccessibilityIds::PluginRow;
using cardtest::plugin;

QString idOf(PluginRow part) { return QString::fromStdString(AccessibilityIds::elementValue(part)); }

template <class W>
W* part(QWidget& card, PluginRow which) {
    return card.findChild<W*>(idOf(which));
}

void click(QWidget* widget, QPoint at = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    QApplication::processEvents();
}

PluginRowProps props(Plugin shown, std::vector<PluginActions>* reported, bool signedIn = true) {
    PluginRowProps made;
    made.plugin = std::move(shown);
    made.action = [reported](const PluginActions& action) { reported->push_back(action); };
    made.isUserLoggedIn = signedIn;
    made.router = [](PluginRowRouting::Route, QWidget* parent) { return new QLabel(QStringLiteral("sign in"), parent); };
    return made;
}

class PluginCardComponentTest : public cardtest::StoreTest {};

TEST_F(PluginCardComponentTest, EachPartReportsItsOwnAction) {
    std::vector<PluginActions> reported;
    PluginMediumRowComponent card;
    card.setProps(props(plugin(1, "Glitch", "Text", {PluginType::title, PluginType::transition}), &reported));
    card.resize(600, 200);
    card.show();

    const auto chips = card.findChildren<StyledButton*>(idOf(PluginRow::pluginTypeChip));
    ASSERT_EQ(chips.size(), 2);
    click(chips[1]);
    click(part<InstallButton>(card, PluginRow::pluginInstallButton)->button());
    click(&card, QPoint(card.width() - 20, 20));  // the card's own background
    click(part<QLabel>(card, PluginRow::pluginName));
    EXPECT_EQ(reported, (std::vector<PluginActions>{PluginActions::pluginType(PluginType::transition),
                                                    PluginActions::install(), PluginActions::openDetails(),
                                                    PluginActions::openDetails()}));
    EXPECT_FALSE(card.isSignInPresented());
}

TEST_F(PluginCardComponentTest, SignedOutTheInstallControlOpensTheSignInSheetAndReportsNothing) {
    std::vector<PluginActions> reported;
    for (const bool large : {false, true}) {
        std::unique_ptr<PluginRowView> card;
        if (large) card = std::make_unique<PluginLargeRowComponent>();
        else card = std::make_unique<PluginMediumRowComponent>();
        card->setProps(props(plugin(1), &reported, false));
        card->resize(900, card->metrics().height);
        card->show();
        click(part<InstallButton>(*card, PluginRow::pluginInstallButton)->button());
        EXPECT_TRUE(card->isSignInPresented());
        ASSERT_NE(card->signInSheet(), nullptr);
        EXPECT_EQ(card->signInSheet()->objectName(), idOf(PluginRow::pluginSignInSheet));
        EXPECT_TRUE(card->signInSheet()->isVisible());
        EXPECT_NE(card->signInSheet()->findChild<QLabel*>(), nullptr) << "the router's sign-in view";
        card->signInSheet()->close();
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(PluginCardComponentTest, TheCaptionsEntryOffersFinalCutProInsteadOfInstalling) {
    std::vector<PluginActions> reported;
    PluginMediumRowComponent card;
    auto captions = props(plugin(cardtest::captionsId), &reported);
    captions.isCaptionsEntry = true;
    card.setProps(captions);
    card.resize(600, 200);
    card.show();
    EXPECT_FALSE(part<InstallButton>(card, PluginRow::pluginInstallButton)->isVisible());
    auto* open = part<StyledButton>(card, PluginRow::pluginOpenFCPButton);
    ASSERT_TRUE(open->isVisible());
    EXPECT_EQ(open->text(), QStringLiteral("Open Final Cut Pro"));
    EXPECT_GE(open->width(), 150);
    EXPECT_GE(open->width(), open->sizeHint().width()) << "the label is never cut";
    click(open);
    EXPECT_EQ(reported, std::vector<PluginActions>{PluginActions::openFCP()});
}

TEST_F(PluginCardComponentTest, APluginWithoutTypesShowsTheLabelAndNoChips) {
    std::vector<PluginActions> reported;
    PluginMediumRowComponent card;
    card.setProps(props(plugin(1, "Plain", "No kind", {}), &reported));
    card.resize(600, 200);
    card.show();
    auto* label = part<QLabel>(card, PluginRow::pluginCategoryLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Category:"));
    EXPECT_TRUE(card.findChildren<StyledButton*>(idOf(PluginRow::pluginTypeChip)).isEmpty());
}

TEST_F(PluginCardComponentTest, PreviewSizeFollowsTheCardsWidth) {
    const struct {
        bool large;
        int width;
        QSize preview;
    } cases[] = {
        {false, 400, {172, 172}}, {false, 500, {185, 172}}, {false, 800, {222, 172}}, {true, 1000, {540, 256}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<PluginRowView> card;
        if (c.large) card = std::make_unique<PluginLargeRowComponent>();
        else card = std::make_unique<PluginMediumRowComponent>();
        std::vector<PluginActions> reported;
        card->setProps(props(plugin(1), &reported));
        card->resize(c.width, card->metrics().height);
        card->show();
        EXPECT_EQ(part<QWidget>(*card, PluginRow::pluginPreview)->size(), c.preview) << c.width;
    }
}

TEST_F(PluginCardComponentTest, APictureWhoseAddressCannotBeBuiltKeepsThePlaceholder) {
    std::vector<PluginActions> reported;
    PluginMediumRowComponent card;
    Plugin broken = plugin(1);
    broken.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{1}, "not an address",
                                            basekit::S3MediaResource::Configs{"bucket", "https://cdn.example.com/"});
    card.setProps(props(broken, &reported));
    EXPECT_FALSE(card.imageURL().has_value());
    Plugin good = plugin(2);
    good.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{2}, "https://bucket.example.com/a/b.png",
                                          basekit::S3MediaResource::Configs{"bucket", "https://cdn.example.com/"});
    card.setProps(props(good, &reported));
    EXPECT_TRUE(card.imageURL().has_value());
}

TEST_F(PluginCardComponentTest, LeavingTheCardClosesTheVideoPopover) {
    std::vector<PluginActions> reported;
    PluginMediumRowComponent card;
    card.setProps(props(plugin(1), &reported));
    card.resize(600, 200);
    card.show();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.isHovering());
    card.setShowVideoPopover(true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    EXPECT_FALSE(card.isHovering());
    EXPECT_FALSE(card.showsVideoPopover());
}

class PluginCardContainerTest : public cardtest::StoreTest {};

TEST_F(PluginCardContainerTest, SignedOutTheContainersInstallDispatchesNothing) {
    std::vector<PluginActions> passed;
    PluginMediumRowContainer card(test_->store(), plugin(1), [&](const PluginActions& a) { passed.push_back(a); });
    card.resize(600, 200);
    card.show();
    test_->runUntilIdle();
    test_->clearReducedActions();
    click(part<InstallButton>(card, PluginRow::pluginInstallButton)->button());
    test_->runUntilIdle();
    EXPECT_TRUE(card.component()->isSignInPresented());
    EXPECT_TRUE(test_->reducedActions().empty());
    EXPECT_TRUE(passed.empty());
    card.component()->signInSheet()->close();
}

TEST_F(PluginCardContainerTest, TheCaptionsEntrysButtonRaisesTheNotFoundAlert) {
    PluginLargeRowContainer card(test_->store(), plugin(cardtest::captionsId), nullptr);
    card.resize(1000, 286);
    card.show();
    EXPECT_FALSE(part<InstallButton>(card, PluginRow::pluginInstallButton)->isVisible());
    click(part<StyledButton>(card, PluginRow::pluginOpenFCPButton));
    test_->runUntilIdle();
    EXPECT_EQ(testsupport::alertMessage(test_->state()->rootForm.alert), "Final Cut Pro was not found on this computer.");
}

TEST_F(PluginCardContainerTest, TheLargeCardFollowsSignInAndTheMediumCardReadsItAtItsNextMapping) {
    PluginLargeRowContainer large(test_->store(), plugin(1), nullptr);
    PluginMediumRowContainer medium(test_->store(), plugin(1), nullptr);
    large.show();
    medium.show();
    signIn();
    test_->runUntilIdle();
    EXPECT_TRUE(large.component()->props().isUserLoggedIn);
    EXPECT_FALSE(medium.component()->props().isUserLoggedIn);
    test_->dispatch(Actions::UpdatePluginDownloading{Plugin::Id{1}, 0.4});
    test_->runUntilIdle();
    EXPECT_TRUE(medium.component()->props().isUserLoggedIn);
    EXPECT_EQ(medium.component()->props().installProgress, 0.4);
}

TEST_F(PluginCardContainerTest, RendersEveryStateToPNG) {
    const std::string longText(300, 'W');
    const std::string longWords = [] {
        std::string text;
        while (text.size() < 300) text += "Smooth animated lower thirds ";
        return text.substr(0, 300);
    }();
    const std::filesystem::path file = FilesManager::templatesRoot() / "Titles.localized" / "Installed.moti";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "template";
    Plugin installed = plugin(3, "Installed Pack", "Everything is on disk already.", {PluginType::effect});
    installed.fileURLs = {file};
    test_->dispatch(unaflow::Actions::DidUpdateItem<Plugin>(installed));
    test_->dispatch(Actions::UpdatePluginDownloading{Plugin::Id{2}, 0.6});
    signIn();
    unaflow::XCTestStore<AppState> signedOut{AppState(cardtest::inMemoryServices())};

    const struct {
        const char* name;
        Plugin shown;
        bool signedIn;
    } states[] = {
        {"not_installed", plugin(1, "Glitch Titles", "Twelve animated titles with a digital glitch.",
                                 {PluginType::title, PluginType::transition}), true},
        {"downloading", plugin(2, "Neon Effects", "Glowing outlines for any clip.", {PluginType::effect}), true},
        {"installed", installed, true},
        {"signed_out", plugin(4, "Swipe Transitions", "Directional swipes.", {PluginType::transition}), false},
        {"captions", plugin(cardtest::captionsId, "Captions", "Generate captions for Final Cut Pro.", {}), true},
        {"long_texts", plugin(5, longText, longWords, {PluginType::title, PluginType::effect, PluginType::transition}), true},
    };
    for (const bool large : {false, true}) {
        QWidget board;
        cardtest::paintDark(board);
        auto* column = new QVBoxLayout(&board);
        column->setSpacing(12);
        for (const auto& state : states) {
            const auto& store = state.signedIn ? test_->store() : signedOut.store();
            QWidget* card = large ? static_cast<QWidget*>(new PluginLargeRowContainer(store, state.shown, nullptr, &board))
                                  : static_cast<QWidget*>(new PluginMediumRowContainer(store, state.shown, nullptr, &board));
            card->setFixedWidth(large ? 1000 : 620);
            column->addWidget(card);
            card->show();
            test_->runUntilIdle();
        }
        board.show();
        board.adjustSize();
        QApplication::processEvents();
        const QImage image = board.grab().toImage();
        ASSERT_TRUE(image.save(pngFolder() + (large ? QStringLiteral("/large_cards.png") : QStringLiteral("/medium_cards.png"))));
    }
}

}  // namespace
}  // namespace tessaloom
