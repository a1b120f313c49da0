// The plugin cards' logic against a real store and files in a temporary Movies folder: the installed
// test, installing, the uninstall routine with and without a failing removal, the side-bar switch,
// the owner's actions and Final Cut Pro.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/CustomViews/Row/PluginRowLogic.h"
#include "Code/Common/CustomViews/Row/PluginRowMetrics.h"
#include "Code/Common/CustomViews/Row/UninstallPlugin.h"
#include "Code/Common/Installation/FileOperations.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Modules/Root/AppState.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/AccountScreenChecks.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/PluginFixtures.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

using plugintest::RecordingDispatcher;

// The real removal, failing for the paths a test names.
class FailingRemovals final : public detail::FileOperations {
public:
    // Compared by file name alone, so an entry blocks files of that name in whatever folder they
    // lie.
    std::vector<fs::path> failing;
    // A named file is refused before the base class runs, so it really stays on disk and the tests
    // can look for it there. Other paths take the real removal.
    std::error_code removeAll(const fs::path& path) override {
        for (const auto& failed : failing) {
            if (path.filename() == failed.filename()) return std::make_error_code(std::errc::permission_denied);
        }
        return FileOperations::removeAll(path);
    }
};

// Each call makes new in-memory stores, so no test sees values left by another. removeItem does
// nothing, yet the uninstall tests expect files to vanish: those removals go through
// FileOperations, not through this service.
AppServices inMemoryServices() {
    AppServices services;
    services.keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    services.groupDefaults = std::make_shared<basekit::InMemorySafetyStorage>();
    services.launchAgent = std::make_shared<roottest::NoLaunchAgent>();
    services.removeItem = [](const fs::path&) {};
    return services;
}

// Runs the logic against a real AppState store, with a recorder in front of its dispatcher. Tests
// can therefore check both the actions sent, in order, and the state they lead to.
class PluginRowLogicTest : public ::testing::Test {
protected:
    // The order matters: the paths and the bundle entries are replaced before AppState is built,
    // so it is created with the temporary home and the captions identifier in place. The recorder
    // comes last because it wraps the store's dispatcher.
    void SetUp() override {
        platform::PlatformPaths::redirectForTesting(folder_.path() / "root");
        auto entries = platform::BundleInfo::embedded().entries();
        entries.emplace_back("CAPTIONS_PLAGIN_ID", platform::InfoValue(std::int64_t{777}));
        platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
        detail::FileOperations::setForTesting(&operations_);
        test_ = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(inMemoryServices()));
        store_ = std::make_shared<RecordingDispatcher>(test_->dispatcher());
    }
    // Takes down in the reverse order: first the recorder, then the store it wraps, and only then
    // the process-wide replacements. Left in place, these would reach into the next test.
    void TearDown() override {
        store_.reset();
        test_.reset();
        // The global pointer refers to a member of this fixture, so it has to be cleared before
        // the fixture is destroyed.
        detail::FileOperations::setForTesting(nullptr);
        platform::BundleInfo::resetMain();
        platform::PlatformPaths::resetRedirection();
    }

    static fs::path installedFile(const std::string& name) { return plugintest::installedFile(name); }
    static Plugin plugin(std::int64_t id, std::vector<fs::path> files = {}) { return plugintest::pluginWithFiles(id, std::move(files)); }

    // Dispatches through the store itself and then empties the record, so that a test counts only
    // what the code under test sends.
    void store(const Plugin& stored) {
        test_->dispatch(unaflow::Actions::DidUpdateItem<Plugin>(stored));
        store_->dispatched.clear();
    }

    const AppState& state() const { return *test_->state(); }
    // Refers into the current state, so a value needed after a later dispatch has to be copied out
    // first. The plugin must have been stored.
    const Plugin& stored(std::int64_t id) const { return state().allPlugins.byId().at(Plugin::Id{id}); }

    // Declared first and so destroyed last: the folder outlives the store and the recorder, even
    // if a test ends early.
    testsupport::TemporaryDirectory folder_;
    FailingRemovals operations_;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test_;
    std::shared_ptr<RecordingDispatcher> store_;
    std::ostringstream out_;
};

TEST_F(PluginRowLogicTest, InstalledOnlyWhenStoredWithEveryFileOnDisk) {
    const fs::path first = installedFile("First.moti");
    const fs::path second = installedFile("Second.moti");
    // A bare check that each listed file exists would hold for an empty list, so this plugin
    // proves that an empty list counts as not installed.
    store(plugin(2, {}));
    store(plugin(3, {first, FilesManager::templatesRoot() / "Titles.localized" / "Gone.moti"}));
    store(plugin(4, {first, second}));
    const struct {
        std::int64_t id;
        bool installed;
        const char* why;
    } cases[] = {
        {1, false, "not stored"},
        {2, false, "an empty list"},
        {3, false, "one file missing"},
        {4, true, "every file present"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPluginInstalled(state(), Plugin::Id{c.id}), c.installed) << c.why;
        // The state a card reads must agree with the free function, or the card would show one
        // thing and its button do another.
        EXPECT_EQ(PluginRowState::read(state(), Plugin::Id{c.id}).isInstalled, c.installed) << c.why;
    }
}

TEST_F(PluginRowLogicTest, InstallOfAPluginNotStoredIgnoresTheCardsOwnFilesAndSendsTheDownloadGroup) {
    // The card's copy lists a file that exists, but AllPlugins does not hold the plugin.
    const Plugin card = plugin(9, {installedFile("Mine.moti")});
    // No owner callback is given: the logic must finish an install alone and cope with a null
    // callback.
    PluginRowLogic(card, nullptr, out_).pluginAction(PluginActions::install(), *store_);

    ASSERT_EQ(store_->dispatched.size(), 1u);
    const auto* group = store_->dispatched[0].as<unaflow::ActionGroup>();
    ASSERT_NE(group, nullptr);
    // The download carries the card's own copy, as the store has none. It travels with the
    // analytics action in one group, hence a single dispatch.
    EXPECT_EQ(*group, (unaflow::ActionGroup{Actions::DownloadPlugin{card},
                                            Actions::ApluginInstall{card.id, card.name, AnalyticsOrigin::globalRow}}));
    EXPECT_TRUE(fs::exists(card.fileURLs[0])) << "nothing of the card's own list is removed";
}

TEST_F(PluginRowLogicTest, UninstallRemovesEveryFileThenUpdatesAndReportsInTwoDispatches) {
    const fs::path first = installedFile("First.moti");
    const fs::path second = installedFile("Second.moti");
    store(plugin(5, {first, second}));
    // Copied as a string, because the uninstall replaces the stored plugin that the reference
    // points into.
    const std::string triggerBefore = stored(5).triggerValue;

    // The card's copy lists no files, yet both are removed: the list comes from the store. The
    // install action is a toggle, and as the stored plugin has its files on disk, it uninstalls
    // here.
    PluginRowLogic(plugin(5), nullptr, out_).pluginAction(PluginActions::install(), *store_);

    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    // The updated plugin goes first and the analytics action second, as separate dispatches and
    // not as a group.
    ASSERT_EQ(store_->dispatched.size(), 2u);
    const auto* updated = store_->dispatched[0].as<unaflow::Actions::DidUpdateItem<Plugin>>();
    ASSERT_NE(updated, nullptr);
    EXPECT_TRUE(updated->item.fileURLs.empty());
    EXPECT_FALSE(updated->id.has_value());
    // The trigger value is renewed on an uninstall. Its 36 characters are the length of a UUID
    // written with hyphens, and no lower-case hex digit may appear in it.
    EXPECT_NE(updated->item.triggerValue, triggerBefore);
    EXPECT_EQ(updated->item.triggerValue.size(), 36u);
    EXPECT_EQ(updated->item.triggerValue.find_first_of("abcdef"), std::string::npos) << "upper-case";
    const auto* uninstalled = store_->dispatched[1].as<Actions::ApluginUninstall>();
    ASSERT_NE(uninstalled, nullptr);
    EXPECT_EQ(*uninstalled, (Actions::ApluginUninstall{Plugin::Id{5}, "Plugin 5", AnalyticsOrigin::globalRow}));
    // The action's description comes first, then a line for each file in list order, telling
    // whether it is still there: false for both here, true for the stuck file in the failing case.
    EXPECT_EQ(out_.str(), "install\nfalse\nfalse\n");
    EXPECT_FALSE(isPluginInstalled(state(), Plugin::Id{5})) << "the disk decides, whatever AllPlugins kept";
    EXPECT_FALSE(testsupport::alertMessage(state().rootForm.alert).has_value());
}

TEST_F(PluginRowLogicTest, AFailingRemovalStillRemovesTheRestAndNamesTheFileOnTheRootAlert) {
    const fs::path first = installedFile("Stuck.moti");
    const fs::path second = installedFile("Second.moti");
    // The first of the two files is the one that fails, so a routine that stopped at the first
    // error would leave the second on disk and be caught.
    operations_.failing = {first};
    store(plugin(6, {first, second}));

    PluginRowLogic(plugin(6), nullptr, out_).toggleInstall(*store_);

    EXPECT_TRUE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
    // One more dispatch than in an uninstall without failures, which ends after two. The first two
    // keep their places.
    ASSERT_EQ(store_->dispatched.size(), 3u);
    const auto* updated = store_->dispatched[0].as<unaflow::Actions::DidUpdateItem<Plugin>>();
    ASSERT_NE(updated, nullptr);
    // Only the removed file leaves the list. With the stuck one still listed and on disk the
    // plugin goes on counting as installed, so the next toggle is an uninstall again.
    EXPECT_EQ(updated->item.fileURLs, std::vector<fs::path>{first}) << "the copy lists what is still there";
    EXPECT_NE(store_->dispatched[1].as<Actions::ApluginUninstall>(), nullptr);
    EXPECT_EQ(out_.str(), "true\nfalse\n");
    const auto alert = testsupport::alertMessage(state().rootForm.alert);
    ASSERT_TRUE(alert.has_value());
    // A match of rfind at position 0 means the message starts with this text. What follows the
    // colon is the error's own wording and is left open.
    EXPECT_EQ(alert->rfind("Could not remove " + first.string() + ": ", 0), 0u) << *alert;
    EXPECT_EQ(alert->find("Second.moti"), std::string::npos);
    EXPECT_TRUE(isPluginInstalled(state(), Plugin::Id{6})) << "the stuck file is still listed and on disk";
}

TEST_F(PluginRowLogicTest, AStoredPathOutsideTheTemplatesFolderIsReportedAndKept) {
    // Lies in the temporary folder but beside the redirected root, so it is outside the templates
    // folder however that is laid out below the root.
    const fs::path outside = folder_.path() / "mine.txt";
    std::ofstream(outside) << "the user's own file";
    const fs::path inside = installedFile("Inside.moti");
    store(plugin(7, {outside, inside}));

    // Called without the card's logic, to pass an origin other than the globalRow that a card
    // reports.
    uninstallPlugin(Plugin::Id{7}, *store_, AnalyticsOrigin::userLibrary, RootFlow::id(), out_);

    EXPECT_TRUE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(inside));
    const auto alert = testsupport::alertMessage(state().rootForm.alert);
    ASSERT_TRUE(alert.has_value());
    EXPECT_NE(alert->find(outside.string()), std::string::npos);
    // The analytics action is again the second dispatch, and it is sent although one of the files
    // was kept.
    EXPECT_EQ(store_->dispatched[1].as<Actions::ApluginUninstall>()->origin, AnalyticsOrigin::userLibrary);

    // Nothing stored: nothing to remove, nothing dispatched.
    store_->dispatched.clear();
    uninstallPlugin(Plugin::Id{404}, *store_, AnalyticsOrigin::globalRow, RootFlow::id(), out_);
    EXPECT_TRUE(store_->dispatched.empty());
}

TEST_F(PluginRowLogicTest, TheOwnerGetsOnlyWhatTheCardCannotFinishItself) {
    std::vector<PluginActions> reached;
    // The callback records what is passed on to the owner. Plugin 8 is never stored, so the
    // install among the actions takes the download path.
    const PluginRowLogic logic(plugin(8), [&](const PluginActions& action) { reached.push_back(action); }, out_);
    for (const auto& action : {PluginActions::switchStatus(), PluginActions::deletePlugin(), PluginActions::openDetails(),
                               PluginActions::install(), PluginActions::openFCP(),
                               PluginActions::pluginType(PluginType::effect)}) {
        logic.pluginAction(action, *store_);
    }
    // Install, opening Final Cut Pro and the type chip are handled by the logic and must not reach
    // the owner as well, or they would be acted on twice.
    EXPECT_EQ(reached, (std::vector<PluginActions>{PluginActions::switchStatus(), PluginActions::deletePlugin(),
                                                   PluginActions::openDetails()}));
    // The four lines take 13 + 13 + 12 + 8 = 46 characters. Cutting there leaves open what the
    // last two actions print.
    EXPECT_EQ(out_.str().substr(0, 46), "switchStatus\ndeletePlugin\nopenDetails\ninstall\n");
}

TEST_F(PluginRowLogicTest, TypeChipsSelectTheirPluginTypesPage) {
    const PluginRowLogic logic(plugin(8), nullptr, out_);
    const struct {
        PluginType type;
        RootRouting::Route route;
    } cases[] = {
        {PluginType::title, RootRouting::Route::titles()},
        {PluginType::effect, RootRouting::Route::effects()},
        {PluginType::transition, RootRouting::Route::transactions()},
    };
    for (const auto& c : cases) {
        logic.pluginAction(PluginActions::pluginType(c.type), *store_);
        // Both fields have to follow the chip. The loop reuses one store, so a chip that did
        // nothing would leave the previous page selected and fail here.
        EXPECT_EQ(state().rootForm.selectedMenuItem, MenuItem::Id{c.route});
        EXPECT_EQ(state().rootForm.reservedMenuItem, MenuItem::Id{c.route});
    }
}

TEST_F(PluginRowLogicTest, OpeningFinalCutProWithoutOneRaisesTheRootAlert) {
    Plugin captions = plugin(777);
    // The identifier alone decides: 777 is the value SetUp put into the bundle entries, and 778 is
    // an ordinary plugin.
    EXPECT_TRUE(isCaptionsEntry(captions));
    EXPECT_FALSE(isCaptionsEntry(plugin(778)));
    PluginRowLogic(captions, nullptr, out_).pluginAction(PluginActions::openFCP(), *store_);
    // This one dispatch is what raises the alert, so no other action goes out when the start
    // fails.
    ASSERT_EQ(store_->dispatched.size(), 1u);
    EXPECT_EQ(testsupport::alertMessage(state().rootForm.alert), "Loomcut could not be started.");
}

TEST(PluginActionsTest, DescriptionsNameTheCaseAndTheType) {
    EXPECT_EQ(PluginActions::pluginType(PluginType::transition).description(), "pluginType(transition)");
    EXPECT_EQ(PluginActions::deletePlugin().description(), "deletePlugin");
    // The type is part of the comparison: two chips of different types are different actions,
    // though their case is the same.
    EXPECT_NE(PluginActions::pluginType(PluginType::title), PluginActions::pluginType(PluginType::effect));
}

}  // namespace
}  // namespace tessaloom

namespace tessaloom {
namespace {

TEST(PluginRowMetricsTest, PreviewWidthsFollowTheCard) {
    // The medium card gives its preview 37% of its width, held between 172 and 222: 500 wide gives
    // 185, while 400 would give 148 and 800 would give 296. The large card gives 54% with no lower
    // limit, so 100 gives 54.
    const struct {
        const PluginRowMetrics& metrics;
        int card;
        int preview;
    } cases[] = {
        {PluginRowMetrics::medium(), 400, 172},  // 148 raised to the minimum
        {PluginRowMetrics::medium(), 500, 185},
        {PluginRowMetrics::medium(), 800, 222},  // 296 lowered to the maximum
        {PluginRowMetrics::large(), 1000, 540},
        {PluginRowMetrics::large(), 100, 54},  // no minimum on the large card
    };
    for (const auto& c : cases) EXPECT_EQ(c.metrics.previewWidth(c.card), c.preview) << c.card;
    EXPECT_EQ(PluginRowMetrics::large().previewHeight, 256);
    // Equal to the smallest width, so the medium preview is square on a narrow card and wider than
    // high on others.
    EXPECT_EQ(PluginRowMetrics::medium().previewHeight, 172);
}

}  // namespace
}  // namespace tessaloom
