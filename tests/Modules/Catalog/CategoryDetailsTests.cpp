/*
 * Drives the category page's middleware through a test store against a loopback backend, then
 * checks both the form in the state and the requests the backend logged. A test first injects the
 * answer it wants, then dispatches opening, sort or load actions and waits with settle() before it
 * reads the result. A stalled request does not finish by itself, so those tests wait with
 * settleIntoStall() and let the old answer go later with releaseStalls().
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Modules/CategoryDetails/CategoryDetailsMiddleware.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/actions/LoadPage.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/Modules/Catalog/CatalogScreenTest.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;
using json = nlohmann::json;

std::string categoryPluginsPath(std::int64_t category) {
    return "/api/v1/categories/" + std::to_string(category) + "/plugins";
}

// A backend answer of `count` plugins, identifiers from `from` on.
std::string categoryPluginsBody(int count, std::int64_t from) {
    // An explicit array keeps a count of 0 as [] in the answer, where a default json value would
    // be dumped as null.
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        // Braced pairs that start with a string become one object, so count 25 from 100 gives
        // objects with identifiers 100 to 124.
        list.push_back({{"id", from + i}, {"name", "Plugin " + std::to_string(from + i)}});
    }
    return json{{"plugins", list}}.dump();
}

// The category page against a fresh loopback backend. In the fixture category 4 holds plugins 2
// ("Neon Lower Third") and 6 ("Chromatic Split"), category 1 plugins 1 and 2; newest first gives
// 6, 2 and 2, 1.
class CategoryDetailsTest : public catalogtest::CatalogScreenTest<CategoryDetailsMiddleware> {
protected:
    // The opening actions are built from the state as it is at the call, so a second visit can use
    // what the first one left there.
    void open(std::int64_t category) {
        test->dispatch(AnyAction(CategoryDetailsMiddleware::openingActions(state(), Category::Id{category})));
    }
    void sortBy(PluginSortedType type) { test->dispatch(AnyAction(CategoryDetailsMiddleware::sortChangeActions(type))); }
    void stallNext(std::int64_t category, std::string body) {
        backend.injectFault("GET", categoryPluginsPath(category), testsupport::BackendFault::stall(std::move(body), 1));
    }

    const CategoryDetailsForm& form() const { return state().categoryDetailsForm; }
    std::vector<std::int64_t> shown() const {
        std::vector<std::int64_t> ids;
        for (const auto& id : form().paginator.items()) ids.push_back(id.value);
        return ids;
    }
    std::vector<std::string> asked(std::int64_t category, const char* parameter) const {
        std::vector<std::string> values;
        for (auto& request : backend.requests()) {
            // A request without the parameter counts as "?", so the list keeps one entry per
            // request, in the order they were logged.
            if (request.path == categoryPluginsPath(category)) values.push_back(request.queryValue(parameter).value_or("?"));
        }
        return values;
    }
};

TEST_F(CategoryDetailsTest, OpeningAsksForPageOneWithTheSortAndShowsWhatWasRecordedAtOnceOnTheSecondVisit) {
    open(4);
    EXPECT_TRUE(shown().empty()) << "first visit: nothing recorded, placeholders";
    EXPECT_TRUE(form().paginator.isLoadingInitialPage());
    settle();
    EXPECT_EQ(shown(), (std::vector<std::int64_t>{6, 2}));
    EXPECT_EQ(form().paginator.page(), PaginationPage::lastPage(1)) << "fewer than 25 end paging";
    EXPECT_EQ(form().nextPage(state().categoryDetailsFlow), std::nullopt);
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("sort_by"), "newest");
    EXPECT_EQ(requests[0].queryValue("page"), "1");
    EXPECT_EQ(requests[0].queryValue("per_page"), "25");
    EXPECT_EQ(requests[0].queryValue("items_limit"), "4");

    // Category 1 replaces the list in between, so 6, 2 on the return must come from the record for
    // category 4 and not from leftovers.
    open(1);
    settle();
    open(4);
    EXPECT_EQ(shown(), (std::vector<std::int64_t>{6, 2})) << "second visit: the recorded plugins before any answer";
    EXPECT_TRUE(form().paginator.isLoading());
}

TEST_F(CategoryDetailsTest, TheSortPickerSendsEachOrdersTextAndRestartsAtPageOne) {
    open(4);
    settle();
    // Newest and A to Z both give 6, 2, and the other two both give 2, 6, so the lists alone
    // cannot tell the orders apart. The sort texts checked below do.
    const std::vector<std::pair<PluginSortedType, std::vector<std::int64_t>>> orders{
        {PluginSortedType::aToZ, {6, 2}}, {PluginSortedType::zToA, {2, 6}}, {PluginSortedType::oldest, {2, 6}}};
    for (const auto& [type, expected] : orders) {
        sortBy(type);
        settle();
        EXPECT_EQ(shown(), expected) << rawValue(type);
    }
    EXPECT_EQ(asked(4, "sort_by"), (std::vector<std::string>{"newest", "from_a_to_z", "from_z_to_a", "oldest"}));
    EXPECT_EQ(asked(4, "page"), (std::vector<std::string>{"1", "1", "1", "1"}));
}

TEST_F(CategoryDetailsTest, WithoutACategoryNothingIsAskedAndTheAlertSaysSo) {
    // No opening actions run first, so the form has no category when the load arrives.
    test->dispatch(AnyAction(unaflow::Actions::LoadPage(1, CategoryDetailsFlow::id())));
    settle();
    EXPECT_TRUE(backend.requests().empty());
    ASSERT_TRUE(form().alert.isPresented());
    EXPECT_EQ(unaflow::AlertBuilder::buildAlert(*form().alert.status.style()).message, "There is no category id");
}

TEST_F(CategoryDetailsTest, AFailedPageThreeShowsTheAlertAndIsAskedForAgain) {
    // A full page of 25 keeps paging on. With the fixture's two plugins nextPage() would be empty
    // and dereferencing it below would be undefined.
    backend.injectFault("GET", categoryPluginsPath(4), testsupport::BackendFault::answer(200, categoryPluginsBody(25, 100)));
    open(4);
    settle();
    backend.injectFault("GET", categoryPluginsPath(4), testsupport::BackendFault::answer(200, categoryPluginsBody(25, 200)));
    test->dispatch(AnyAction(unaflow::Actions::LoadPage(*form().nextPage(state().categoryDetailsFlow), CategoryDetailsFlow::id())));
    settle();
    backend.injectFault("GET", categoryPluginsPath(4), testsupport::BackendFault::answer(500, R"({"error":"down"})"));
    test->dispatch(AnyAction(unaflow::Actions::LoadPage(*form().nextPage(state().categoryDetailsFlow), CategoryDetailsFlow::id())));
    settle();
    EXPECT_TRUE(form().alert.isPresented());
    // The two good pages, 100 to 124 and 200 to 224, survive the failure of the third.
    EXPECT_EQ(shown().size(), 50u);
    EXPECT_EQ(form().nextPage(state().categoryDetailsFlow), 3) << "the failed page is asked for again";
    EXPECT_EQ(asked(4, "page"), (std::vector<std::string>{"1", "2", "3"}));
}

// The backend releases stalls once for good, so each stalled request gets a test of its own.
TEST_F(CategoryDetailsTest, ALateAnswerForAnOldCategoryIsDropped) {
    stallNext(4, categoryPluginsBody(3, 900));
    open(4);
    settleIntoStall();
    open(1);
    // The stalled request is still held back here, so this wait can end only if the middleware no
    // longer counts it as running.
    settle();
    backend.releaseStalls();
    settle();
    EXPECT_EQ(form().id, Category::Id{1});
    EXPECT_EQ(shown(), (std::vector<std::int64_t>{2, 1}));
    EXPECT_FALSE(form().alert.isPresented());
}

TEST_F(CategoryDetailsTest, ALateAnswerInTheOldSortIsDropped) {
    open(1);
    settle();
    // Identifiers 900 to 902 mark the stalled answer. A true oldest-first answer would be 1, 2,
    // the same as A to Z, and would not show which one was kept.
    stallNext(1, categoryPluginsBody(3, 900));
    sortBy(PluginSortedType::oldest);
    settleIntoStall();
    sortBy(PluginSortedType::aToZ);
    settle();
    backend.releaseStalls();
    settle();
    EXPECT_EQ(form().sortedType, PluginSortedType::aToZ);
    EXPECT_EQ(shown(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_FALSE(form().alert.isPresented());
}

}  // namespace
}  // namespace tessaloom
