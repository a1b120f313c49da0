/*
 * Drives the library container on a live store and checks two ends: the actions a recorder saw
 * reduced and the props shown afterwards. library() prepares an AppState, LiveLibrary builds the
 * store, recorder and shown container on it, and a test then calls one of the props' callbacks,
 * settles, and reads the result. The recorder is the one middleware subscribed here, so a page
 * load or deletion that is started gets no answer and its flow stays busy. Most tests start signed
 * out, because the container then sends nothing on load and index 0 is the test's own first
 * action.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>


#include <gtest/gtest.h>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Installation/FileOperations.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Modules/Root/AppState.h"
#include "Modules/Root/MenuItem.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Root/RootRouting.h"
#include "Modules/UserLibrary/UI/UserLibraryContainer.h"
#include "Modules/UserLibrary/UserLibraryFlow.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/PlatformPaths.h"
#include "Platform/RecordingUrlOpener.h"
#include "Platform/Workspace.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using testing::RecordingAppMiddleware;
using unaflow::AnyAction;

const ::Flows::Id libraryId = UserLibraryFlow::id();

// The name is derived from the id, so id 8 gives "Plugin 8", which later tests expect in the props
// and in the analytics event. Without files the plugin counts as not installed.
Plugin libraryPlugin(std::int64_t id, std::vector<fs::path> files = {}) {
    Plugin made;
    made.id = Plugin::Id{id};
    made.name = "Plugin " + std::to_string(id);
    made.fileURLs = std::move(files);
    return made;
}

// Signed in as user 1 (or not), with plugins 7 and 8 stored and listed on the library's first page,
// which is not known to be the last.
std::function<void(AppState&)> library(bool signedIn) {
    // Captures by value, since the returned function runs after library() has returned.
    return [=](AppState& state) {
        if (signedIn) {
            User user = User::signedOut();
            user.id = User::Id{1};
            user.token = "token-1";
            state.userForm.reduce(AnyAction(Actions::SetUserSignedIn{user}));
        }
        const std::vector<Plugin> plugins{libraryPlugin(7), libraryPlugin(8)};
        state.allPlugins.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>(plugins, libraryId, true)));
        // The ids go straight into the paginator. Reducing a load of two plugins into the form
        // would mark page 1 as the last, being shorter than 25, and no next page would be asked
        // for.
        state.userLibraryForm.paginator.set(std::vector<Plugin::Id>{Plugin::Id{7}, Plugin::Id{8}});
        // A next page is asked for only from an idle flow; tests that need a busy one overwrite
        // this after calling library().
        state.userLibraryFlow = UserLibraryFlow::none();
    };
}

// A live store (the Qt main executor, a thread pool) with a recorder of every action it reduces, and
// the library's container on it.
struct LiveLibrary {
    // Members are destroyed in reverse order, so the container is released before the store, and
    // the store before the pool and the executor.
    roottest::FakeServices services;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<RecordingAppMiddleware> recorder;
    std::unique_ptr<UserLibraryContainer> container;
    std::ostringstream out;

    explicit LiveLibrary(const std::function<void(AppState&)>& prepare, ScreenType type = ScreenType::app) {
        AppState state(services.services());
        // Runs on the plain state before a store exists, so reductions made here never appear
        // among the recorded actions.
        if (prepare) prepare(state);
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        // Subscribed before the container is built, so what the container sends on load is
        // recorded too.
        recorder = unaflow::subscribe<RecordingAppMiddleware>(*store);
        container = std::make_unique<UserLibraryContainer>(store, type, nullptr, out);
        container->resize(900, 600);
        container->show();
        settle();
    }

    const AppState& state() const { return *store->state(); }
    const UserLibraryComponent::Props& props() const { return *container->component()->props(); }
    // Returns the whole record once it holds at least `atLeast` actions, so the result may be
    // longer. It does not wait for the store to go idle; a caller that needs that calls settle()
    // as well.
    std::vector<AnyAction> recorded(std::size_t atLeast) const {
        recorder->waitUntil([&](const std::vector<AnyAction>& actions) { return actions.size() >= atLeast; });
        return recorder->actions();
    }
    // Everything recorded from `from` on, once the store is idle.
    std::vector<AnyAction> recordedFrom(std::size_t from) {
        settle();
        const auto all = recorder->actions();
        // The start is clamped, so an index past the end gives an empty vector: from 3 with one
        // action recorded becomes 1, an empty range.
        return std::vector<AnyAction>(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
    }
    // Kept as a void function because ASSERT_TRUE contains a plain return, which neither a
    // constructor nor a function with a result accepts. A failure leaves settle() alone, and its
    // caller carries on.
    void settle() { ASSERT_TRUE(testsupport::settle({main, pool})); }
};

TEST(UserLibraryContainer, AsksForPageOneOnLoadOnlyWhenSignedIn) {
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        LiveLibrary live(library(signedIn));
        const auto actions = live.recordedFrom(0);
        EXPECT_EQ(live.props().isLoggedIn, signedIn);
        if (!signedIn) {
            EXPECT_TRUE(actions.empty());
            continue;
        }
        ASSERT_EQ(actions.size(), 1u);
        ASSERT_NE(actions[0].as<unaflow::Actions::LoadPage>(), nullptr);
        EXPECT_EQ(*actions[0].as<unaflow::Actions::LoadPage>(), unaflow::Actions::LoadPage(1, libraryId));
    }
}

// The signed-in container asks for page 1 and nothing answers, so both halves read the props in
// mid-load. The list makes the difference: with plugins 7 and 8 present this is not a first load,
// with the paginator emptied it is.
TEST(UserLibraryContainer, PropsShowTheListAndItsFirstLoad) {
    LiveLibrary live(library(true));
    live.recorded(1);
    live.settle();
    const auto& props = live.props();
    EXPECT_EQ(props.items, (std::vector<Plugin::Id>{Plugin::Id{7}, Plugin::Id{8}}));
    EXPECT_FALSE(props.isFirstLoading) << "page 1 reloads under plugins already shown";
    EXPECT_EQ(props.pluginById(Plugin::Id{8})->name, "Plugin 8");
    EXPECT_EQ(props.pluginById(Plugin::Id{99}), std::nullopt);
    EXPECT_FALSE(props.isInstalled(Plugin::Id{7})) << "no files: not installed";
    EXPECT_EQ(props.screenType, ScreenType::app);

    LiveLibrary empty([](AppState& state) {
        library(true)(state);
        state.userLibraryForm.paginator.removeAllItems();
    });
    empty.recorded(1);
    empty.settle();
    EXPECT_TRUE(empty.props().isFirstLoading);
}

TEST(UserLibraryContainer, TheEndOfTheListAsksForTheNextPageOnlyWhenOneIsDue) {
    // `adjust` changes the prepared state before the store is created. `asked` is the page the
    // request must name, or none when nothing may be sent.
    struct Case {
        const char* name;
        std::function<void(AppState&)> adjust;
        std::optional<int> asked;
    };
    const std::vector<Case> cases{
        {"idle on page 1", [](AppState&) {}, 2},
        {"a page loading", [](AppState& state) { state.userLibraryFlow = UserLibraryFlow::loading(2); }, std::nullopt},
        {"a deletion running", [](AppState& state) { state.userLibraryFlow = UserLibraryFlow::deletePlugin(Plugin::Id{7}); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // adjust has to run after library(), which sets the flow to none and would otherwise undo
        // it.
        LiveLibrary live([&](AppState& state) { library(false)(state); c.adjust(state); });
        // Reading from this count on leaves just what loadMoreAction sent: in the idle case one
        // LoadPage for page 2, the page after the one shown.
        const auto before = live.recordedFrom(0).size();
        live.props().loadMoreAction();
        const auto actions = live.recordedFrom(before);
        if (!c.asked) {
            EXPECT_TRUE(actions.empty());
            continue;
        }
        ASSERT_EQ(actions.size(), 1u);
        EXPECT_EQ(*actions[0].as<unaflow::Actions::LoadPage>(), unaflow::Actions::LoadPage(*c.asked, libraryId));
    }
    // A first page of fewer than 25 plugins was the last.
    LiveLibrary last([](AppState& state) {
        library(false)(state);
        state.userLibraryForm.reduce(AnyAction(unaflow::Actions::DidLoadItems<Plugin>({libraryPlugin(7)}, libraryId, true)));
    });
    // Confirms that the one-plugin load did mark the page as last, so the empty record below is
    // due to the end of the list.
    ASSERT_TRUE(last.state().userLibraryForm.paginator.page().isLastPage());
    last.props().loadMoreAction();
    EXPECT_TRUE(last.recordedFrom(0).empty());
}

// Setting the binding sends two actions in a fixed order: the form holds zToA before the list is
// asked for again from page 1.
TEST(UserLibraryContainer, ASortChangeWritesTheFormThenAsksForPageOne) {
    LiveLibrary live(library(false));
    live.props().sortBy.set(PluginSortedType::zToA);
    const auto actions = live.recordedFrom(0);
    ASSERT_EQ(actions.size(), 2u);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((actions[0].is<unaflow::Actions::UpdateFormField<UserLibraryForm, PluginSortedType>>()));
    EXPECT_EQ(*actions[1].as<unaflow::Actions::LoadPage>(), unaflow::Actions::LoadPage(1, libraryId));
    EXPECT_EQ(live.state().userLibraryForm.sortBy, PluginSortedType::zToA);
    EXPECT_EQ(live.props().sortBy.get(), PluginSortedType::zToA);
    EXPECT_EQ(live.props().sortByValue, PluginSortedType::zToA);
}

// deletePlugin() sends just the alert update; the deletion itself sits in the action of the
// alert's first button. The test builds the alert from the presented style and calls that action,
// as a press would.
TEST(UserLibraryContainer, DeletingAsksFirstAndOnlyAConfirmationDeletes) {
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        LiveLibrary live(library(false));
        live.props().deletePlugin(Plugin::Id{8});
        const auto asked = live.recordedFrom(0);
        ASSERT_EQ(asked.size(), 1u);
        const auto* update = asked[0].as<unaflow::Actions::UpdateAlertStatus>();
        ASSERT_NE(update, nullptr);
        EXPECT_EQ(update->id, unaflow::AnyHashable(libraryId));
        const auto& alert = live.state().userLibraryForm.alert;
        ASSERT_TRUE(alert.isPresented());
        const auto built = unaflow::AlertBuilder::buildAlert(*alert.status.style());
        EXPECT_EQ(built.title, "Delete from your library?");
        ASSERT_EQ(built.buttons.size(), 2u);
        EXPECT_EQ(built.buttons[0].label, "Delete");
        EXPECT_EQ(built.buttons[1].label, "Cancel");
        EXPECT_EQ(built.buttons[1].kind, unaflow::Alert::Button::Kind::cancel);

        const auto& pressed = built.buttons[confirm ? 0 : 1];
        if (pressed.action) pressed.action();
        // Index 0 is the alert update, so what the button sent starts at 1.
        const auto after = live.recordedFrom(1);
        if (!confirm) {
            EXPECT_TRUE(after.empty());
            continue;
        }
        // The analytics event comes before the deletion and carries the stored plugin's name.
        // Nothing here carries the deletion out, so the flow still shows it running for plugin 8.
        ASSERT_EQ(after.size(), 2u);
        ASSERT_NE(after[0].as<Actions::AdeletePluginFromLibrary>(), nullptr);
        EXPECT_EQ(*after[0].as<Actions::AdeletePluginFromLibrary>(), (Actions::AdeletePluginFromLibrary{Plugin::Id{8}, "Plugin 8"}));
        ASSERT_NE(after[1].as<Actions::DeletePlugin>(), nullptr);
        EXPECT_EQ(after[1].as<Actions::DeletePlugin>()->id, Plugin::Id{8});
        EXPECT_EQ(live.state().userLibraryFlow, UserLibraryFlow::deletePlugin(Plugin::Id{8}));
    }
}

TEST(UserLibraryContainer, TheCatalogButtonSwitchesTheMenuInTheAppAndBringsTessaloomUpElsewhere) {
    for (ScreenType type : {ScreenType::app, ScreenType::workflowExtension}) {
        const bool inApp = type == ScreenType::app;
        SCOPED_TRACE(inApp ? "app" : "workflowExtension");
        auto opener = std::make_shared<platform::RecordingUrlOpener>();
        platform::Workspace::install(std::make_shared<platform::DesktopWorkspace>(opener));
        // Starting on an entry other than the catalog makes both outcomes visible: in the app the
        // selection has to change, elsewhere it has to stay.
        const auto elsewhere = MenuItem::Id{RootRouting::Route::myLibrary()};
        LiveLibrary live([&](AppState& state) {
            library(false)(state);
            state.rootForm.selectedMenuItem = elsewhere;
        }, type);

        live.props().goToMainCatalog();
        const auto actions = live.recordedFrom(0);
        if (inApp) {
            ASSERT_EQ(actions.size(), 1u);
            EXPECT_EQ(live.state().rootForm.selectedMenuItem, MenuItem::Id{RootRouting::Route::mainCatalog()});
            EXPECT_TRUE(opener->opened.empty());
        } else {
            EXPECT_TRUE(actions.empty());
            EXPECT_EQ(live.state().rootForm.selectedMenuItem, elsewhere);
            EXPECT_EQ(opener->opened, (std::vector<std::string>{"com.norlith.Tessaloom://"}));
        }
        // The installed workspace is shared state, so it is put back to null to keep this opener
        // from serving later iterations or tests.
        platform::Workspace::install(nullptr);
    }
}

// Plugin 7 has no files, so installPlugin() installs: first the download, then the analytics
// event. The count is a lower bound, as the test fixes just these two.
TEST(UserLibraryContainer, InstallingSendsTheDownloadAndItsProgressReachesTheProps) {
    LiveLibrary live(library(false));
    live.props().installPlugin(Plugin::Id{7});
    const auto actions = live.recordedFrom(0);
    ASSERT_GE(actions.size(), 2u);
    ASSERT_NE(actions[0].as<Actions::DownloadPlugin>(), nullptr);
    EXPECT_EQ(actions[0].as<Actions::DownloadPlugin>()->plugin.id, Plugin::Id{7});
    ASSERT_NE(actions[1].as<Actions::ApluginInstall>(), nullptr);
    EXPECT_EQ(*actions[1].as<Actions::ApluginInstall>(),
              (Actions::ApluginInstall{Plugin::Id{7}, "Plugin 7", AnalyticsOrigin::userLibrary}));

    live.store->dispatch(AnyAction(Actions::UpdatePluginDownloading{Plugin::Id{7}, 0.5}));
    // Called for its wait; the returned actions are not needed.
    live.recordedFrom(0);
    EXPECT_EQ(live.props().installingProgress(Plugin::Id{7}), 0.5);
    // Rows follow the order of the list, so index 0 is plugin 7.
    ASSERT_EQ(live.props().rowStates.size(), 2u);
    EXPECT_EQ(live.props().rowStates[0].installProgress, 0.5) << "a progress change alone re-maps the props";
}

// The real removal, failing for the files a test names.
class FailingRemovals final : public detail::FileOperations {
public:
    // Bare file names, compared with path.filename(), so the folder plays no part in the match.
    std::vector<std::string> failing;
    // A listed name returns permission_denied before the real call, so its file stays on disk;
    // other paths go to the base class.
    std::error_code removeAll(const fs::path& path) override {
        for (const auto& name : failing) {
            if (path.filename() == name) return std::make_error_code(std::errc::permission_denied);
        }
        return FileOperations::removeAll(path);
    }
};

// For a plugin that is already installed, installPlugin() removes its files. One of two removals
// is made to fail, which shows that the other file still goes, that the alert names the one left
// and that no download follows.
TEST(UserLibraryContainer, AnUninstallWithAFailingRemovalRaisesTheLibrarysAlert) {
    testsupport::TemporaryDirectory folder;
    // Must come before templatesRoot() is called below, so that the files are created and removed
    // under the temporary folder.
    platform::PlatformPaths::redirectForTesting(folder.path() / "root");
    FailingRemovals removals;
    removals.failing = {"Stuck.moti"};
    // The override is a local object passed by address, so it has to be unset before this function
    // returns.
    detail::FileOperations::setForTesting(&removals);
    std::vector<fs::path> files;
    for (const char* name : {"Free.moti", "Stuck.moti"}) {
        const fs::path path = FilesManager::templatesRoot() / "Titles.localized" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "template";
        files.push_back(path);
    }
    {
        // The inner block destroys the container and its store while the redirected paths and the
        // failing removals are still in force.
        LiveLibrary live([&](AppState& state) {
            library(false)(state);
            // Replaces the stored plugin 7, which had no files, with one that lists the two files
            // just written.
            state.allPlugins.reduce(AnyAction(unaflow::Actions::DidUpdateItem<Plugin>(libraryPlugin(7, files))));
        });
        ASSERT_TRUE(live.props().isInstalled(Plugin::Id{7}));
        live.props().installPlugin(Plugin::Id{7});
        live.recordedFrom(0);

        EXPECT_FALSE(fs::exists(files[0]));
        EXPECT_TRUE(fs::exists(files[1]));
        const auto& alert = live.state().userLibraryForm.alert;
        ASSERT_TRUE(alert.isPresented());
        const auto message = unaflow::AlertBuilder::buildAlert(*alert.status.style()).message.value_or("");
        EXPECT_NE(message.find("Stuck.moti"), std::string::npos) << message;
        EXPECT_TRUE(live.recorder->count<Actions::DownloadPlugin>(live.recorder->actions()) == 0) << "nothing installs";
    }
    detail::FileOperations::setForTesting(nullptr);
    platform::PlatformPaths::resetRedirection();
}

}  // namespace
}  // namespace tessaloom
