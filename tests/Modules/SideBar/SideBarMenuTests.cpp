/*
 * Checks the side bar's fixed list of entries, how the selected entry is recognised, and what a
 * click does. A click either hands the entry's route id to the select callback or, for the entry
 * with a custom action, runs that action instead. The help tests swap the process-wide workspace
 * for one that records opened addresses, and supply the help address through the main bundle, so
 * no real browser starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AccessibilityIds/AccessibilityId.h"
#include "Modules/SideBar/HelpPage.h"
#include "Modules/SideBar/SideBarMenu.h"
#include "Platform/BundleInfo.h"
#include "Platform/DesktopWorkspace.h"
#include "Platform/RecordingUrlOpener.h"
#include "Platform/Workspace.h"

namespace tessaloom {
namespace {

using Route = RootRouting::Route;

// Compares every entry field by field with the table, so a change to a title, image, route id or
// identifier must be made in both places. Only the help entry has a custom action.
TEST(SideBarMenu, TheSevenEntriesInOrder) {
    struct Row {
        const char* title;
        const char* image;
        const char* imageFilled;
        const char* route;
        const char* identifier;
        bool hasAction;
    };
    const std::vector<Row> expected = {
        {"Main catalog", "iconHouse", "iconHouseFilled", "mainCatalog", "sideBar_buttonForMainCatalog", false},
        {"Titles", "iconText", "iconTextFilled", "titles", "sideBar_buttonForTitles", false},
        {"Effects", "iconStar", "iconStarFilled", "effects", "sideBar_buttonForEffects", false},
        {"Transitions", "iconTransition", "iconTransitionFilled", "transactions", "sideBar_buttonForTransactions", false},
        {"My library", "iconLibrary", "iconLibraryFilled", "myLibrary", "sideBar_buttonForMyLibrary", false},
        {"Information", "iconInfo", "iconInfoFilled", "settings", "sideBar_buttonForInformation", false},
        {"Help", "iconQuestion", "iconQuestionActive", "help", "sideBar_buttonForHelp", true},
    };
    const auto& items = sideBarMenuItems();
    // Fatal on a different count, because the loop reads both lists with the same index.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const auto& item = items[index];
        const auto& row = expected[index];
        EXPECT_EQ(item.title, row.title) << index;
        EXPECT_EQ(item.image, row.image) << index;
        EXPECT_EQ(item.imageFilled, row.imageFilled) << index;
        EXPECT_EQ(item.route.id(), row.route) << index;
        EXPECT_EQ(AccessibilityIds::elementValue(item.accesibility), row.identifier) << index;
        EXPECT_EQ(static_cast<bool>(item.customAction), row.hasAction) << index;
    }
    // Compares addresses, not contents: two calls must return the same list, which lets other code
    // keep references to its entries.
    EXPECT_EQ(&sideBarMenuItems(), &items) << "the list is built once";
}

// No selection matches no entry, and a route matches by its identity text. For a search that text
// includes the query, so "abc" and "abd" are different ids even though both are search routes.
TEST(SideBarMenu, SelectionComparesTheRoutesIdentityTexts) {
    const MenuItem& titles = sideBarMenuItems()[1];
    EXPECT_FALSE(isSelected(titles, std::nullopt));
    EXPECT_TRUE(isSelected(titles, MenuItem::Id{Route::titles()}));
    EXPECT_FALSE(isSelected(titles, MenuItem::Id{Route::effects()}));
    EXPECT_NE(MenuItem::Id{Route::search("abc")}, MenuItem::Id{Route::search("abd")});
    EXPECT_EQ(MenuItem::Id{Route::search("abc")}, MenuItem::Id{Route::search("abc")});
    // Equal ids must hash alike, but unequal ones may collide in general. This asks for more: the
    // query has to take part in the hash.
    EXPECT_NE(std::hash<MenuItem::Id>{}(MenuItem::Id{Route::search("abc")}), std::hash<MenuItem::Id>{}(MenuItem::Id{Route::search("abd")}));
}

// Returns a reference into the shared list, so it stays usable after the call. An unknown route
// throws, which fails the test with the name it looked for.
const MenuItem& entry(const std::string& route) {
    for (const auto& item : sideBarMenuItems()) {
        if (item.route.id() == route) return item;
    }
    throw std::runtime_error("no side-bar entry for " + route);
}

// Installs a desktop workspace over a recording opener and a main bundle with the help address
// (none: the key is absent), and puts both back afterwards.
class HelpAddress : public ::testing::Test {
protected:
    // Can be called again within a test, and each call replaces the whole bundle. An empty string
    // stores the key with an empty value, while nullopt leaves the key out; both must keep help
    // closed.
    void use(std::optional<std::string> address) {
        platform::InfoValue::Dictionary entries;
        if (address) entries.emplace_back(HelpPage::bundleKey, platform::InfoValue(*address));
        platform::BundleInfo::setMain(platform::BundleInfo(std::move(entries)));
    }
    void SetUp() override {
        // The current workspace is saved before the new one is installed, because TearDown has to
        // put that same one back for later tests.
        previous_ = platform::Workspace::current();
        platform::Workspace::install(std::make_shared<platform::DesktopWorkspace>(opener));
    }
    void TearDown() override {
        platform::Workspace::install(previous_);
        platform::BundleInfo::resetMain();
    }
    // Created with the fixture, so it exists before SetUp hands it to the workspace. The tests
    // keep this pointer to read what was opened.
    std::shared_ptr<platform::RecordingUrlOpener> opener = std::make_shared<platform::RecordingUrlOpener>();

private:
    std::shared_ptr<platform::Workspace> previous_;
};

TEST_F(HelpAddress, AClickWritesTheEntrysRouteEvenWhenSelectedAndHelpOnlyOpensThePage) {
    use("https://help.example.com/tessaloom");
    std::vector<std::string> written;
    const auto select = [&](const MenuItem::Id& id) { written.push_back(id.value.id()); };
    activate(entry("settings"), select);
    activate(entry("titles"), select);
    activate(entry("titles"), select);
    activate(entry("help"), select);
    // Four clicks give three ids: "titles" appears twice because clicking the selected entry
    // writes it again, and help adds none. Its click shows up in the opener instead.
    EXPECT_EQ(written, (std::vector<std::string>{"settings", "titles", "titles"}));
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://help.example.com/tessaloom"}));
}

TEST_F(HelpAddress, OnlyWebAddressesWithAHostReachTheBrowser) {
    struct Row {
        std::optional<std::string> address;
        bool opens;
    };
    const std::vector<Row> rows = {
        {"https://help.example.com/a", true},
        {"http://help.example.com/b", true},
        {"file:///etc/passwd", false},
        {"javascript:x", false},
        {"", false},
        {std::nullopt, false},
    };
    for (const auto& row : rows) {
        // The opener is shared by all rows, so an address opened by the previous row would
        // otherwise be counted again.
        opener->opened.clear();
        use(row.address);
        // Even when the address is refused, help must not fall back to selecting its route.
        activate(entry("help"), [](const MenuItem::Id&) { FAIL() << "help selected a route"; });
        const std::string shown = row.address.value_or("(missing)");
        EXPECT_EQ(opener->opened.size(), row.opens ? 1U : 0U) << shown;
        if (row.opens) {
            EXPECT_EQ(opener->opened.front(), *row.address) << shown;
        }
        // The page's own address() must agree with the click: it has a value exactly in the rows
        // that open.
        EXPECT_EQ(HelpPage::address().has_value(), row.opens) << shown;
    }
}

}  // namespace
}  // namespace tessaloom
