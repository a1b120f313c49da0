// The plugin page on screen: its layout numbers, the compact switch, the install area, the links,
// "show more", the media sections' paging, the tutorial, the container's opening and closing, and
// pictures of every state under the build folder.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/PluginDetails.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/MediaItemsGrid.h"
#include "Code/Common/CustomViews/UI/MediaSectionView.h"
#include "Code/Common/CustomViews/UI/TextDetailsView.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/PluginDetails/PluginDetailsPage.h"
#include "Modules/PluginDetails/UI/PluginDetailsComponent.h"
#include "Modules/PluginDetails/UI/PluginDetailsContainer.h"
#include "Modules/Root/AppState.h"
#include "Platform/BundleInfo.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/PlatformPaths.h"
#include "Platform/RecordingUrlOpener.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using Id = AccessibilityIds::PluginDetails;
// SetUp stores this number in the bundle information as CAPTIONS_PLAGIN_ID, so a plugin carrying
// it gets the captions tool's install area instead of the usual button.
constexpr std::int64_t captionsPluginId = 777;

// Widgets carry their accessibility identifier as the object name, so the same text serves both
// findChild and objectName() comparisons.
QString idName(Id id) { return QString::fromStdString(AccessibilityIds::elementValue(id)); }

// Searches the whole subtree for a widget of type W with the identifier's name. The result is null
// when there is none, which the tests use to state that a part is absent. Where presence matters
// and W is a subclass, a widget of another class under the same name also counts as missing.
template <class W = QWidget>
W* part(const QWidget& root, Id id) {
    return root.findChild<W*>(idName(id));
}

// A fatal assertion in a helper leaves only the helper. When settling fails the test is marked as
// failed, but the caller still runs on from the next statement.
void settle() { ASSERT_TRUE(testsupport::settle()); }

// Fills the texts and links the page can show, so a test removes a part by clearing its field. The
// tutorial and the recommendations stay unset and are added where needed. The identifier is a
// parameter because 777 changes the install area and the store tests need distinct plugins.
Plugin fixturePlugin(std::int64_t id = 1) {
    Plugin plugin;
    plugin.id = Plugin::Id{id};
    plugin.name = "Glitch Titles";
    plugin.shortDescription = "Twenty animated titles with a digital glitch";
    // The markup is deliberate: descriptions may carry tags, so the short text has one as well.
    plugin.description = "Drop a title on the timeline and type. <b>Every</b> title follows the frame size.";
    plugin.descriptionTitle = "About the pack";
    plugin.descriptionVideoURL = "https://videos.example/watch?v=intro";
    plugin.compatible = "Final Cut Pro 10.6 and later";
    plugin.previewSectionTitle = "Media";
    plugin.userGuideURL = "https://docs.example/guide";
    return plugin;
}

// Builds the same text for the same count, so whether it is cut depends only on the page width.
// Each ninth word, starting with the first, is "Glitch": 180 words give 20 times 7 and 160 times 6
// characters, 1104 with the closing "end.".
std::string longText(int words) {
    std::string text;
    for (int i = 0; i < words; ++i) text += (i % 9 == 0 ? "Glitch " : "frame ");
    return text + "end.";
}

// Preview identifiers derive from the section's, so neighbouring sections never share one: section
// 11 holds 110, 111 and 112, section 12 holds 120, 121 and 122.
PluginPreviewSection fixtureSection(std::int64_t id) {
    PluginPreviewSection section;
    section.id = PluginPreviewSection::Id{id};
    section.name = "Section " + std::to_string(id);
    // The announced count is larger than the three previews supplied below, so the section
    // describes itself as only partly loaded.
    section.itemsCount = 8;
    for (int i = 0; i < 3; ++i) {
        PluginPreview preview;
        preview.id = PluginPreview::Id{id * 10 + i};
        preview.name = "Preview " + std::to_string(i + 1);
        section.pluginPreviews.push_back(preview);
    }
    return section;
}

// What the page's props closures were asked to do.
struct Calls {
    // The counters only grow during a test, so each expectation is about the total so far and not
    // about the last step.
    int toggleInstall = 0;
    int loadMore = 0;
    int openCaptions = 0;
    int userGuide = 0;
    int contactSupport = 0;
};

// Gives each test its own store, link recorder and section table, and builds the props a page
// needs from them. The props' closures hold a pointer to the fixture, so pages must be destroyed
// before it; the tests keep them in local variables, which end before TearDown.
class PluginDetailsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The redirection comes first, so whatever asks for the application's folders while the
        // services and the store are built already gets the temporary one.
        platform::PlatformPaths::redirectForTesting(folder_.path() / "root");
        // The embedded entries are copied and extended instead of replaced, so values that the
        // rest of the program reads from the bundle stay available.
        auto entries = platform::BundleInfo::embedded().entries();
        entries.emplace_back("CAPTIONS_PLAGIN_ID", platform::InfoValue(captionsPluginId));
        // The video hosts are made-up domains. They match the links in the fixtures, such as
        // videos.example in descriptionVideoURL, so those links count as playable videos.
        entries.emplace_back("VIDEO_EMBED_HOST", platform::InfoValue(std::string("embed.videos.example")));
        entries.emplace_back("VIDEO_LINK_DOMAIN", platform::InfoValue(std::string("videos.example")));
        entries.emplace_back("VIDEO_SHORT_LINK_DOMAIN", platform::InfoValue(std::string("vid.example")));
        platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
        // The state is created after the bundle information is set, so anything read during its
        // construction sees the test entries.
        test_ = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(roottest::FakeServices().services()));
        // The opener is kept apart from the workspace that uses it, so that a test can read which
        // links were passed on. No browser is started.
        opener_ = std::make_shared<platform::RecordingUrlOpener>();
        workspace_ = std::make_shared<platform::DesktopWorkspace>(opener_);
    }
    // The store goes first, while its folders and bundle entries are still the test's own. The
    // bundle and the paths are set through static calls, so they must be put back or the next test
    // would inherit them.
    void TearDown() override {
        test_.reset();
        platform::BundleInfo::resetMain();
        platform::PlatformPaths::resetRedirection();
    }

    // Leaving the argument out gives the standard plugin, while passing std::nullopt gives a page
    // for a plugin that is not there. Install progress, sections, recommendations and the alert
    // keep their defaults until a test sets them.
    PluginDetailsComponent::Props props(std::optional<Plugin> plugin = fixturePlugin()) {
        PluginDetailsComponent::Props made;
        made.plugin = std::move(plugin);
        // The lookup reads sections_ when it is called, so props made before addSections still
        // find the sections added later. An unknown identifier yields no value.
        made.sectionById = [this](const PluginPreviewSection::Id& id) -> std::optional<PluginPreviewSection> {
            const auto found = sections_.find(id.value);
            if (found == sections_.end()) return std::nullopt;
            return found->second;
        };
        made.loadMoreSections = [this] { ++calls_.loadMore; };
        made.toggleInstall = [this] { ++calls_.toggleInstall; };
        made.openCaptions = [this] { ++calls_.openCaptions; };
        made.userGuideButton = [this] { ++calls_.userGuide; };
        made.contactSupportButton = [this] { ++calls_.contactSupport; };
        made.isUserLoggedIn = true;
        // The store is captured by the closure itself, so section views can be made without going
        // through the fixture.
        made.makeSection = [store = test_->store()](const Section& section, SectionView::Actions actions,
                                                    const QFont& titleFont) -> QWidget* {
            return new SectionView(store, section, std::move(actions), titleFont);
        };
        made.workspace = workspace_;
        made.contactFormURL = "https://www.tessaloom.invalid/contact-form-1";
        return made;
    }
    // A section has to be entered in three places: the table behind sectionById, the ordered
    // identifiers and the values beside them. The two lists must keep the same order. Calls
    // append, so {11} followed by {12, 13} leaves 13 as the last section.
    void addSections(PluginDetailsComponent::Props& made, std::vector<std::int64_t> ids) {
        for (const auto id : ids) {
            sections_[id] = fixtureSection(id);
            made.sections.push_back(PluginPreviewSection::Id{id});
            made.sectionValues.push_back(sections_[id]);
        }
    }

    // Each call makes a new parentless window owned by the caller. Props and size are set before
    // it is shown, so the first layout already runs with the final content and width; settling
    // then lets the size reports and the layout changes they cause finish.
    std::unique_ptr<PluginDetailsComponent> show(const PluginDetailsComponent::Props& made, int width, int height = 1000) {
        auto component = std::make_unique<PluginDetailsComponent>();
        component->setProps(made);
        component->resize(width, height);
        component->show();
        settle();
        return component;
    }

    // Declared first and therefore destroyed last, so the folder outlives the other members that
    // may refer to files in it.
    testsupport::TemporaryDirectory folder_;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test_;
    std::shared_ptr<platform::RecordingUrlOpener> opener_;
    std::shared_ptr<platform::DesktopWorkspace> workspace_;
    std::map<std::int64_t, PluginPreviewSection> sections_;
    Calls calls_;
};

// The widths sit on both sides of the place where the numbers change. From 1499 to 1500 the name
// grows from 38 to 50 pixels while the video stays 410 high. At 1000 and 1500 the video takes 48
// percent of the width; at 800 that would be 384 but 400 is expected, and at 2000 it would be 960
// but 774 is expected.
TEST_F(PluginDetailsViewTest, VideoSizeAndNameFollowThePageWidth) {
    const struct {
        int width;
        QSize video;
        int nameSize;
    } cases[] = {
        {800, {400, 218}, 38}, {1000, {480, 273}, 38}, {1499, {719, 410}, 38}, {1500, {720, 410}, 50}, {2000, {774, 547}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto page = show(props(), c.width);
        EXPECT_DOUBLE_EQ(page->pageWidth(), c.width);
        // Checked as fatal because the next line dereferences the video widget.
        ASSERT_NE(part(*page, Id::descriptionVideo), nullptr);
        EXPECT_EQ(part(*page, Id::descriptionVideo)->size(), c.video);
        EXPECT_EQ(part<QLabel>(*page, Id::pluginName)->font().pixelSize(), c.nameSize);
        // The text's parent is the column beside the video, and it is the column, not the text,
        // that must match the video's height.
        EXPECT_EQ(part(*page, Id::descriptionText)->parentWidget()->height(), c.video.height()) << "the column keeps videoHeight";
    }
}

// Covers the switch in both directions on one live page. The measured width is the description
// block's and not the window's, which is why a page exactly 1200 wide is compact.
TEST_F(PluginDetailsViewTest, StartsCompactTurnsRegularFromTwelveHundredAndMovesTheControls) {
    const auto compact = show(props(), 1200);  // the description block is narrower than the page
    EXPECT_TRUE(compact->isCompact());
    const auto regular = show(props(), 1500);
    EXPECT_FALSE(regular->isCompact());

    // The column is remembered once and used after each resize, so the checks also show that the
    // same column loses the buttons and gets them back.
    QWidget* column = part(*regular, Id::descriptionText)->parentWidget();
    // The two widgets may have different parents, so both positions are mapped to the page before
    // they are compared. The area counts as below only when its top lies under the name's bottom
    // edge; sitting beside the name gives false.
    const auto installBelowName = [](const PluginDetailsComponent& page) {
        const QWidget* area = part(page, Id::installArea);
        const QWidget* name = part(page, Id::pluginName);
        return area->mapTo(&page, QPoint()).y() > name->mapTo(&page, QPoint()).y() + name->height();
    };
    EXPECT_TRUE(column->isAncestorOf(part(*regular, Id::userGuideButton)));
    EXPECT_FALSE(installBelowName(*regular));

    // The window narrows: the description block's next report is below 1200.
    regular->resize(1250, 1000);
    // The window is still wider than 1200 here, yet the block inside it is not. Settling is needed
    // because the switch follows the block's report after the layout and not the resize itself.
    settle();
    EXPECT_TRUE(regular->isCompact());
    EXPECT_FALSE(column->isAncestorOf(part(*regular, Id::userGuideButton))) << "the buttons leave the column";
    // Being outside the column is not enough: the control must have been moved to a visible place
    // and not merely taken out.
    EXPECT_TRUE(part(*regular, Id::contactSupportButton)->isVisible());
    EXPECT_TRUE(installBelowName(*regular));
    regular->resize(1500, 1000);
    settle();
    EXPECT_FALSE(regular->isCompact());
    EXPECT_TRUE(column->isAncestorOf(part(*regular, Id::userGuideButton)));

    // Exactly 1200 is in the layout rule's table; here the block's own reports would undo a forced one.
}

// The control must follow the measured text, not its length alone, so the test changes both the
// text and the width. The sheet has to show the description unshortened.
TEST_F(PluginDetailsViewTest, ShowMoreOnlyWhileTheDescriptionIsCutAndItsSheetHoldsTheWholeText) {
    auto made = props();
    auto page = show(made, 1600);
    EXPECT_FALSE(page->isShowMoreShown()) << "a short description";

    made.plugin->description = longText(700) + " <i>as typed</i>";
    // Assigning a new page destroys the previous one, so this page measures the long text from
    // scratch.
    page = show(made, 1000);
    ASSERT_TRUE(page->isShowMoreShown());
    auto* more = part<QAbstractButton>(*page, Id::showMoreButton);
    ASSERT_NE(more, nullptr);
    more->click();
    settle();
    ASSERT_NE(page->textSheet(), nullptr);
    // The sheet is searched by type, since the view with the text lies somewhere inside it.
    auto* details = page->textSheet()->findChild<TextDetailsView*>();
    ASSERT_NE(details, nullptr);
    // The comparison includes the trailing tags, so neither shortening nor stripping of markup
    // would pass.
    EXPECT_EQ(details->textLabel()->text().toStdString(), made.plugin->description);

    // The same text fits beside a wide page's video: the control follows the width.
    made.plugin->description = longText(180);
    // The text has 1104 characters, too many for the column at 1000 but not at 2400. Widening and
    // narrowing the same page shows that the measurement is repeated on every change of width, not
    // just on the first layout.
    page = show(made, 1000);
    EXPECT_TRUE(page->isShowMoreShown());
    page->resize(2400, 1000);
    settle();
    EXPECT_FALSE(page->isShowMoreShown());
    page->resize(1000, 1000);
    settle();
    EXPECT_TRUE(page->isShowMoreShown());
}

// Walks one counter through the states: signed out leaves it at 0, signed in raises it to 1, and
// the captions entry uses a counter of its own. The button is the same in both sign-in states;
// only what a click leads to differs.
TEST_F(PluginDetailsViewTest, TheInstallAreaByStateAndSignIn) {
    auto made = props();
    made.isUserLoggedIn = false;
    auto page = show(made, 1500);
    auto* install = part<InstallButton>(*page, Id::installButton);
    ASSERT_NE(install, nullptr);
    install->button()->click();
    settle();
    EXPECT_EQ(calls_.toggleInstall, 0) << "signed out the button only opens the sheet";
    ASSERT_NE(page->sheet(), nullptr);
    // Several sheets share this one accessor, so the object name tells which of them is open.
    EXPECT_EQ(page->sheet()->objectName(), idName(Id::signInSheet));
    page->sheet()->close();
    settle();

    made.isUserLoggedIn = true;
    // A new page is made so that no earlier sheet can be mistaken for one opened by this click.
    page = show(made, 1500);
    part<InstallButton>(*page, Id::installButton)->button()->click();
    settle();
    EXPECT_EQ(calls_.toggleInstall, 1);
    EXPECT_EQ(page->sheet(), nullptr);

    // The closure answers 0.4 for whatever plugin is asked about, which is enough because the page
    // shows one.
    made.installingProgress = [](const Plugin::Id&) { return std::optional<double>(0.4); };
    page->setProps(made);
    // Read right after setProps without settling, so the button's state has to follow the props at
    // once.
    EXPECT_EQ(part<InstallButton>(*page, Id::installButton)->state().kind, InstallButtonKind::progress);

    // The captions tool's entry: its text and the Final Cut Pro button, signed in or not.
    made.plugin = fixturePlugin(captionsPluginId);
    made.isUserLoggedIn = false;
    page = show(made, 1500);
    // The captions entry replaces the install button altogether instead of disabling it, and the
    // text below must take its place.
    EXPECT_EQ(part(*page, Id::installButton), nullptr);
    ASSERT_NE(part(*page, Id::captionsInstalledText), nullptr);
    part<QAbstractButton>(*page, Id::openInFCPButton)->click();
    // The user is signed out here, so the count of 1 also shows that this button does not go
    // through the sign-in sheet.
    EXPECT_EQ(calls_.openCaptions, 1);
}

// The page hands links to its workspace, and the recorder behind it lists what got through. Only
// the http and https rows may reach it; a file path, a script and an empty link must leave the
// list empty.
TEST_F(PluginDetailsViewTest, LinksOpenOnlyWebAddressesAndNeverCallTheProps) {
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://docs.example/guide", true}, {"http://docs.example/guide", true}, {"file:///etc/passwd", false},
        {"javascript:x", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        // One recorder serves all rows, so it is emptied before each or an earlier link would show
        // up in the next comparison.
        opener_->opened.clear();
        auto made = props();
        made.plugin->userGuideURL = c.link;
        const auto page = show(made, 1500);
        part<QAbstractButton>(*page, Id::userGuideButton)->click();
        // Comparing the whole list catches a link opened twice as well as a wrong or missing one.
        EXPECT_EQ(opener_->opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
    }
    opener_->opened.clear();
    // A width of 1000 makes the page compact, so this click goes to the support button in its
    // moved position.
    const auto page = show(props(), 1000);
    part<QAbstractButton>(*page, Id::contactSupportButton)->click();
    EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://www.tessaloom.invalid/contact-form-1"});
    // The sum is zero only if both counters are, since neither can go below zero.
    EXPECT_EQ(calls_.userGuide + calls_.contactSupport, 0);
}

// Paging is driven by the last section: each new last section asks once for more. The counts go 0
// without sections, 1 with section 11, still 1 after the same props again, and 2 when 13 becomes
// the last.
TEST_F(PluginDetailsViewTest, TheLastMediaSectionAsksForMoreWhenItAppears) {
    auto made = props();
    // Without the video, and with a window 2400 high, there is room for the media sections on
    // screen without scrolling.
    made.plugin->descriptionVideoURL.clear();
    auto page = show(made, 1500, 2400);
    EXPECT_EQ(calls_.loadMore, 0) << "no sections: nothing asked";
    EXPECT_NE(part(*page, Id::mediaTitle), nullptr);

    addSections(made, {11});
    page->setProps(made);
    settle();
    EXPECT_EQ(calls_.loadMore, 1) << "a single section is the last one";
    // Props are set again on every state change, so repeating them must not send another request
    // for the same section.
    page->setProps(made);
    settle();
    EXPECT_EQ(calls_.loadMore, 1) << "the same last section asks once";

    // The identifiers are appended to those already in the props, so section 11 stays and only the
    // end of the list moves.
    addSections(made, {12, 13});
    page->setProps(made);
    settle();
    // Two sections were added but only one request may follow: 12 is not the last one.
    EXPECT_EQ(calls_.loadMore, 2) << "the new last section asks again";

    // A tap on a preview opens its sheet.
    auto* section = page->findChildren<QWidget*>(idName(Id::mediaSection)).value(0);
    // value(0) gives null for an empty list, so a missing section is reported here instead of
    // reading past the end.
    ASSERT_NE(section, nullptr);
    auto* media = dynamic_cast<MediaSectionView*>(section);
    ASSERT_NE(media, nullptr);
    // Only cells that currently exist as widgets are listed, so the list must not be empty before
    // the first one is used.
    const auto live = media->grid()->liveCells();
    ASSERT_FALSE(live.empty()) << "the section's cards are on screen";
    // The point is relative to the card, a little inside its top left corner.
    QTest::mouseClick(live.front().second, Qt::LeftButton, {}, QPoint(30, 30));
    settle();
    ASSERT_NE(page->sheet(), nullptr);
    EXPECT_EQ(page->sheet()->objectName(), idName(Id::previewSheet));
}

// The parts of a tutorial stand on their own: an unusable link removes only the player. The second
// half checks that missing texts remove their widgets instead of leaving empty ones that take up
// space.
TEST_F(PluginDetailsViewTest, ATutorialWithoutAPlayableVideoShowsItsHeadingAndText) {
    auto made = props();
    // The last value is the video link, and it is no address at all, so no player can be made from
    // it.
    made.plugin->tutorial = Tutorial{1, "Getting started", "Three steps", "Open the browser, drop a title, type.", "not a link"};
    const auto page = show(made, 1500);
    EXPECT_EQ(part<QLabel>(*page, Id::tutorialTitle)->text(), "Getting started");
    EXPECT_NE(part(*page, Id::tutorialText), nullptr);
    EXPECT_EQ(part(*page, Id::tutorialVideo), nullptr);

    made.plugin->tutorial.reset();
    made.plugin->descriptionTitle.clear();
    made.plugin->compatible.clear();
    const auto bare = show(made, 1500);
    EXPECT_EQ(part(*bare, Id::tutorialTitle), nullptr);
    EXPECT_EQ(part(*bare, Id::descriptionTitle), nullptr);
    EXPECT_EQ(part(*bare, Id::compatibility), nullptr);
    // Both positions are mapped to the page. They are equal only when nothing, not even the
    // spacing for a title, stands above the text.
    EXPECT_EQ(part(*bare, Id::descriptionText)->mapTo(bare.get(), QPoint()).y(),
              part(*bare, Id::descriptionText)->parentWidget()->mapTo(bare.get(), QPoint()).y())
        << "no title: the text starts at the column's top";
}

// Here the real container reads from the store, so what it shows and what it dispatches are both
// checked. Showing it starts the load, and hiding it clears the form.
TEST_F(PluginDetailsViewTest, TheContainerOpensWithTheLoadGroupAndResetsOnClosing) {
    Plugin stored = fixturePlugin(5);
    // The plugin is put in the store beforehand, because the opening event carries its name.
    // Clearing the record afterwards leaves only actions caused by the container.
    test_->dispatch(unaflow::Actions::DidUpdateItem<Plugin>(stored));
    test_->clearReducedActions();
    {
        PluginDetailsContainer container(test_->store(), Plugin::Id{5});
        container.resize(1400, 900);
        container.show();
        settle();
        // Opening dispatches into the store, so the store has to run dry before its record is
        // read.
        test_->runUntilIdle();
        // The whole list is compared, so loading twice on opening would fail.
        EXPECT_EQ(test_->reduced<Actions::LoadPluginDetails>(), std::vector<Actions::LoadPluginDetails>{{Plugin::Id{5}}});
        EXPECT_EQ(test_->reduced<Actions::ApluginDetailsOpened>(),
                  (std::vector<Actions::ApluginDetailsOpened>{{Plugin::Id{5}, "Glitch Titles"}}));
        EXPECT_EQ(container.component()->props().plugin, stored);
        EXPECT_EQ(test_->state()->pluginDetailsForm.plugin, Plugin::Id{5});

        // The error carries the page's own flow identifier, which ties it to this page's alert.
        test_->dispatch(unaflow::Actions::Error("Could not load", PluginDetailsFlow::id()));
        test_->runUntilIdle();
        settle();
        EXPECT_TRUE(container.component()->props().alert.isPresented());

        // Hiding is what closes the page. The container still exists at this point, so the reset
        // does not wait for its destruction.
        container.hide();
        test_->runUntilIdle();
        EXPECT_FALSE(test_->state()->pluginDetailsForm.plugin.has_value()) << "closing resets the page's form";
    }
    // A plugin the store does not hold: the page shows nothing but its navigation.
    PluginDetailsContainer missing(test_->store(), Plugin::Id{404});
    missing.resize(1400, 900);
    missing.show();
    settle();
    EXPECT_FALSE(missing.component()->props().plugin.has_value());
    EXPECT_EQ(part(*missing.component(), Id::pluginName), nullptr);
    // The navigation must exist even without a plugin, since it is the only way off such a page.
    EXPECT_NE(missing.component()->pageView(), nullptr);
}

// Produces the pictures and checks along the way that the width picks the expected layout. Ten
// states in two layouts give 20 pictures, plus one of the alert box.
TEST_F(PluginDetailsViewTest, RendersEveryStateRegularAndCompact) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/pluginDetails");
    QDir().mkpath(folder);
    // Old pictures are removed first, so a state that was renamed or dropped leaves no outdated
    // file behind.
    for (auto stale : QDir(folder).entryList({"*.png"})) QDir(folder).remove(stale);

    Plugin recommendedA = fixturePlugin(21);
    recommendedA.name = "Light Leaks";
    Plugin recommendedB = fixturePlugin(22);
    recommendedB.name = "Clean Lower Thirds";
    // The props carry the recommended plugins, and the store gets them too, because the section
    // views are built on the store.
    for (const auto& plugin : {recommendedA, recommendedB}) test_->dispatch(unaflow::Actions::DidUpdateItem<Plugin>(plugin));

    // The name of a state becomes part of its file name, so it must be unique or one picture would
    // replace another.
    std::vector<std::pair<std::string, PluginDetailsComponent::Props>> states;
    {
        // A plugin with nothing but an identifier stands for the moment before its details arrive.
        Plugin loading;
        loading.id = Plugin::Id{1};
        states.emplace_back("loading", props(loading));
    }
    {
        auto made = props();
        addSections(made, {31, 32});
        // This tutorial has a link on the test's video domain, so the player appears here, unlike
        // in the tutorial test above.
        made.plugin->tutorial = Tutorial{1, "Getting started", "Three steps to your first title",
                                         "Open the titles browser, drop a title on the timeline and type your text.",
                                         "https://videos.example/watch?v=tutorial"};
        made.recommendations = {recommendedA, recommendedB};
        states.emplace_back("allSections", made);
    }
    {
        auto made = props();
        made.isInstalled = true;
        states.emplace_back("installed", made);
        // The list received a copy, so changing the same props again does not touch the installed
        // state stored before.
        made.isInstalled = false;
        made.installingProgress = [](const Plugin::Id&) { return std::optional<double>(0.4); };
        states.emplace_back("downloading", made);
        states.emplace_back("notInstalled", props());
    }
    states.emplace_back("captions", props(fixturePlugin(captionsPluginId)));
    states.emplace_back("missingPlugin", props(std::nullopt));
    {
        auto made = props();
        // Three hundred letters without a space give the layout no place to break the line.
        made.plugin->name = std::string(300, 'W');
        states.emplace_back("longName", made);
        made = props();
        made.plugin->description = longText(600);
        states.emplace_back("longDescription", made);
    }
    {
        auto made = props();
        // The alert is set both as a plain value and as a binding, so both have to describe the
        // same failure.
        made.alert = unaflow::AlertBuilder::AlertStatus::error(std::string("Could not remove Glitch.moti: permission denied"));
        made.alertStatus = unaflow::Binding<unaflow::AlertBuilder::AlertStatus>::constant(made.alert);
        made.main = test_->store()->runtime().main;
        states.emplace_back("failureAlert", made);
    }

    for (const auto& [name, made] : states) {
        // 1150 is below the limit of 1200 even before margins, and 1600 is wide enough for the
        // block to stay above it.
        for (const auto& [layout, width] : {std::pair{"regular", 1600}, std::pair{"compact", 1150}}) {
            SCOPED_TRACE(name + " " + layout);
            const auto page = show(made, width, 2100);
            test_->runUntilIdle();
            settle();
            // The missing plugin shows only its navigation, with no description block to measure,
            // so its layout is not checked.
            if (made.plugin) {
                EXPECT_EQ(page->isCompact(), std::string(layout) == "compact");
            }
            const QString file = folder + "/" + QString::fromStdString(name) + "_" + layout + ".png";
            ASSERT_TRUE(page->grab().save(file)) << file.toStdString();
            if (name == "failureAlert") {
                auto* box = page->window()->findChild<QMessageBox*>();
                ASSERT_NE(box, nullptr) << "the failure shows as the page's alert";
                // Both layouts write this same file, so the compact run's picture is the one that
                // remains.
                box->grab().save(folder + "/failureAlert_box.png");
            }
        }
    }
}

}  // namespace
}  // namespace tessaloom
