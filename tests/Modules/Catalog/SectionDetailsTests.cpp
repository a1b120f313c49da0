/*
 * Runs the section page's middleware on the application's state against a loopback backend and
 * compares the paginator's keys and the logged requests with what is expected. A section lists
 * plugins or categories, so its items are identified by text that carries the kind, not by plain
 * numbers. Opening a section shows the items already stored for it, then page one from the backend
 * replaces them. Injected answers must be in place before the action that sends the request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Modules/Root/AppState.h"
#include "Modules/SectionDetails/SectionDetailsMiddleware.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/LoadPage.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/Modules/Catalog/CatalogScreenTest.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;

std::string sectionItemsPath(std::int64_t section) { return "/api/v1/sections/" + std::to_string(section) + "/items"; }

// The text must match the item's own identifier exactly. Plugin 2 and category 2 differ only in
// the prefix, which keeps them apart in one paginator.
std::string pluginKey(std::int64_t id) { return "pluginId(value: " + std::to_string(id) + ")"; }
std::string categoryKey(std::int64_t id) { return "categoryId(value: " + std::to_string(id) + ")"; }

// The section page against a fresh loopback backend. In the fixture section 1 lists plugins 6, 2, 5
// and 1 (newest first: 6, 5, 2, 1; by name: 6, 1, 2, 5), section 2 categories 3, 2 and 1 newest first.
class SectionDetailsTest : public catalogtest::CatalogScreenTest<SectionDetailsMiddleware> {
protected:
    void open(std::int64_t section) {
        test->dispatch(AnyAction(SectionDetailsMiddleware::openingActions(state(), Section::Id{section})));
    }
    void sortBy(PluginSortedType type) { test->dispatch(AnyAction(SectionDetailsMiddleware::sortChangeActions(type))); }

    const SectionDetailsForm& form() const { return state().sectionDetailsForm; }
    std::vector<std::string> shown() const {
        std::vector<std::string> ids;
        for (const auto& id : form().paginator.items()) ids.push_back(id.value);
        return ids;
    }
};

TEST_F(SectionDetailsTest, TheSectionsOwnItemsShowAtOnceThenPageOneReplacesThem) {
    // The stored section holds a single plugin while the backend answers with seven, so the lists
    // before and after the answer cannot be confused.
    Plugin held;
    held.id = Plugin::Id{6};
    held.name = "Chromatic Split";
    Section section;
    section.id = Section::Id{1};
    section.name = "New this week";
    section.itemsType = SectionType::plugins;
    section.items = {SectionItem{held}};
    // The section arrives under the main catalog's flow, as if the catalog had loaded it, so the
    // section page has not asked for anything yet.
    test->dispatch(AnyAction(unaflow::Actions::DidLoadItems<Section>({section}, unaflow::AnyHashable(MainCatalogFlow::id()), true)));

    open(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{pluginKey(6)}));
    settle();
    // The whole section, newest first: more than the catalog's row of four.
    EXPECT_EQ(shown(), (std::vector<std::string>{pluginKey(7), pluginKey(6), pluginKey(5), pluginKey(4), pluginKey(3),
                                                 pluginKey(2), pluginKey(1)}));
    const auto requests = backend.requests();
    // Showing stored items does not save the request: page one is still asked for, once.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, sectionItemsPath(1));
    EXPECT_EQ(requests[0].queryValue("sort_by"), "newest");
    EXPECT_EQ(requests[0].queryValue("page"), "1");
    EXPECT_EQ(requests[0].queryValue("per_page"), "25");
    EXPECT_EQ(requests[0].queryValue("items_limit"), "4");

    // Moving from plugins to categories must leave no plugin key behind, so the whole list is
    // compared.
    open(2);
    settle();
    EXPECT_EQ(shown(), (std::vector<std::string>{categoryKey(3), categoryKey(2), categoryKey(1)}));
    EXPECT_TRUE(state().allCategories.byId->contains(Category::Id{3})) << "the categories are stored";
}

TEST_F(SectionDetailsTest, WithoutASectionNothingIsAskedAndTheAlertSaysSo) {
    // The load comes without opening actions, so there is no section in the form to build a path
    // from.
    test->dispatch(AnyAction(unaflow::Actions::LoadPage(1, SectionDetailsFlow::id())));
    settle();
    EXPECT_TRUE(backend.requests().empty());
    ASSERT_TRUE(form().alert.isPresented());
    EXPECT_EQ(unaflow::AlertBuilder::buildAlert(*form().alert.status.style()).message, "There is no section id");
}

// The backend releases stalls once for good, so each stalled request gets a test of its own.
TEST_F(SectionDetailsTest, ALateAnswerForAnOldSectionIsDropped) {
    // The stalled answer is an empty list. If it were taken late, the seven items of section 1
    // would vanish, which the size check below would catch.
    backend.injectFault("GET", sectionItemsPath(2), testsupport::BackendFault::stall(R"({"items":[]})", 1));
    open(2);
    settleIntoStall();
    open(1);
    settle();
    backend.releaseStalls();
    settle();
    EXPECT_EQ(form().id, Section::Id{1});
    EXPECT_EQ(shown().size(), 7u);
    EXPECT_FALSE(form().alert.isPresented());
}

TEST_F(SectionDetailsTest, ALateAnswerInTheOldSortIsDropped) {
    open(1);
    settle();
    // The stall is injected after the first load has settled, so it holds the oldest-first request
    // and not the opening one.
    backend.injectFault("GET", sectionItemsPath(1), testsupport::BackendFault::stall(R"({"items":[]})", 1));
    sortBy(PluginSortedType::oldest);
    settleIntoStall();
    sortBy(PluginSortedType::aToZ);
    settle();
    backend.releaseStalls();
    settle();
    // By name the order is neither 7 down to 1 nor 1 up to 7, so this list proves that the last
    // chosen sort is the one shown.
    EXPECT_EQ(shown(), (std::vector<std::string>{pluginKey(7), pluginKey(6), pluginKey(3), pluginKey(1), pluginKey(2),
                                                 pluginKey(5), pluginKey(4)}));
    EXPECT_FALSE(form().alert.isPresented());
}

}  // namespace
}  // namespace tessaloom
