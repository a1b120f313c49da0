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
#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/CustomViews/Row/UI/PluginLargeRowComponent.h"
#include "Code/Common/CustomViews/Row/UI/PluginLargeRowContainer.h"
#include "Code/Common/CustomViews/Row/UI/PluginMediumRowComponent.h"
#include "Code/Common/CustomViews/Row/UI/PluginMediumRowContainer.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/VideoPreviewImageView.h"
#include "Code/Common/CustomViews/UI/YouTubePlayerView.h"  // completes the view's player pointers
#include "Code/Common/Installation/FilesManager.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/WebImage.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "tests/Code/Common/CustomViewsRowWidgets/CardFixtures.h"
#include "tests/support/app/AccountScreenChecks.h"

namespace tessaloom {
namespace {

using AccessibilityIds::PluginRow;
using cardtest::plugin;

// Object names in Qt are QStrings, so the identifier is converted once here, and lookups and name
// comparisons share one spelling.
QString idOf(PluginRow part) { return QString::fromStdString(AccessibilityIds::elementValue(part)); }

// Finds a part of the card by its object name at any depth. The result is null when no descendant
// has both that name and type W, so check it before use wherever the part may be absent. For a
// name shared by several widgets, such as the type chips, use findChildren instead.
template <class W>
W* part(QWidget& card, PluginRow which) {
    return card.findChild<W*>(idOf(which));
}

// Presses the middle of the widget unless a point is given. QPoint::isNull is true when both
// coordinates are 0, so asking for the exact top-left corner (0, 0) also lands in the middle.
// Events are processed afterwards, so what the click queued has run before the caller checks
// anything.
void click(QWidget* widget, QPoint at = {}) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    QApplication::processEvents();
}

constexpr const char* cardVideo = "https://vid.example/abc";

// The plugin is taken by value, so the caller's copy keeps its own link. Passing an empty string
// builds a plugin that counts as having no video.
Plugin withVideo(Plugin shown, std::string video = cardVideo) {
    shown.descriptionVideoURL = std::move(video);
    return shown;
}

std::unique_ptr<PluginRowView> makeCard(bool large) {
    if (large) return std::make_unique<PluginLargeRowComponent>();
    return std::make_unique<PluginMediumRowComponent>();
}

// Sends the enter event straight to the card, so the test does not depend on where the real mouse
// pointer is. sendEvent returns after the card has handled it, but the badge's opacity may still
// be changing then, so callers wait for it.
void hover(QWidget& card) {
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), card.mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(&card, &enter);
}

// A pointer move as the application sees it while the pop-over holds the pointer.
void movePointer(QWidget& card, QPoint onCard) {
    // While a pop-up is open, Qt hands mouse moves to it and not to the widget under the pointer.
    // The event therefore goes to the pop-up if there is one, and to the card otherwise.
    QWidget* receiver = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &card;
    // The point is given in the card's coordinates and may lie outside it. Going through global
    // coordinates keeps the same spot on screen whichever widget receives the event.
    const QPointF global = card.mapToGlobal(QPointF(onCard));
    QMouseEvent move(QEvent::MouseMove, receiver->mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    QApplication::processEvents();
}

// Builds props whose action callback appends to the caller's vector. Only the pointer is captured,
// so the vector must still exist whenever the card reports something.
PluginRowProps props(Plugin shown, std::vector<PluginActions>* reported, bool signedIn = true) {
    PluginRowProps made;
    made.plugin = std::move(shown);
    made.action = [reported](const PluginActions& action) { reported->push_back(action); };
    made.isUserLoggedIn = signedIn;
    // Stands in for the real routing: it ignores the route and returns a label owned by the parent
    // it is given. The sign-in test looks for this label inside the sheet.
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

    // The chips share one object name, so they are fetched as a list. Two types must give two
    // chips, and the second one has to report transition, the second type passed in.
    const auto chips = card.findChildren<StyledButton*>(idOf(PluginRow::pluginTypeChip));
    ASSERT_EQ(chips.size(), 2);
    click(chips[1]);
    click(part<InstallButton>(card, PluginRow::pluginInstallButton)->button());
    // At a width of 600 this is the point (580, 20), close to the top right corner.
    click(&card, QPoint(card.width() - 20, 20));  // the card's own background
    // The name is a child widget, yet pressing it must count as pressing the card, which is why
    // openDetails is expected twice.
    click(part<QLabel>(card, PluginRow::pluginName));
    // Comparing the whole vector also catches a wrong order, a doubled report or an extra one,
    // such as a chip press that opens the details as well.
    EXPECT_EQ(reported, (std::vector<PluginActions>{PluginActions::pluginType(PluginType::transition),
                                                    PluginActions::install(), PluginActions::openDetails(),
                                                    PluginActions::openDetails()}));
    EXPECT_FALSE(card.isSignInPresented());
}

TEST_F(PluginCardComponentTest, SignedOutTheInstallControlOpensTheSignInSheetAndReportsNothing) {
    // One vector serves both card sizes and is checked after the loop, so a report from either
    // size fails the test.
    std::vector<PluginActions> reported;
    for (const bool large : {false, true}) {
        std::unique_ptr<PluginRowView> card;
        if (large) card = std::make_unique<PluginLargeRowComponent>();
        else card = std::make_unique<PluginMediumRowComponent>();
        card->setProps(props(plugin(1), &reported, false));
        // The height comes from the card's own metrics, so the same code fits the large and the
        // medium layout.
        card->resize(900, card->metrics().height);
        card->show();
        click(part<InstallButton>(*card, PluginRow::pluginInstallButton)->button());
        EXPECT_TRUE(card->isSignInPresented());
        // An assertion, because the following lines dereference the sheet.
        ASSERT_NE(card->signInSheet(), nullptr);
        EXPECT_EQ(card->signInSheet()->objectName(), idOf(PluginRow::pluginSignInSheet));
        EXPECT_TRUE(card->signInSheet()->isVisible());
        EXPECT_NE(card->signInSheet()->findChild<QLabel*>(), nullptr) << "the router's sign-in view";
        // The sheet is closed before its card is destroyed at the end of the pass, so it is no
        // longer open when the next size is shown.
        card->signInSheet()->close();
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(PluginCardComponentTest, TheCaptionsEntryOffersFinalCutProInsteadOfInstalling) {
    std::vector<PluginActions> reported;
    PluginMediumRowComponent card;
    auto captions = props(plugin(cardtest::captionsId), &reported);
    // The bare component is told through its props that this is the captions entry. The container
    // test further down passes just the plugin and expects the same button.
    captions.isCaptionsEntry = true;
    card.setProps(captions);
    card.resize(600, 200);
    card.show();
    // The install control still exists for this entry but is hidden, so the lookup succeeds and
    // visibility is what has to be checked.
    EXPECT_FALSE(part<InstallButton>(card, PluginRow::pluginInstallButton)->isVisible());
    auto* open = part<StyledButton>(card, PluginRow::pluginOpenFCPButton);
    ASSERT_TRUE(open->isVisible());
    EXPECT_EQ(open->text(), QStringLiteral("Open Loomcut"));
    // Two lower limits apply: 150 as a fixed minimum, and the button's own size hint, so that a
    // longer label would widen the button.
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
    // The category label is expected even with an empty type list; the chips are what disappear.
    auto* label = part<QLabel>(card, PluginRow::pluginCategoryLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Category:"));
    EXPECT_TRUE(card.findChildren<StyledButton*>(idOf(PluginRow::pluginTypeChip)).isEmpty());
}

// The medium preview keeps a height of 172 while its width changes, though not as a fixed share of
// the card: 172 of 400 is 43%, 185 of 500 is 37% and 222 of 800 is under 28%. A wide card
// therefore gives most of the extra room to the rest of its content.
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
        // The size is read right after show() without running the event loop, so the layout must
        // be settled by then. The card width in the message tells which case failed.
        EXPECT_EQ(part<QWidget>(*card, PluginRow::pluginPreview)->size(), c.preview) << c.width;
    }
}

TEST_F(PluginCardComponentTest, APictureWhoseAddressCannotBeBuiltKeepsThePlaceholder) {
    std::vector<PluginActions> reported;
    PluginMediumRowComponent card;
    Plugin broken = plugin(1);
    // The bucket and host are usable here and only the picture's link is not, so the missing
    // address must come from the link.
    broken.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{1}, "not an address",
                                            basekit::S3MediaResource::Configs{"bucket", "https://cdn.example.com/"});
    card.setProps(props(broken, &reported));
    EXPECT_FALSE(card.imageURL().has_value());
    Plugin good = plugin(2);
    good.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{2}, "https://bucket.example.com/a/b.png",
                                          basekit::S3MediaResource::Configs{"bucket", "https://cdn.example.com/"});
    // The same card receives the second plugin, so this also shows that setProps replaces the
    // earlier result. Just the computed address is checked; no picture has to load.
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
    // The card must be hovered first, or the later check that the leave ended the hover would
    // prove nothing.
    QApplication::sendEvent(&card, &enter);
    EXPECT_TRUE(card.isHovering());
    // The flag is set directly instead of through a click on the preview, which keeps this test to
    // how the card reacts to a leave event.
    card.setShowVideoPopover(true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&card, &leave);
    EXPECT_FALSE(card.isHovering());
    EXPECT_FALSE(card.showsVideoPopover());
}

// The preview's video: a card with one shows the play badge while hovered and its picture opens the
// pop-over instead of the plugin; a card without one (no link or an empty one) is a plain picture that
// opens the plugin like the rest of the card.
TEST_F(PluginCardComponentTest, ThePreviewPlaysTheVideoOnlyWhenThePluginHasOne) {
    const struct {
        bool large;
        std::string video;
        bool hasVideo;
    } cases[] = {
        {false, cardVideo, true},
        {true, cardVideo, true},
        {false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.large ? "large" : "medium") << " video '" << c.video << "'");
        std::vector<PluginActions> reported;
        auto card = makeCard(c.large);
        card->setProps(props(withVideo(plugin(1), c.video), &reported));
        card->resize(c.large ? 1000 : 600, card->metrics().height);
        card->show();
        VideoPreviewImageView* preview = card->preview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->size(), card->previewSize());
        ASSERT_NE(preview->picture(), nullptr) << "the picture, over the placeholder until it loads";

        const QString badgeId = QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::PluginWidgets::videoPlayBadge));
        QWidget* badge = card->findChild<QWidget*>(badgeId);
        // The badge must be absent, not merely hidden, when there is no video, so a null result is
        // the expected one in the last case.
        EXPECT_EQ(badge != nullptr, c.hasVideo);
        if (badge) {
            hover(*card);
            // The opacity need not reach 1.0 at once, so the event loop runs until it does, for at
            // most five seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return preview->badgeOpacity() == 1.0; }, 5000)) << "the badge shows on hover";
        }

        QTest::mouseClick(preview->picture(), Qt::LeftButton, {}, preview->picture()->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(card->showsVideoPopover(), c.hasVideo);
        EXPECT_EQ(preview->popover() != nullptr, c.hasVideo);
        // The same click has two outcomes: with a video it opens the pop-over and reports nothing,
        // and without one it reports openDetails just as a press on the card does.
        EXPECT_EQ(reported, c.hasVideo ? std::vector<PluginActions>{} : std::vector<PluginActions>{PluginActions::openDetails()});
        if (preview->popover()) {
            // The click goes to the picture itself although the pop-over is open, and it must
            // toggle the pop-over shut instead of opening another.
            QTest::mouseClick(preview->picture(), Qt::LeftButton, {}, preview->picture()->rect().center());
            QApplication::processEvents();
            EXPECT_FALSE(card->showsVideoPopover()) << "a second click closes it";
        }
    }
}

// Opening the pop-over hands it the pointer, which sends the card a leave on the spot: the pop-over must
// stay open until the pointer really moves off the card, and then close.
TEST_F(PluginCardComponentTest, ThePopoverStaysWhileThePointerIsOnTheCardAndClosesWhenItLeaves) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "medium");
        std::vector<PluginActions> reported;
        auto card = makeCard(large);
        card->setProps(props(withVideo(plugin(1)), &reported));
        card->resize(large ? 1000 : 600, card->metrics().height);
        card->show();
        hover(*card);
        QTest::mouseClick(card->preview()->picture(), Qt::LeftButton, {}, card->preview()->picture()->rect().center());
        QApplication::processEvents();
        ASSERT_NE(card->preview()->popover(), nullptr);

        // This leave plays the part of the one caused by the pop-over taking the pointer. It is
        // followed by a move to a point 5 pixels inside the bottom right corner, (595, height - 5)
        // on the medium card, so the pointer still counts as being on the card.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card.get(), &leave);
        movePointer(*card, QPoint(card->width() - 5, card->height() - 5));
        EXPECT_NE(card->preview()->popover(), nullptr) << "the pointer is still on the card";
        EXPECT_TRUE(card->showsVideoPopover());

        // Now the pointer is 40 pixels past the right edge, x = 640 on the medium card. Both the
        // pop-over pointer and the flag must be cleared, since the card and its preview each
        // expose this state.
        movePointer(*card, QPoint(card->width() + 40, card->height() / 2));
        EXPECT_EQ(card->preview()->popover(), nullptr);
        EXPECT_FALSE(card->showsVideoPopover());
        // Neither opening the video nor moving away may count as a request to open or install the
        // plugin.
        EXPECT_TRUE(reported.empty());
    }
}

class PluginCardContainerTest : public cardtest::StoreTest {};

TEST_F(PluginCardContainerTest, SignedOutTheContainersInstallDispatchesNothing) {
    std::vector<PluginActions> passed;
    // The container takes its sign-in state from the store, and nobody signs in during this test.
    // The callback records the actions that the container passes on to its owner.
    PluginMediumRowContainer card(test_->store(), plugin(1), [&](const PluginActions& a) { passed.push_back(a); });
    card.resize(600, 200);
    card.show();
    test_->runUntilIdle();
    // Building and showing the card may dispatch actions of its own. They are allowed to finish
    // and are then dropped, so the list holds only what follows the click.
    test_->clearReducedActions();
    click(part<InstallButton>(card, PluginRow::pluginInstallButton)->button());
    test_->runUntilIdle();
    EXPECT_TRUE(card.component()->isSignInPresented());
    // The sheet's sign-in screen clears its own form as it opens; nothing else may reach the store.
    std::vector<std::string> dispatched;
    for (const std::string& description : test_->reducedDescriptions()) {
        // rfind with start position 0 can match at the very beginning only, so this is a "does not
        // start with" check. The doubled backslash in the literal stands for a single one in the
        // description.
        if (description.rfind("UpdateFormField(keyPath: \\SignInForm.", 0) != 0) dispatched.push_back(description);
    }
    EXPECT_TRUE(dispatched.empty()) << testing::PrintToString(dispatched);
    EXPECT_TRUE(passed.empty());
    card.component()->signInSheet()->close();
}

TEST_F(PluginCardContainerTest, TheCaptionsEntrysButtonRaisesTheNotFoundAlert) {
    // No callback is given, so the press has to be handled by the container and the store alone,
    // and its result is read from the state.
    PluginLargeRowContainer card(test_->store(), plugin(cardtest::captionsId), nullptr);
    card.resize(1000, 286);
    card.show();
    EXPECT_FALSE(part<InstallButton>(card, PluginRow::pluginInstallButton)->isVisible());
    click(part<StyledButton>(card, PluginRow::pluginOpenFCPButton));
    // The alert is looked up once the store is idle, because the press does not have to change the
    // state immediately.
    test_->runUntilIdle();
    EXPECT_EQ(testsupport::alertMessage(test_->state()->rootForm.alert), "Loomcut could not be started.");
}

// A user who signs in through a card's sheet installs with the next press, from either card.
TEST_F(PluginCardContainerTest, BothCardsFollowSignIn) {
    // Both cards are created before the sign-in, so they pass only if they follow later changes of
    // the store and do not just read it once when built.
    PluginLargeRowContainer large(test_->store(), plugin(1), nullptr);
    PluginMediumRowContainer medium(test_->store(), plugin(1), nullptr);
    large.show();
    medium.show();
    signIn();
    test_->runUntilIdle();
    EXPECT_TRUE(large.component()->props().isUserLoggedIn);
    EXPECT_TRUE(medium.component()->props().isUserLoggedIn);
    // The progress is addressed by plugin id, and 1 is the id of the plugin both cards show.
    test_->dispatch(Actions::UpdatePluginDownloading{Plugin::Id{1}, 0.4});
    test_->runUntilIdle();
    EXPECT_EQ(medium.component()->props().installProgress, 0.4);
}

TEST_F(PluginCardContainerTest, RendersEveryStateToPNG) {
    // 300 letters without a space offer no word boundary to wrap at, so the title has to be
    // shortened or clipped by the card. The description below has the same length but does contain
    // spaces.
    const std::string longText(300, 'W');
    const std::string longWords = [] {
        std::string text;
        while (text.size() < 300) text += "Smooth animated lower thirds ";
        // The phrase has 29 characters, so the loop stops after 11 copies at 319 and the cut
        // brings the text to exactly 300.
        return text.substr(0, 300);
    }();
    const std::filesystem::path file = FilesManager::templatesRoot() / "Titles.localized" / "Installed.moti";
    // Opening a file for writing does not create missing folders, so they are made first.
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the plugin that lists it reaches the store.
    std::ofstream(file) << "template";
    Plugin installed = plugin(3, "Installed Pack", "Everything is on disk already.", {PluginType::effect});
    installed.fileURLs = {file};
    test_->dispatch(unaflow::Actions::DidUpdateItem<Plugin>(installed));
    // Id 2 belongs to the "downloading" state in the table below; the two must be kept in step.
    test_->dispatch(Actions::UpdatePluginDownloading{Plugin::Id{2}, 0.6});
    signIn();
    // The main store has just been signed in, so the signed-out card needs a store of its own. It
    // is declared outside the loop and so outlives the boards whose cards use it.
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
        {"video_hovered", withVideo(plugin(6, "Motion Promo", "Hover shows the play badge.", {PluginType::title})), true},
    };
    for (const bool large : {false, true}) {
        // The cards are created with the board as parent, so leaving the pass deletes them
        // together with it.
        QWidget board;
        cardtest::paintDark(board);
        auto* column = new QVBoxLayout(&board);
        column->setSpacing(12);
        PluginRowView* videoCard = nullptr;
        for (const auto& state : states) {
            const auto& store = state.signedIn ? test_->store() : signedOut.store();
            // The two containers are different classes, so what the rest of the loop needs is kept
            // as a plain widget and as the row view they both contain.
            QWidget* card = nullptr;
            PluginRowView* component = nullptr;
            if (large) {
                auto* made = new PluginLargeRowContainer(store, state.shown, nullptr, &board);
                card = made;
                component = made->component();
            } else {
                auto* made = new PluginMediumRowContainer(store, state.shown, nullptr, &board);
                card = made;
                component = made->component();
            }
            // Remembers the card to hover later. If several states had a video, the last one would
            // be taken.
            if (!state.shown.descriptionVideoURL.empty()) videoCard = component;
            card->setFixedWidth(large ? 1000 : 620);
            column->addWidget(card);
            card->show();
            test_->runUntilIdle();
        }
        board.show();
        // The board takes the height its cards ask for, and pending events are handled before the
        // hover, so the picture shows the final layout.
        board.adjustSize();
        QApplication::processEvents();
        ASSERT_NE(videoCard, nullptr);
        hover(*videoCard);
        // Grabbing earlier could catch the badge before it is fully opaque, and the PNG would
        // differ from run to run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return videoCard->preview()->badgeOpacity() == 1.0; }, 5000));
        const QImage image = board.grab().toImage();
        ASSERT_TRUE(image.save(pngFolder() + (large ? QStringLiteral("/large_cards.png") : QStringLiteral("/medium_cards.png"))));
        // The pop-over is pictured from the medium board only, so the large pass ends here.
        if (large) continue;
        QTest::mouseClick(videoCard->preview()->picture(), Qt::LeftButton, {},
                          videoCard->preview()->picture()->rect().center());
        QApplication::processEvents();
        ASSERT_NE(videoCard->preview()->popover(), nullptr);
        // The pop-over is a window of its own and does not appear in a grab of the board, so it is
        // saved separately.
        ASSERT_TRUE(videoCard->preview()->popover()->grab().toImage().save(pngFolder() + QStringLiteral("/video_popover.png")));
    }
}

}  // namespace
}  // namespace tessaloom
