// The library screen's view, built fresh with fixture props in each test: signed out, empty, filled,
// paging, the first load, the row action handler, the title's size, and PNGs of every state under
// <build>/tests/Modules/UserLibrary/Widgets/library/.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "AccessibilityIds/UserLibrary.h"
#include "AccessibilityIds/ViewIdentifiers.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/CustomViews/UI/LibraryInfoBanner.h"
#include "Code/Common/CustomViews/UI/PluginLibraryRow.h"
#include "Code/Common/UI/CustomPickerBase.h"
#include "Code/Common/UI/StyledButton.h"
#include "LibraryFixtures.h"
#include "Platform/Workspace.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/alerts/Alert.h"
#include "tests/support/app/LiveScreens.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using AccessibilityIds::UserLibrary;
using librarytest::click;
using librarytest::idOf;
using librarytest::LibraryModel;
using librarytest::part;
using librarytest::plugin;
using Route = UserLibraryRouting::Route;

// A workspace that finds no application and cannot start the captions tool, and counts the starts
// it was asked for.
class NoFinalCutPro final : public platform::Workspace {
public:
    mutable int lookups = 0;
    bool isAvailable() const override { return true; }
    bool openBrowserURL(const std::string&) override { return false; }
    bool openFile(const std::filesystem::path&) override { return false; }
    // False tells the screen that the start failed, which is what leads to its alert; the count
    // lets a test tell a failed try from no try.
    bool startCaptionsTool() override {
        ++lookups;
        return false;
    }
    std::optional<std::filesystem::path> applicationURL(const std::vector<std::string>&) const override { return std::nullopt; }
};

class UserLibraryComponentTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the screen closes while its model and workspace
    // are still there. The check is for tests that have already reset `screen_`. The workspace is
    // installed for the whole process, and taking it out keeps it from the next test.
    void TearDown() override {
        if (screen_) screen_->close();
        platform::Workspace::install(nullptr);
    }

    UserLibraryComponent& show(QSize size = {1000, 760}) {
        // Replaces the former screen, so a reference from an earlier call must not be used after
        // this. The returned one lasts until the next `show` or until `screen_` is reset.
        screen_ = std::make_unique<UserLibraryComponent>();
        screen_->setProps(model_.props());
        screen_->resize(size);
        screen_->show();
        settle();
        return *screen_;
    }
    // Sends the model's present values to the same screen. Fields such as `plugins` or
    // `isFirstLoading` are copied into the props, so a change to them is not seen before this
    // runs.
    void update() {
        screen_->setProps(model_.props());
        settle();
    }
    // Works on the executor that the props carry, so what the screen queued there can finish
    // before a check. A failed assertion leaves this helper only, and the test goes on with a
    // failure recorded.
    void settle() { ASSERT_TRUE(testsupport::settle(model_.main)); }
    // Gives the cards the grid holds at the moment, in the order the grid lists them, or none when
    // there is no grid. The cast is unchecked and relies on every cell being a `PluginLibraryRow`.
    // Tests call this again after an update instead of keeping old pointers.
    std::vector<PluginLibraryRow*> rows() const {
        std::vector<PluginLibraryRow*> shown;
        if (!screen_->grid()) return shown;
        for (const auto& [index, cell] : screen_->grid()->liveCells()) shown.push_back(static_cast<PluginLibraryRow*>(cell));
        return shown;
    }
    // The screen's own scroll view (the grid is one too, but never scrolls itself).
    QScrollArea* pageScroll() const {
        // Starting at the parent skips the grid. The caller has to make sure there is a grid; a
        // null result means no ancestor is a scroll area.
        for (QWidget* at = screen_->grid()->parentWidget(); at; at = at->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(at)) return scroll;
        }
        return nullptr;
    }

    librarytest::CaptionsEntry captions_;
    // Declared before the screen and so destroyed after it, since the closures in the screen's
    // props point into this object.
    LibraryModel model_;
    std::unique_ptr<UserLibraryComponent> screen_;
};

TEST_F(UserLibraryComponentTest, SignedOutShowsTheTitleAndTheInvitationWhoseButtonsOpenTheSheet) {
    model_.isLoggedIn = false;
    // A plugin is present on purpose, so the missing grid below comes from being signed out and
    // not from an empty library.
    model_.plugins = {plugin(1)};
    auto& screen = show();
    auto* title = screen.findChild<QLabel*>(QStringLiteral("myLibrary"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("My library"));
    EXPECT_TRUE(part(screen, UserLibrary::signedOutPlaceholder)->isVisible());
    for (const UserLibrary absent : {UserLibrary::sortPicker, UserLibrary::pluginsGrid, UserLibrary::banner,
                                     UserLibrary::libraryContent, UserLibrary::emptyPlaceholder}) {
        // Null means the part is not in the widget tree at all; a merely hidden one would still be
        // found.
        EXPECT_EQ(part(screen, absent), nullptr) << idOf(absent).toStdString();
    }

    const struct {
        UserLibrary button;
        AuthRouting::Route::Id opened;
    } cases[] = {{UserLibrary::loginButton, AuthRouting::Route::Id::signIn}, {UserLibrary::signUpButton, AuthRouting::Route::Id::signUp}};
    for (const auto& c : cases) {
        click(part(screen, c.button));
        ASSERT_NE(screen.authSheet(), nullptr);
        EXPECT_TRUE(screen.authSheet()->isVisible());
        EXPECT_EQ(screen.authSheet()->objectName(), idOf(UserLibrary::authSheet));
        EXPECT_EQ(screen.authSheet()->windowModality(), Qt::WindowModal);
        EXPECT_EQ(screen.isAuthPresented(), c.opened);
        ASSERT_FALSE(model_.routes.empty());
        EXPECT_EQ(model_.routes.back(), Route::authOn(c.opened));
        EXPECT_NE(screen.authSheet()->findChild<QLabel*>(), nullptr) << "the router's view is in the sheet";
        screen.authSheet()->close();
        // The sheet's removal and the cleared state are checked only after the queued work has
        // run.
        settle();
        EXPECT_EQ(screen.authSheet(), nullptr);
        EXPECT_FALSE(screen.isAuthPresented().has_value()) << "closing the sheet forgets it";
    }
    // One route for each opening: closing a sheet must not ask the router again.
    EXPECT_EQ(model_.routes.size(), 2u);
}

TEST_F(UserLibraryComponentTest, SignedInWithNothingTheInvitationToTheCatalogSitsUnderTheSortBar) {
    auto& screen = show();
    auto* picker = screen.sortPicker();
    auto* empty = part(screen, UserLibrary::emptyPlaceholder);
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(part(screen, UserLibrary::pluginsGrid), nullptr);
    EXPECT_EQ(part(screen, UserLibrary::banner), nullptr) << "the banner is the workflow extension's";
    const int pickerBottom = picker->mapTo(&screen, QPoint(0, picker->height())).y();
    EXPECT_GT(empty->mapTo(&screen, QPoint(0, 0)).y(), pickerBottom);
    // With the default width of 1000 the right edge must reach at least 949: an inset of 50 and
    // one pixel of slack.
    EXPECT_GE(picker->mapTo(&screen, QPoint(picker->width(), 0)).x(), screen.width() - 50 - 1) << "at the trailing edge";

    click(part(screen, UserLibrary::catalogButton));
    EXPECT_EQ(model_.catalogCalls, 1);

    // The picker lists the four orders and writes the chosen one through the binding.
    picker->setPresented(true);
    settle();
    auto* list = picker->list();
    ASSERT_NE(list, nullptr);
    // The model starts at `newest`, so reading `zToA` afterwards proves the choice was written
    // back. The row is found by its object name, and `click` fails on null if the list has no such
    // row.
    click(list->findChild<QWidget*>(QStringLiteral("customPickerRow_3")));
    EXPECT_EQ(model_.sortBy, PluginSortedType::zToA);
}

TEST_F(UserLibraryComponentTest, TheWorkflowExtensionShowsTheBannerAboveTheContentAndOpensNoPage) {
    model_.screenType = ScreenType::workflowExtension;
    auto& screen = show();
    auto* banner = part(screen, UserLibrary::banner);
    ASSERT_NE(banner, nullptr);
    EXPECT_LT(banner->mapTo(&screen, QPoint(0, 0)).y(), part(screen, UserLibrary::emptyPlaceholder)->mapTo(&screen, QPoint(0, 0)).y());

    // The same screen goes from empty to filled, so the banner has to keep its place above the
    // grid too; it is looked up afresh after the update.
    model_.plugins = {plugin(1)};
    update();
    ASSERT_NE(screen.grid(), nullptr);
    EXPECT_LT(part(screen, UserLibrary::banner)->mapTo(&screen, QPoint(0, 0)).y(), screen.grid()->mapTo(&screen, QPoint(0, 0)).y());
    ASSERT_EQ(rows().size(), 1u);
    click(rows()[0], QPoint(rows()[0]->width() - 20, 12));
    EXPECT_FALSE(screen.presentRoute().has_value());
    EXPECT_TRUE(model_.routes.empty());
}

TEST_F(UserLibraryComponentTest, TheRowsShowTheItemsAndACardsClickPushesThePluginsPage) {
    model_.plugins = {plugin(1, "First"), plugin(2, "Second"), plugin(3, "Third")};
    model_.installed = {2};
    model_.progress = {{3, 0.5}};
    // The width is chosen for two columns: three of at least 450 need 1350, more than the 1300 the
    // grid has.
    auto& screen = show({1400, 900});
    ASSERT_NE(screen.grid(), nullptr);
    EXPECT_EQ(screen.grid()->columns(), 2) << "1,300 wide: two columns of at least 450";
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->props().plugin.name, "First");
    // Only identifier 2 is in `installed` and only 3 has progress, so each value has to reach the
    // right card.
    EXPECT_EQ(shown[1]->props().isInstalled, true);
    EXPECT_EQ(shown[2]->props().installProgress, 0.5);
    EXPECT_EQ(shown[0]->props().size, QSize(172, 172));
    EXPECT_TRUE(shown[0]->props().usePopoverVideo);

    // New download progress reaches the card on screen.
    model_.progress = {{3, 0.75}};
    update();
    EXPECT_EQ(rows()[2]->props().installProgress, 0.75);

    click(rows()[1], QPoint(rows()[1]->width() - 20, 12));
    ASSERT_TRUE(screen.presentRoute().has_value());
    EXPECT_EQ(*screen.presentRoute(), Route::pluginDetails(Plugin::Id{2}));
    ASSERT_FALSE(model_.routes.empty());
    EXPECT_EQ(model_.routes.back(), Route::pluginDetails(Plugin::Id{2}));
}

TEST_F(UserLibraryComponentTest, TheNextPageIsAskedForWhenTheLastRowComesIntoViewOnly) {
    model_.plugins = {plugin(1), plugin(2), plugin(3)};
    // Sized so that two rows fit and the third starts 69 below the view: scrolling by 60 leaves 9,
    // and going to the end brings it in.
    auto& screen = show({800, 560});
    ASSERT_NE(screen.grid(), nullptr);
    ASSERT_EQ(screen.grid()->columns(), 1);
    EXPECT_EQ(model_.loadMoreCalls, 0) << "the first two rows are in view, the third is not";
    QScrollArea* scroll = pageScroll();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(60);  // the third row's top is 9 below the bottom
    settle();
    EXPECT_EQ(model_.loadMoreCalls, 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(model_.loadMoreCalls, 1);
    update();  // the same items again: no new last row
    EXPECT_EQ(model_.loadMoreCalls, 1);

    // A page arrives: its new last row is asked for when it comes into view.
    model_.plugins.push_back(plugin(4));
    update();
    // The maximum is read again because the fourth row makes the page longer; the earlier value
    // would not reach the new end.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(model_.loadMoreCalls, 2);
}

TEST_F(UserLibraryComponentTest, DuringTheFirstLoadNothingTakesAClick) {
    model_.isFirstLoading = true;
    auto& screen = show();
    click(part(screen, UserLibrary::catalogButton));
    click(screen.sortPicker());
    EXPECT_FALSE(screen.sortPicker()->isPresented());
    EXPECT_EQ(model_.catalogCalls, 0);

    // The first load is still on when the card appears, so its own buttons are tested under it as
    // well as those of the empty screen.
    model_.plugins = {plugin(1)};
    update();
    ASSERT_EQ(rows().size(), 1u);
    PluginLibraryRow* row = rows()[0];
    click(row, QPoint(row->width() - 20, 12));
    click(part<InstallButton>(*row, UserLibrary::pluginInstallButton)->button());
    click(part(*row, UserLibrary::pluginDeleteButton));
    EXPECT_TRUE(model_.installs.empty());
    EXPECT_TRUE(model_.deletions.empty());
    EXPECT_FALSE(screen.presentRoute().has_value());

    model_.isFirstLoading = false;
    update();
    // Without this last click the empty lists above could also mean that the clicks never hit
    // anything.
    click(part(*rows()[0], UserLibrary::pluginDeleteButton));
    EXPECT_EQ(model_.deletions, std::vector<std::int64_t>{1}) << "the loaded library takes clicks again";
}

// What the screen does with each action a card reports, in both screen types.
TEST_F(UserLibraryComponentTest, TheRowActionHandlerSendsEachActionWhereItBelongs) {
    NoFinalCutPro* workspace = nullptr;
    // Each row gives an action and what may come of it for plugin 5: `install`, for example, must
    // leave exactly {5} in `installs` and nothing elsewhere. The last two leave no trace in any of
    // the checked records.
    const struct {
        PluginActions action;
        bool pushes;  // in the app; never in the workflow extension
        std::vector<std::int64_t> installs, deletions;
        bool alert;
    } cases[] = {
        {PluginActions::openDetails(), true, {}, {}, false},
        {PluginActions::install(), false, {5}, {}, false},
        {PluginActions::deletePlugin(), false, {}, {5}, false},
        {PluginActions::openFCP(), false, {}, {}, true},
        {PluginActions::pluginType(PluginType::effect), false, {}, {}, false},
        {PluginActions::switchStatus(), false, {}, {}, false},
    };
    for (const ScreenType type : {ScreenType::app, ScreenType::workflowExtension}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.action.description() + (type == ScreenType::app ? " in the app" : " in the extension"));
            auto shared = std::make_shared<NoFinalCutPro>();
            workspace = shared.get();
            platform::Workspace::install(shared);
            // Assigned in place, which is allowed because no screen is alive here: `show` then
            // builds closures over the new values and the new executor.
            model_ = LibraryModel{};
            model_.screenType = type;
            model_.plugins = {plugin(5)};
            auto& screen = show();
            screen.rowAction(Plugin::Id{5}, c.action);
            settle();
            EXPECT_EQ(screen.presentRoute().has_value(), c.pushes && type == ScreenType::app);
            EXPECT_EQ(model_.installs, c.installs);
            EXPECT_EQ(model_.deletions, c.deletions);
            EXPECT_EQ(model_.alert.isPresented(), c.alert);
            EXPECT_EQ(workspace->lookups, c.alert ? 1 : 0);
            EXPECT_EQ(model_.catalogCalls, 0);
            // The screen must be gone before the next round replaces `model_`, whose executor and
            // closures it uses.
            screen_.reset();
        }
    }
}

TEST_F(UserLibraryComponentTest, OpenFinalCutProWithoutOneRaisesTheLibrarysAlert) {
    platform::Workspace::install(std::make_shared<NoFinalCutPro>());
    // The identifier matches the captions entry the fixture sets, so the card shows its open
    // button, and the click takes the full path from card to handler.
    model_.plugins = {plugin(librarytest::captionsId, "Captions")};
    auto& screen = show();
    ASSERT_EQ(rows().size(), 1u);
    click(part(*rows()[0], UserLibrary::pluginOpenFCPButton));
    ASSERT_TRUE(model_.alert.isPresented());
    EXPECT_EQ(unaflow::AlertBuilder::buildAlert(*model_.alert.status.style()).message,
              "Loomcut could not be started.");
    QMessageBox* box = nullptr;
    // The box comes later than the model's alert, so events are pumped until it exists. The
    // condition stores the pointer on its way, which leaves `box` set when the wait succeeds.
    ASSERT_TRUE(testsupport::pumpUntil(model_.main.get(), [&] { return (box = screen.alertPresenter()->messageBox()) != nullptr; }));
    EXPECT_TRUE(box->text().contains(QStringLiteral("Loomcut could not be started.")) ||
                box->informativeText().contains(QStringLiteral("Loomcut could not be started.")));
    EXPECT_TRUE(model_.installs.empty());
}

TEST_F(UserLibraryComponentTest, TheTitleIsSmallerWhileItsStripIsNarrowerThan550) {
    // At 1000 the strip is narrower than 550 and gives 38; 1300 and 1500 pass the limit and give
    // 50.
    const struct {
        int width;
        int size;
    } cases[] = {{1000, 38}, {1300, 50}, {1500, 50}};
    for (const auto& c : cases) {
        auto& screen = show({c.width, 700});
        EXPECT_EQ(screen.titleFontSize(), c.size) << c.width;
        auto* title = screen.findChild<QLabel*>(QStringLiteral("myLibrary"));
        // The height stays at 60 for both sizes, so what lies below does not shift with the font.
        EXPECT_EQ(title->height(), 60);
        // Ties the font to the title's real width: under 550 with 38, 550 or more with 50, and any
        // other pairing fails.
        EXPECT_EQ(title->width() < 550, c.size == 38) << title->width();
    }
}

TEST_F(UserLibraryComponentTest, RendersEveryStateToPNG) {
    using AlertStatus = UserLibraryComponent::AlertStatus;
    std::string longDescription;
    for (int i = 0; i < 30; ++i) longDescription += "A description far longer than two lines. ";
    const std::vector<Plugin> filled{
        plugin(1, "Glitch Titles", "Twelve animated titles with a digital glitch.", {PluginType::title}),
        plugin(2, "Film Burn", "Light leaks and burns between clips.", {PluginType::transition}),
        plugin(3, "Soft Zoom", "A gentle zoom for any clip.", {PluginType::effect, PluginType::title}),
        plugin(librarytest::captionsId, "Captions", "Transcribe and style captions in Final Cut Pro.", {}),
    };
    // Delete does nothing here, since the alert is only drawn and nobody presses it.
    const auto confirmation = AlertStatus(unaflow::AlertBuilder::AlertStyle::custom(
        std::string("Delete from your library?"),
        std::string("The template leaves your account and its installed files are removed from this computer."),
        unaflow::Alert::Button::standard(std::string("Delete"), [] {}), unaflow::Alert::Button::cancel(std::string("Cancel"))));
    struct Shot {
        const char* name;
        std::function<void(LibraryModel&)> prepare;
    };
    // Some of these capture by reference, so the plugins, the alert and the long text must outlive
    // the array.
    const Shot shots[] = {
        {"screen-signed-out", [](LibraryModel& m) { m.isLoggedIn = false; }},
        {"screen-first-loading", [](LibraryModel& m) { m.isFirstLoading = true; }},
        {"screen-empty", [](LibraryModel&) {}},
        {"screen-filled",
         [&](LibraryModel& m) {
             m.plugins = filled;
             m.installed = {3};
             m.progress = {{2, 0.4}};
         }},
        {"screen-delete-confirmation",
         [&](LibraryModel& m) {
             m.plugins = filled;
             m.alert = confirmation;
         }},
        {"screen-failure-alert",
         [&](LibraryModel& m) {
             m.plugins = filled;
             m.alert = AlertStatus::error(std::string("The connection to the server was lost."));
         }},
        {"screen-long-texts",
         [&](LibraryModel& m) {
             // Two kinds of awkward text at once: a name of 300 characters without a space and a
             // description of 1230, beside markup that should appear as typed.
             m.plugins = {plugin(1, std::string(300, 'W'), longDescription), plugin(2, "<b>Markup</b> as typed", "<i>x</i>", {})};
         }},
        {"screen-workflow-extension",
         [&](LibraryModel& m) {
             m.screenType = ScreenType::workflowExtension;
             m.plugins = filled;
         }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // A new model each round keeps alerts or progress from one shot out of the next.
        model_ = LibraryModel{};
        shot.prepare(model_);
        auto& screen = show({1280, 800});
        QMessageBox* box = nullptr;
        // Waits for the box only when the state has an alert; otherwise `box` stays null and the
        // screen is pictured alone.
        if (model_.alert.isPresented()) {
            ASSERT_TRUE(testsupport::pumpUntil(model_.main.get(), [&] { return (box = screen.alertPresenter()->messageBox()) != nullptr; }));
            box->adjustSize();
        }
        EXPECT_TRUE(testsupport::pictureWithAlert(screen, box).save(librarytest::pngPath(shot.name)));
        screen_.reset();
    }
}

}  // namespace
}  // namespace tessaloom
