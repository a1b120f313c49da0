// The plugin page's logic against a real store and files in a temporary Movies folder: what the page
// reads, the opening group, the next-page rule, install against uninstall, Final Cut Pro, and the
// layout rules the view draws with.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Installation/FileOperations.h"
#include "Code/Common/Installation/FilesManager.h"
#include "Modules/PluginDetails/PluginDetailsLayout.h"
#include "Modules/PluginDetails/PluginDetailsPage.h"
#include "Modules/Root/AppState.h"
#include "Platform/PlatformPaths.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/DidLoadNestedItems.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/SetPaginationItems.h"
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
using unaflow::AnyAction;

// The same identifier keys the page's pagination and addresses its flow, so one action sent with
// it moves both.
const ::Flows::Id pagePaginatorKey = PluginDetailsFlow::id();

using plugintest::installedFile;
using PageDispatcher = plugintest::RecordingDispatcher;

// The real removal, failing for the file a test names.
class StuckRemoval final : public detail::FileOperations {
public:
    // Only the file name counts, not the folder, and an empty path switches the failure off. The
    // refusal returns before the real removal runs, so the named file stays on disk.
    fs::path stuck;
    std::error_code removeAll(const fs::path& path) override {
        if (!stuck.empty() && path.filename() == stuck.filename()) return std::make_error_code(std::errc::permission_denied);
        return FileOperations::removeAll(path);
    }
};

// Each test gets its own folder, store and recorder, while the path redirection and the file
// operations are process-wide and have to be put back afterwards.
class PluginDetailsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Redirecting comes first, so that paths looked up while the state is built, or later,
        // resolve under the temporary root.
        platform::PlatformPaths::redirectForTesting(folder_.path() / "root");
        detail::FileOperations::setForTesting(&operations_);
        test_ = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(roottest::FakeServices().services()));
        // The recorder passes actions on to the test store as well as keeping them, which is why
        // tests can check both the dispatched list and the resulting state.
        store_ = std::make_shared<PageDispatcher>(test_->dispatcher());
    }
    // Teardown runs backwards: the recorder goes before the store it was made from. The global
    // pointer to operations_ must be cleared here, since that object dies with the fixture.
    void TearDown() override {
        store_.reset();
        test_.reset();
        detail::FileOperations::setForTesting(nullptr);
        platform::PlatformPaths::resetRedirection();
    }

    static Plugin plugin(std::int64_t id, std::vector<fs::path> files = {}) { return plugintest::pluginWithFiles(id, std::move(files)); }
    // Identifiers run upwards from the first one, so sections(100, 3) gives 100, 101 and 102.
    // Separate ranges keep pages from overlapping.
    static std::vector<PluginPreviewSection> sections(std::int64_t from, int count) {
        std::vector<PluginPreviewSection> made;
        for (int i = 0; i < count; ++i) {
            PluginPreviewSection section;
            section.id = PluginPreviewSection::Id{from + i};
            section.name = "Section";
            made.push_back(section);
        }
        return made;
    }
    // Brings the state to a starting point, then empties the record, so that the list afterwards
    // holds only what the page itself sends. It also drops actions recorded by an earlier step of
    // the same test.
    void given(AnyAction action) {
        test_->dispatch(std::move(action));
        store_->dispatched.clear();
    }
    const AppState& state() const { return *test_->state(); }

    testsupport::TemporaryDirectory folder_;
    StuckRemoval operations_;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test_;
    std::shared_ptr<PageDispatcher> store_;
    std::ostringstream out_;
};

TEST_F(PluginDetailsPageTest, OpeningSendsTheFiveActionsInOrderWithTheSectionsStoredForThePlugin) {
    given(AnyAction(unaflow::Actions::DidUpdateItem<Plugin>(plugin(1))));
    // Sections 99 and 12 arrived for plugin 1 on an earlier visit, 5 for another plugin.
    given(AnyAction(unaflow::Actions::DidLoadNestedItems<Plugin::Id, PluginPreviewSection>(Plugin::Id{1}, sections(99, 1), pagePaginatorKey, false)));
    // A second arrival for the same plugin is added after the first instead of replacing it. The
    // expected order 99, 12 is the order of arrival, not a sorted one.
    given(AnyAction(unaflow::Actions::DidLoadNestedItems<Plugin::Id, PluginPreviewSection>(Plugin::Id{1}, sections(12, 1), pagePaginatorKey, false)));
    // Section 5 is stored under the same pagination key but for plugin 2, so it would show up in
    // the result if the lookup ignored the plugin.
    given(AnyAction(unaflow::Actions::DidLoadNestedItems<Plugin::Id, PluginPreviewSection>(Plugin::Id{2}, sections(5, 1), pagePaginatorKey, false)));

    const struct {
        std::int64_t id;
        std::vector<PluginPreviewSection::Id> stored;
        std::string name;
    } cases[] = {
        {1, {{99}, {12}}, "Plugin 1"},
        {3, {}, ""},  // neither sections nor the plugin stored: the group still loads it
    };
    for (const auto& c : cases) {
        const Plugin::Id id{c.id};
        // The group is computed from the state and compared whole, so a missing, extra or
        // reordered action fails. The name in the analytics action comes from the stored plugin
        // and is empty for plugin 3.
        EXPECT_EQ(PluginDetailsPage::didLoadGroup(state(), id),
                  (unaflow::ActionGroup{unaflow::Actions::SetPaginationItems<PluginPreviewSection::Id>(c.stored, pagePaginatorKey),
                                        Actions::LoadPluginDetails{id}, unaflow::Actions::LoadPage(1, pagePaginatorKey),
                                        Actions::LoadPluginReccomendations{id}, Actions::ApluginDetailsOpened{id, c.name}}))
            << c.id;
    }
}

// The steps build on each other: one paginator goes from loading, to a full page, to a short last
// page.
TEST_F(PluginDetailsPageTest, MoreSectionsAreAskedForOnlyAfterAFullPageAndNeverWhileOneLoads) {
    // Taken from the form's constant, so the test still means a full page if the page size
    // changes.
    const int full = PluginDetailsForm::sectionsPerPage;
    // Page 1 on its way: nothing.
    given(AnyAction(unaflow::Actions::LoadPage(1, pagePaginatorKey)));
    PluginDetailsPage::loadNewPageIfNeeded(*store_);
    EXPECT_TRUE(store_->dispatched.empty()) << "a page is loading";

    // A full first page: page 2.
    given(AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(1, full), pagePaginatorKey, false)));
    // The arrival ended the load, and a full page leaves open whether more exist, so page 2 is
    // requested.
    PluginDetailsPage::loadNewPageIfNeeded(*store_);
    ASSERT_EQ(store_->dispatched.size(), 1u);
    EXPECT_EQ(store_->dispatched[0], AnyAction(unaflow::Actions::LoadPage(2, pagePaginatorKey)));

    // Page 2 came short: the last page, nothing more.
    given(AnyAction(unaflow::Actions::DidLoadItems<PluginPreviewSection>(sections(100, 3), pagePaginatorKey, false)));
    // The request for page 2 recorded above also reached the state. These three sections finish
    // that load, and being fewer than a full page they mark the end, so the page stays silent
    // although it is idle.
    PluginDetailsPage::loadNewPageIfNeeded(*store_);
    EXPECT_TRUE(store_->dispatched.empty()) << "the last page was reached";
}

TEST_F(PluginDetailsPageTest, NotInstalledSendsTheDownloadGroupFromThePage) {
    // One listed file missing counts as not installed, whatever else is present.
    const Plugin stored = plugin(4, {installedFile("Here.moti"), FilesManager::templatesRoot() / "Gone.moti"});
    given(AnyAction(unaflow::Actions::DidUpdateItem<Plugin>(stored)));

    // The same call installs or uninstalls. Here Gone.moti is absent, so the install branch is
    // taken even though Here.moti exists.
    PluginDetailsPage::toggleInstall(Plugin::Id{4}, *store_, out_);

    ASSERT_EQ(store_->dispatched.size(), 1u);
    EXPECT_EQ(store_->dispatched[0],
              AnyAction(unaflow::ActionGroup{Actions::DownloadPlugin{state().allPlugins.byId().at(Plugin::Id{4})},
                                             Actions::ApluginInstall{Plugin::Id{4}, "Plugin 4", AnalyticsOrigin::pluginDetails}}));
    // The install branch must leave files that are already there alone.
    EXPECT_TRUE(fs::exists(stored.fileURLs[0]));
}

TEST_F(PluginDetailsPageTest, UninstallRemovesBothFilesAndAFailureBecomesThePagesAlert) {
    // The removable round runs first, then the stuck one. Both files are created anew each time
    // because the previous round deleted them.
    for (const bool oneStuck : {false, true}) {
        SCOPED_TRACE(oneStuck ? "second file stuck" : "both removable");
        const fs::path first = installedFile("First.moti");
        const fs::path second = installedFile("Second.moti");
        operations_.stuck = oneStuck ? second : fs::path();
        given(AnyAction(unaflow::Actions::DidUpdateItem<Plugin>(plugin(5, {first, second}))));
        // An empty status clears the page's alert, so a round can't pass or fail because of an
        // alert left by another.
        given(AnyAction(unaflow::Actions::UpdateFormField(PluginDetailsFormFields::alert(), unaflow::AlertBuilder::AlertStatus())));
        // Both files must exist at this point, otherwise the toggle would send a download instead
        // of removing anything.
        ASSERT_TRUE(PluginDetailsPage::read(state(), Plugin::Id{5}).isInstalled);

        PluginDetailsPage::toggleInstall(Plugin::Id{5}, *store_, out_);

        EXPECT_FALSE(fs::exists(first));
        // One failure does not undo the rest: First.moti is gone in both rounds, and Second.moti
        // remains only when stuck.
        EXPECT_EQ(fs::exists(second), oneStuck);
        // A lower bound, because the failing round may send more than these two actions, such as
        // the one that raises the alert.
        ASSERT_GE(store_->dispatched.size(), 2u);
        // Only the kind of action is checked here; what the update did to the plugin shows in the
        // isInstalled check below.
        EXPECT_NE(store_->dispatched[0].as<unaflow::Actions::DidUpdateItem<Plugin>>(), nullptr);
        EXPECT_EQ(store_->dispatched[1],
                  AnyAction(Actions::ApluginUninstall{Plugin::Id{5}, "Plugin 5", AnalyticsOrigin::pluginDetails}));
        // With the second file stuck, the plugin must now list Second.moti alone. If the removed
        // First.moti were still listed, one missing file would make the plugin read as not
        // installed.
        EXPECT_EQ(PluginDetailsPage::read(state(), Plugin::Id{5}).isInstalled, oneStuck) << "the stuck file stays listed and on disk";
        const auto alert = testsupport::alertMessage(state().pluginDetailsForm.alert);
        EXPECT_EQ(alert.has_value(), oneStuck);
        if (alert) {
            EXPECT_NE(alert->find("Second.moti"), std::string::npos) << *alert;
        }
        EXPECT_FALSE(testsupport::alertMessage(state().rootForm.alert).has_value()) << "the page's alert, not the window's";
        // The failure is switched off and the leftover file is deleted directly through the
        // filesystem, so no files or settings carry over.
        operations_.stuck.clear();
        fs::remove_all(FilesManager::templatesRoot());
    }
}

TEST_F(PluginDetailsPageTest, AMissingPluginReadsAsAnEmptyPageAndIsNeverInstalledOrTouched) {
    // The form now points at plugin 8, which is never put among the stored plugins.
    given(AnyAction(Actions::LoadPluginDetails{Plugin::Id{8}}));
    given(AnyAction(unaflow::Actions::DidUpdateItem<Plugin>(plugin(2))));
    given(AnyAction(unaflow::Actions::DidUpdateItem<Plugin>(plugin(3))));
    given(AnyAction(unaflow::Actions::DidLoadItems<Plugin>({plugin(2), plugin(3)}, pagePaginatorKey, false)));
    // The form recommends 2, 405 and 3; AllPlugins holds only 2 and 3 (as after the stored plugins
    // were emptied while the page was open).
    AppState shown = state();
    // The state is read-only through state(), so the recommendations are changed in a copy. The
    // store itself never sees 405.
    shown.pluginDetailsForm.recommendations = {Plugin::Id{2}, Plugin::Id{405}, Plugin::Id{3}};

    const auto page = PluginDetailsPage::read(shown, Plugin::Id{8});
    EXPECT_FALSE(page.plugin.has_value());
    EXPECT_FALSE(page.isInstalled);
    // The size is asserted before indexing. Skipping 405 keeps the order of the others, so 2, 405,
    // 3 reads as 2, 3.
    ASSERT_EQ(page.recommendations.size(), 2u) << "405 is not stored: skipped";
    EXPECT_EQ(page.recommendations[0].id, Plugin::Id{2});
    EXPECT_EQ(page.recommendations[1].id, Plugin::Id{3});

    // This call works on the store, not on the edited copy. Plugin 8 is absent there too, so there
    // is nothing to download or remove, and no analytics action goes out either.
    PluginDetailsPage::toggleInstall(Plugin::Id{8}, *store_, out_);
    EXPECT_TRUE(store_->dispatched.empty());
}

TEST_F(PluginDetailsPageTest, OpeningFinalCutProOnLinuxShowsTheNotFoundTextOnThePage) {
    // The failed start is reported through the page's own alert, and the window's alert must stay
    // empty.
    PluginDetailsPage::openCaptions(*store_);
    EXPECT_EQ(testsupport::alertMessage(state().pluginDetailsForm.alert), "Loomcut could not be started.");
    EXPECT_FALSE(testsupport::alertMessage(state().rootForm.alert).has_value());
}

// The widths fit 48 percent of the page, held between 400 and 774: a page of 800 would give 384
// and gets 400, one of 2000 would give 960 and gets 774. Height is 27.36 percent of the page
// without such limits, and the name grows from 38 to 50 at exactly 1500.
TEST(PluginDetailsLayoutTest, VideoSizesSpacingAndNameFollowThePageWidth) {
    const struct {
        double page;
        double width;
        double height;
        double spacing;
        int nameSize;
    } cases[] = {
        {800, 400, 218.88, 20, 38}, {1000, 480, 273.6, 24, 38}, {1499, 719.52, 410.1264, 35.976, 38},
        {1500, 720, 410.4, 36, 50}, {2000, 774, 547.2, 38.7, 50},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(PluginDetailsLayout::videoWidth(c.page), c.width) << c.page;
        // A tolerance is used because products such as 1499 times 0.2736 have no exact binary
        // value.
        EXPECT_NEAR(PluginDetailsLayout::videoHeight(c.page), c.height, 1e-9) << c.page;
        EXPECT_NEAR(PluginDetailsLayout::rowSpacing(PluginDetailsLayout::videoWidth(c.page)), c.spacing, 1e-9) << c.page;
        EXPECT_EQ(PluginDetailsLayout::nameFontSize(c.page), c.nameSize) << c.page;
    }
    // Spacing is 5 percent of the video width, so 2000 would give 100 and is held at 40. The
    // widest video in the table, 774, reaches only 38.7, so the cap needs a direct call.
    EXPECT_DOUBLE_EQ(PluginDetailsLayout::rowSpacing(2000), 40) << "capped";
}

// The result depends on the current flag as well as the width. At exactly 1200 a compact page
// turns regular and a regular one turns compact, while 1199 and 1201 leave the matching flag as it
// is.
TEST(PluginDetailsLayoutTest, TheCompactFlagSwitchesOnlyAcrossTwelveHundred) {
    const struct {
        bool compact;
        double width;
        bool after;
    } cases[] = {
        {true, 1100, true}, {true, 1199, true}, {true, 1200, false}, {true, 1300, false},
        {false, 1300, false}, {false, 1201, false}, {false, 1200, true}, {false, 1100, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PluginDetailsLayout::compactAfterReport(c.compact, c.width), c.after) << c.compact << " at " << c.width;
    }
}

TEST(PluginDetailsLayoutTest, OnlyAValidNonEmptyAddressGetsAVideo) {
    EXPECT_EQ(PluginDetailsLayout::videoAddress("https://videos.example/watch?v=abc"), "https://videos.example/watch?v=abc");
    // The three rejected forms are an empty text, a space inside the host and an IPv6 bracket that
    // is never closed.
    for (const char* bad : {"", "http://exa mple.com/x", "https://[::1"}) {
        EXPECT_FALSE(PluginDetailsLayout::videoAddress(bad).has_value()) << bad;
    }
}

TEST(PluginDetailsLayoutTest, NamespaceIdsComeOnlyFromTheirExactNames) {
    for (const auto id : {PluginDetailsNamespaceId::installArea, PluginDetailsNamespaceId::userGuideButton,
                          PluginDetailsNamespaceId::contactSupportButton}) {
        EXPECT_EQ(namespaceIdFromRawValue(rawValue(id)), id);
    }
    EXPECT_EQ(rawValue(PluginDetailsNamespaceId::userGuideButton), "userGuideButton");
    // Near misses: a different capital, a trailing space and a shorter word. Matching neither
    // folds case nor trims.
    for (const char* other : {"", "UserGuideButton", "userGuideButton ", "install"}) {
        EXPECT_FALSE(namespaceIdFromRawValue(other).has_value()) << other;
    }
}

}  // namespace
}  // namespace tessaloom
