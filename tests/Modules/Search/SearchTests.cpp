/*
 * Tests the search results from typed text to filled lists, with the real form and middleware
 * talking to a loopback backend. Typing dispatches a query update followed by a load of page one
 * for categories and for plugins; answers are reduced into two independent paginators. The tests
 * then compare the form with the requests the backend saw and the actions that were reduced.
 * Faults must be injected before the action that triggers the request, and settle() has to come
 * before results are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/HeaderBar/SearchQueryActions.h"
#include "Modules/Root/AppState.h"
#include "Modules/Search/SearchMiddleware.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/Modules/Catalog/CatalogScreenTest.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;
using json = nlohmann::json;

constexpr const char* searchPluginsPath = "/api/v1/plugins";
constexpr const char* searchCategoriesPath = "/api/v1/categories";

// Builds an answer with consecutive ids: ("plugins", 3, 900) gives plugins 900, 901 and 902, named
// "Found 900" to "Found 902". A count of 0 gives an empty array under the key, not a missing one.
std::string searchPageBody(const char* key, int count, std::int64_t from) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"id", from + i}, {"name", "Found " + std::to_string(from + i)}});
    return json{{key, list}}.dump();
}

// The search results against a fresh loopback backend, fed as the header bar feeds them. In the
// fixture "neon" finds plugin 2 and no category, "titles" category 1 and no plugin.
class SearchTest : public catalogtest::CatalogScreenTest<SearchMiddleware> {
protected:
    void type(const std::string& text) { test->dispatch(AnyAction(searchQueryActions(text))); }
    // Asks for the next page the way a list does on reaching its end: the form derives the number
    // from its paginator and the flow's state. If there is no next page, the assertion fails and
    // nothing is dispatched.
    void more(bool plugins) {
        const auto page = plugins ? form().nextPluginsPage(state().searchPluginsFlow)
                                  : form().nextCategoriesPage(state().searchCategoriesFlow);
        ASSERT_TRUE(page.has_value());
        test->dispatch(AnyAction(unaflow::Actions::LoadPage(
            *page, plugins ? SearchPluginsFlow::id() : SearchCategoriesFlow::id())));
    }

    const SearchForm& form() const { return state().searchForm; }
    // The initial form but for the alert's fresh identifier.
    void expectReset() const {
        EXPECT_EQ(form().query, "");
        EXPECT_TRUE(plugins().empty());
        EXPECT_TRUE(categories().empty());
        EXPECT_EQ(form().paginatorPlugins, SearchForm::initial().paginatorPlugins);
        EXPECT_EQ(form().paginatorCategories, SearchForm::initial().paginatorCategories);
        EXPECT_FALSE(form().alert.isPresented());
    }
    // Ids in the order the paginator holds them, so comparisons check the order as well as the
    // contents.
    std::vector<std::int64_t> plugins() const { return catalogtest::idValues(form().paginatorPlugins); }
    std::vector<std::int64_t> categories() const { return catalogtest::idValues(form().paginatorCategories); }
    // One value for each request to the path, in order of arrival. A request without the parameter
    // counts as "-", so the length still equals the number of requests.
    std::vector<std::string> asked(const char* path, const char* parameter) const {
        std::vector<std::string> values;
        for (auto& request : backend.requests()) {
            if (request.path == path) values.push_back(request.queryValue(parameter).value_or("-"));
        }
        return values;
    }
};

TEST_F(SearchTest, ATextAsksBothListsForPageOneByNameAloneAndFillsThem) {
    type("neon");
    test->runUntilIdle();
    const auto reduced = test->reducedActions();
    // A lower bound, as further actions may already have been reduced; only the first three and
    // their order are fixed.
    ASSERT_GE(reduced.size(), 3u);
    EXPECT_TRUE(reduced[0].value.is<Actions::UpdateSearchQuery>());
    EXPECT_EQ(reduced[1].value, AnyAction(unaflow::Actions::LoadPage(1, SearchCategoriesFlow::id())));
    EXPECT_EQ(reduced[2].value, AnyAction(unaflow::Actions::LoadPage(1, SearchPluginsFlow::id())));
    settle();
    EXPECT_EQ(form().query, "neon");
    EXPECT_EQ(plugins(), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(categories().empty());
    ASSERT_EQ(backend.requests().size(), 2u);
    for (const auto& request : backend.requests()) {
        EXPECT_EQ(request.queryValue("name_query"), "neon") << request.path;
        EXPECT_EQ(request.queryValue("page"), "1") << request.path;
        EXPECT_EQ(request.queryValue("per_page"), "25") << request.path;
        // The parameter must be absent altogether: search sends neither a sort order nor a plugin
        // type, only the name and the paging.
        EXPECT_EQ(request.queryValue("sort_by"), std::nullopt) << request.path;
        EXPECT_EQ(request.queryValue("plugin_type"), std::nullopt) << request.path;
    }
    // One analytics action for the whole search, not one for each list.
    EXPECT_EQ(test->reduced<Actions::Asearch>(), (std::vector<Actions::Asearch>{{"neon"}}));
}

TEST_F(SearchTest, TheTextReachesTheBackendAsTypedAndEscaped) {
    // Two blanks count as text and are searched for, unlike the empty string. The others contain
    // characters with a meaning in a URL, such as &, +, = and #, which would cut or change the
    // value if sent unescaped.
    const std::vector<std::string> texts{"  ", "50% \"off\"", "café & Ünïcode", "a+b=c?d#e"};
    for (const auto& text : texts) {
        // The log is cleared in each round, so the single expected value belongs to the current
        // text.
        backend.clearRequests();
        type(text);
        settle();
        EXPECT_EQ(form().query, text);
        EXPECT_EQ(asked(searchPluginsPath, "name_query"), (std::vector<std::string>{text}));
        EXPECT_EQ(asked(searchCategoriesPath, "name_query"), (std::vector<std::string>{text}));
    }
}

TEST_F(SearchTest, ListsEndOnAShortPageOrAnEmptyPageAfterAFullOne) {
    // With 25 items to a page, 24 categories mean that page 1 was the last, while 25 plugins leave
    // open whether more follow.
    backend.injectFault("GET", searchCategoriesPath, testsupport::BackendFault::answer(200, searchPageBody("categories", 24, 1)));
    backend.injectFault("GET", searchPluginsPath, testsupport::BackendFault::answer(200, searchPageBody("plugins", 25, 1)));
    type("found");
    settle();
    EXPECT_EQ(form().paginatorCategories.page(), PaginationPage::lastPage(1));
    EXPECT_EQ(form().nextCategoriesPage(state().searchCategoriesFlow), std::nullopt);
    EXPECT_EQ(form().paginatorPlugins.page(), PaginationPage::number(1));

    // Page 2 comes back empty: it is marked as the last page, and the 25 plugins of page 1 stay.
    backend.injectFault("GET", searchPluginsPath, testsupport::BackendFault::answer(200, searchPageBody("plugins", 0, 1)));
    more(true);
    settle();
    EXPECT_EQ(form().paginatorPlugins.page(), PaginationPage::lastPage(2));
    EXPECT_EQ(plugins().size(), 25u);
    EXPECT_EQ(asked(searchPluginsPath, "page"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(SearchTest, AFailedPageThreeKeepsTheCardsRaisesTheAlertAndIsAskedForAgain) {
    backend.injectFault("GET", searchPluginsPath, testsupport::BackendFault::answer(200, searchPageBody("plugins", 25, 1)));
    type("found");
    settle();
    // Ids 100 to 124 do not overlap with 1 to 25 of the first page, so both pages together give 50
    // distinct plugins.
    backend.injectFault("GET", searchPluginsPath, testsupport::BackendFault::answer(200, searchPageBody("plugins", 25, 100)));
    more(true);
    settle();
    backend.injectFault("GET", searchPluginsPath, testsupport::BackendFault::answer(500, R"({"error":"down"})"));
    more(true);
    settle();
    EXPECT_TRUE(form().alert.isPresented());
    EXPECT_EQ(plugins().size(), 50u);
    // The failed page does not advance the paginator: two pages are loaded, so the next one is
    // still 3 and asking again repeats the same request.
    EXPECT_EQ(form().nextPluginsPage(state().searchPluginsFlow), 3);
    EXPECT_EQ(asked(searchPluginsPath, "page"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(SearchTest, AClearedTextResetsTheFormAndAsksNothing) {
    type("neon");
    settle();
    // Raises the alert, so that the reset below has one to clear in addition to the query and the
    // lists.
    test->dispatch(AnyAction(unaflow::Actions::Error(std::string("down"), SearchCategoriesFlow::id())));
    ASSERT_TRUE(form().alert.isPresented()) << "either list's error raises the alert";
    // Both logs are emptied so that the checks at the end see only what clearing the text causes.
    backend.clearRequests();
    test->clearReducedActions();
    type("");
    settle();
    expectReset();
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_TRUE(test->reduced<Actions::Asearch>().empty());
}

// The identifier is compared by type as well as by value, so a Flows::Id spelled "SearchForm" does
// not match the plain string.
TEST_F(SearchTest, OnlyTheQueryAddressedToTheFormByItsPlainTextChangesIt) {
    const struct {
        const char* why;
        unaflow::AnyHashable id;
        std::string expected;
    } cases[] = {
        {"the plain text", unaflow::AnyHashable(std::string("SearchForm")), "abc"},
        {"a flow identifier of the same name", unaflow::AnyHashable(Flows::Id{"SearchForm"}), ""},
        {"another text", unaflow::AnyHashable(std::string("HeaderBarForm")), ""},
    };
    for (const auto& c : cases) {
        SearchForm form;
        form.reduce(AnyAction(Actions::UpdateSearchQuery{c.id, "abc"}));
        EXPECT_EQ(form.query, c.expected) << c.why;
    }
    SearchForm form;
    // An alert status sent under the category list's identifier is ignored, although an Error
    // under that same identifier does raise the alert.
    form.reduce(AnyAction(unaflow::Actions::UpdateAlertStatus(unaflow::AlertBuilder::AlertStatus::error(std::string("x")),
                                                             SearchCategoriesFlow::id())));
    EXPECT_FALSE(form.alert.isPresented()) << "only the plugin list's alert status is taken";
}

// The backend releases stalls once for good, so each stalled request gets a test of its own.
TEST_F(SearchTest, ResultsForAnOlderTextArrivingLateAreDropped) {
    // The held-back answer for "ne" carries ids 900 to 902, which the search for "neon" does not
    // find, so any of it leaking into the list would be visible.
    backend.injectFault("GET", searchPluginsPath, testsupport::BackendFault::stall(searchPageBody("plugins", 3, 900), 1));
    type("ne");
    // The request for "ne" has to be waiting in the backend before the new text is typed;
    // otherwise the late arrival would not be tested.
    settleIntoStall();
    type("neon");
    settle();
    backend.releaseStalls();
    settle();
    EXPECT_EQ(form().query, "neon");
    // Plugin 2 is the result for "neon"; the answer released afterwards neither replaces it nor
    // adds to it.
    EXPECT_EQ(plugins(), (std::vector<std::int64_t>{2}));
    // The overtaken search leaves no analytics action either.
    EXPECT_EQ(test->reduced<Actions::Asearch>(), (std::vector<Actions::Asearch>{{"neon"}}));
}

TEST_F(SearchTest, ResultsArrivingAfterTheTextWasClearedAreDropped) {
    backend.injectFault("GET", searchPluginsPath, testsupport::BackendFault::stall(searchPageBody("plugins", 3, 900), 1));
    type("ne");
    settleIntoStall();
    type("");
    // The cleared text is reduced before the stall is released, so the old answer meets a form
    // that has already been reset.
    test->runUntilIdle();
    backend.releaseStalls();
    settle();
    // Had the late answer been taken, the plugin list would hold three entries instead of none.
    expectReset();
}

}  // namespace
}  // namespace tessaloom
