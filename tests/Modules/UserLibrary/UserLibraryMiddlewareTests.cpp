/*
 * Runs a store holding the application's state and the library's middleware against a loopback
 * backend, then checks three things: the requests that arrived, the actions that were reduced and
 * the state left behind. The usual path is to sign in as user 1, which by itself loads page 1,
 * dispatch an action, and settle until the middleware holds no cancelations. A prepared fault has
 * to be injected before the request it should answer is sent. Starting again replaces the store
 * and the middleware but keeps the test's backend, so loops over cases clear the recorded requests
 * and must allow for plugins that earlier cases deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Modules/Root/AppState.h"
#include "Modules/UserLibrary/UserLibraryMiddleware.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;
using json = nlohmann::json;
using Ids = std::vector<std::int64_t>;

const ::Flows::Id libraryFlowKey = UserLibraryFlow::id();
// The fixture's user 1 owns plugins 1 ("Glitch Title"), 3 ("Film Burn") and 5 ("Soft Zoom"), made in
// the order 3, 1, 5.
const std::string libraryPath = "/api/v1/users/1/plugins";

std::string pluginPath(std::int64_t id) { return "/api/v1/plugins/" + std::to_string(id); }

// A backend answer of `ids` as the user's plugins.
std::string pluginsBody(const Ids& ids) {
    // Starts as an explicit array because a default json value is null: with no ids the body must
    // read {"plugins":[]}, not {"plugins":null}.
    json list = json::array();
    for (auto id : ids) list.push_back({{"id", id}, {"name", "Plugin " + std::to_string(id)}});
    return json{{"plugins", list}}.dump();
}
// Consecutive ids, so range(200, 3) gives 200, 201, 202.
Ids range(std::int64_t from, int count) {
    Ids ids;
    for (int i = 0; i < count; ++i) ids.push_back(from + i);
    return ids;
}
testsupport::BackendFault answering(const Ids& ids) { return testsupport::BackendFault::answer(200, pluginsBody(ids)); }

// The library as it talks to a fresh loopback backend: a store with the application's state and the
// library's middleware.
class UserLibraryMiddlewareTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::pointClientsAt(backend); }

    // Replaces any earlier store and middleware, so a test that loops over cases gets fresh state
    // on each call while `backend` carries on.
    void start() {
        test = std::make_unique<unaflow::XCTestStore<AppState>>(AppState(services.services()));
        middleware = test->attach<UserLibraryMiddleware>("UserLibraryMiddleware");
    }
    // Starts signed in as user 1 and waits for the first page that the sign-in loads; `firstPage`
    // replaces the backend's own answer.
    void startSignedIn(std::optional<testsupport::BackendFault> firstPage = std::nullopt) {
        start();
        // The fault goes in before the sign-in, because the sign-in itself sends the request that
        // should meet it.
        if (firstPage) backend.injectFault("GET", libraryPath, *firstPage);
        signIn();
        settle();
    }
    void signIn() {
        User user = User::signedOut();
        user.id = User::Id{1};
        // The token comes from the backend for the same user id; the library's request is expected
        // to carry it in its Authorization header.
        user.token = backend.tokenFor(1);
        dispatch(AnyAction(Actions::SetUserSignedIn{user}));
    }

    void dispatch(AnyAction action) { test->dispatch(std::move(action)); }
    void loadPage(int page) { dispatch(AnyAction(unaflow::Actions::LoadPage(page, libraryFlowKey))); }
    // What the screen dispatches when the sort order is chosen.
    void sortBy(PluginSortedType order) {
        // The new order stands before the page load in the group, since the request for page 1 has
        // to be sent with the order just chosen.
        dispatch(AnyAction(unaflow::ActionGroup{unaflow::Actions::UpdateFormField(UserLibraryFormFields::sortBy(), order),
                                                unaflow::Actions::LoadPage(1, libraryFlowKey)}));
    }
    // Needs an idle flow and a page that is not the last. A failed ASSERT leaves only this helper:
    // the failure is recorded, no page is asked for, and the calling test runs on.
    void loadNextPage() {
        ASSERT_TRUE(state().userLibraryFlow.isNone());
        ASSERT_FALSE(form().paginator.page().isLastPage());
        loadPage(form().paginator.page().pageNumber() + 1);
    }

    // Keeps the store working until `done` holds, and records a failure if that does not come
    // about.
    void settle(const std::function<bool()>& done) { ASSERT_TRUE(testsupport::settleUntil(*test, done)); }
    // Until nothing runs any more.
    void settle() {
        // Each running piece of middleware work is taken to have a cancelation, so an empty set
        // means that no answer is still awaited.
        settle([this] { return middleware->cancelations().empty(); });
    }

    const AppState& state() const { return *test->state(); }
    const UserLibraryForm& form() const { return state().userLibraryForm; }
    // The ids in list order. Every call builds a new vector, so callers that need both begin() and
    // end() must keep the result in a variable first.
    Ids shown() const {
        Ids ids;
        for (const auto& id : form().paginator.items()) ids.push_back(id.value);
        return ids;
    }
    // The alert's message, or nothing when no alert is presented; the check comes first because
    // the style is dereferenced right after it.
    std::optional<std::string> alertText() const {
        if (!form().alert.isPresented()) return std::nullopt;
        return unaflow::AlertBuilder::buildAlert(*form().alert.status.style()).message;
    }
    // Compares the whole path and leaves the query out, so every page of the list matches the same
    // path. The matches keep the order in which the backend lists them.
    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& method, const std::string& path) const {
        std::vector<testsupport::RecordedRequest> found;
        for (auto& request : backend.requests()) {
            if (request.method == method && request.path == path) found.push_back(request);
        }
        return found;
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        // A request without a page parameter shows up as "?", so it fails a comparison instead of
        // vanishing from the list.
        for (auto& request : requestsTo("GET", libraryPath)) pages.push_back(request.queryValue("page").value_or("?"));
        return pages;
    }
    // The descriptions of the reduced actions after the first one that `from` matches.
    std::vector<std::string> reducedAfter(const std::string& from) const {
        const auto all = test->reducedDescriptions();
        // Matches by prefix, as descriptions may go on after the action's name. With DeletePlugin,
        // LoadPage, PluginDeleted reduced in that order, "DeletePlugin" yields the last two;
        // without a match the result is empty.
        const auto start = std::find_if(all.begin(), all.end(), [&](const std::string& d) { return d.starts_with(from); });
        return start == all.end() ? std::vector<std::string>{} : std::vector<std::string>(start + 1, all.end());
    }

    // Members are destroyed in reverse order, so the backend outlives the middleware and the store
    // that talk to it.
    testsupport::TestBackend backend;
    roottest::FakeServices services;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test;
    std::shared_ptr<UserLibraryMiddleware> middleware;
};

TEST_F(UserLibraryMiddlewareTest, ASignInLoadsTheFirstPageNewestFirstWithoutTheScreen) {
    startSignedIn();

    EXPECT_EQ(shown(), (Ids{5, 1, 3}));
    // Three plugins are fewer than the 25 asked for, which makes page 1 the last page without a
    // second request.
    EXPECT_EQ(form().paginator.page(), PaginationPage::lastPage(1));
    EXPECT_TRUE(state().userLibraryFlow.isNone());
    EXPECT_TRUE(state().allPlugins.byId().contains(Plugin::Id{5}));
    EXPECT_TRUE(test->reduced<unaflow::Actions::LoadPage>().empty()) << "a sign-in asks for no page through the paginator";

    const auto requests = requestsTo("GET", libraryPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("page"), "1");
    EXPECT_EQ(requests[0].queryValue("per_page"), "25");
    EXPECT_EQ(requests[0].queryValue("sort_by"), "newest");
    EXPECT_EQ(requests[0].queryValue("name_query"), std::nullopt);
    EXPECT_EQ(requests[0].header("Authorization"), state().userForm.user().token);
}

// A page with fewer than 25 plugins ends the list. When the first page holds exactly 25, the end
// shows only in the answer to page 2: 25 + 3 gives 28 shown, 25 + 0 leaves 25, and both end on
// page 2.
TEST_F(UserLibraryMiddlewareTest, PagingStopsAtAShortOrEmptyPage) {
    struct Case {
        const char* name;
        Ids firstPage;
        std::optional<Ids> secondPage;  // asked for only when the first is full
        std::size_t shownAfter;
        PaginationPage pageAfter;
    };
    const std::vector<Case> cases{
        {"an empty library", {}, std::nullopt, 0, PaginationPage::lastPage(1)},
        {"a full page, then the end", range(100, 25), range(200, 3), 28, PaginationPage::lastPage(2)},
        {"a full page, then an empty one", range(100, 25), Ids{}, 25, PaginationPage::lastPage(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        startSignedIn(answering(c.firstPage));
        // Tests whether a second page is given, not whether it has plugins: the empty Ids{} of the
        // last case still counts as an answer to page 2.
        if (c.secondPage) {
            backend.injectFault("GET", libraryPath, answering(*c.secondPage));
            loadNextPage();
            settle();
        }
        EXPECT_EQ(shown().size(), c.shownAfter);
        EXPECT_EQ(form().paginator.page(), c.pageAfter);
        EXPECT_TRUE(state().userLibraryFlow.isNone());
        // One request per page reached: 1 for the empty library, 2 for the other cases, with none
        // sent past the end.
        EXPECT_EQ(pagesAsked().size(), static_cast<std::size_t>(c.pageAfter.pageNumber()));
        EXPECT_FALSE(alertText().has_value());
    }
}

TEST_F(UserLibraryMiddlewareTest, ASortChangeShowsOnlyTheNewOrderEvenWhileTheOldFirstPageStalls) {
    for (bool stallFirst : {false, true}) {
        SCOPED_TRACE(stallFirst ? "while page 1 stalls" : "after page 1 arrived");
        backend.clearRequests();
        start();
        if (stallFirst) {
            // The ids 900 and 901 are not among the fixture's plugins, so the held answer could be
            // recognised if it ever reached the list.
            backend.injectFault("GET", libraryPath, testsupport::BackendFault::stall(pluginsBody({900, 901}), 1));
            signIn();
            test->runUntilIdle();
            // Makes sure the old request is really held at the backend before the sort changes;
            // otherwise the two loads might not overlap.
            ASSERT_TRUE(backend.waitForStall());
        } else {
            signIn();
            settle();
            ASSERT_EQ(shown(), (Ids{5, 1, 3}));
        }

        sortBy(PluginSortedType::oldest);
        // The new order has to appear while the old answer is still held. Only then is the stall
        // released, and the second settle gives the late answer its chance to do harm.
        settle([this] { return shown() == Ids{3, 1, 5}; });
        backend.releaseStalls();
        settle();

        EXPECT_EQ(shown(), (Ids{3, 1, 5}));
        EXPECT_EQ(form().sortBy, PluginSortedType::oldest);
        EXPECT_EQ(requestsTo("GET", libraryPath).back().queryValue("sort_by"), "oldest");
        for (const auto& delivered : test->reduced<unaflow::Actions::DidLoadItems<Plugin>>()) {
            EXPECT_NE(delivered.items.front().id, Plugin::Id{900}) << "the old order's page never landed";
        }
        // Giving up the old load must not be reported as a failure.
        EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty());
        EXPECT_TRUE(state().userLibraryFlow.isNone());
    }
}

// A 401 ends the session instead of raising an alert, whether it answers a load or a deletion.
// Logging out empties the list and the flow, and the same store can then sign in again.
TEST_F(UserLibraryMiddlewareTest, A401SignsOutWithoutAnAlertAndTheNextSignInLoadsAgain) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
    };
    const std::vector<Case> cases{{"loading", "GET", libraryPath}, {"deleting", "DELETE", pluginPath(1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSignedIn();
        // Injected after the first load, so that the 401 meets the request made below and not the
        // one from the sign-in.
        backend.injectFault(c.method, c.path, testsupport::BackendFault::answer(401, R"({"errors":{"base":"expired"}})"));
        test->clearReducedActions();
        if (c.method == "GET") {
            loadPage(1);
        } else {
            dispatch(AnyAction(Actions::DeletePlugin{Plugin::Id{1}}));
        }
        settle();

        EXPECT_EQ(test->reduced<Actions::Logout>().size(), 1u);
        EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty());
        EXPECT_TRUE(test->reduced<Actions::PluginDeleted>().empty());
        EXPECT_FALSE(alertText().has_value());
        EXPECT_FALSE(state().userForm.isSignedIn());
        EXPECT_TRUE(state().userLibraryFlow.isNone());
        EXPECT_TRUE(shown().empty());

        // Cleared so that only the second sign-in's request is counted. Plugin 1 is back in the
        // list in both cases, because a deletion answered with 401 never took place.
        backend.clearRequests();
        signIn();
        settle();
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
        EXPECT_EQ(shown(), (Ids{5, 1, 3}));
    }
}

TEST_F(UserLibraryMiddlewareTest, AnyOtherFailureIsOneAlertAndKeepsTheList) {
    struct Case {
        const char* name;
        std::string method;
        std::string path;
        std::optional<testsupport::BackendFault> fault;  // none: the backend's own answer
        std::int64_t deleting;                            // 0: a reload of page 1
    };
    // The undecodable list arrives with status 200, so that failure comes from reading the body
    // and not from the status. Plugin 2 is not one of user 1's, and the backend's own answer is
    // enough to make that deletion fail.
    const std::vector<Case> cases{
        {"a server failure", "GET", libraryPath, testsupport::BackendFault::answer(503, "Service Unavailable", "text/plain"), 0},
        {"an undecodable list", "GET", libraryPath, testsupport::BackendFault::answer(200, R"({"plugins":"three"})"), 0},
        {"a plugin the account no longer has", "DELETE", pluginPath(2), std::nullopt, 2},
        {"a deletion the server refuses", "DELETE", pluginPath(1), testsupport::BackendFault::answer(500, R"({"error":"x"})"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSignedIn();
        if (c.fault) backend.injectFault(c.method, c.path, *c.fault);
        backend.clearRequests();
        test->clearReducedActions();
        if (c.deleting == 0) {
            loadPage(1);
        } else {
            dispatch(AnyAction(Actions::DeletePlugin{Plugin::Id{c.deleting}}));
        }
        settle();

        const auto errors = test->reduced<unaflow::Actions::Error>();
        ASSERT_EQ(errors.size(), 1u);
        // The error carries the library's key, which is what lets the library's form take it up as
        // its alert.
        EXPECT_EQ(errors[0].id, unaflow::AnyHashable(libraryFlowKey));
        ASSERT_TRUE(alertText().has_value());
        EXPECT_FALSE(alertText()->empty());
        EXPECT_EQ(shown(), (Ids{5, 1, 3})) << "the list stays";
        EXPECT_TRUE(state().userLibraryFlow.isNone());
        EXPECT_TRUE(state().userForm.isSignedIn());
        EXPECT_TRUE(test->reduced<Actions::PluginDeleted>().empty());
        // The reload cases send a page request themselves, so the check for no requests fits only
        // the deletions.
        if (c.deleting != 0) {
            EXPECT_TRUE(pagesAsked().empty()) << "a failed deletion reloads nothing";
        }
    }
}

// After the server accepts a deletion, the current page's LoadPage is reduced first and
// PluginDeleted next. The reload brings that page up to date, while PluginDeleted takes the plugin
// out wherever it stands in the list.
TEST_F(UserLibraryMiddlewareTest, ADeletionReloadsTheCurrentPageThenReportsAndTheListLosesThePlugin) {
    struct Case {
        const char* name;
        std::vector<Ids> pages;  // what the backend gives for pages 1..n before the deletion
        std::string reloaded;
        std::int64_t plugin;  // one of user 1's (each case deletes its own: the backend lives on)
    };
    // On page 3 the deleted plugin stands on page 2, where a reload of page 3 cannot reach it.
    Ids secondPage = range(300, 25);
    // Puts plugin 5 in place of id 307, in the middle of page 2.
    secondPage[7] = 5;
    const std::vector<Case> cases{
        {"on page 1", {}, "1", 1},
        {"on page 3", {range(100, 25), secondPage, range(400, 25)}, "3", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pages.empty()) {
            startSignedIn();
        } else {
            startSignedIn(answering(c.pages[0]));
            // Starts at index 1 because the sign-in has already loaded pages[0]; index 1 answers
            // page 2 and index 2 answers page 3.
            for (std::size_t page = 1; page < c.pages.size(); ++page) {
                backend.injectFault("GET", libraryPath, answering(c.pages[page]));
                loadNextPage();
                settle();
            }
        }
        const auto listed = shown();
        ASSERT_EQ(std::count(listed.begin(), listed.end(), c.plugin), 1) << "(setup) the plugin is listed";
        backend.clearRequests();
        test->clearReducedActions();

        dispatch(AnyAction(Actions::DeletePlugin{Plugin::Id{c.plugin}}));
        settle();

        EXPECT_EQ(requestsTo("DELETE", pluginPath(c.plugin)).size(), 1u);
        const auto after = reducedAfter("DeletePlugin");
        // Guards the two index reads below; further actions may follow, such as the reloaded
        // plugins.
        ASSERT_GE(after.size(), 2u);
        EXPECT_TRUE(after[0].starts_with("LoadPage")) << after[0];
        EXPECT_NE(after[0].find(c.reloaded), std::string::npos) << after[0];
        EXPECT_TRUE(after[1].starts_with("PluginDeleted")) << after[1];
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>{c.reloaded}));
        const auto list = shown();
        EXPECT_EQ(std::count(list.begin(), list.end(), c.plugin), 0) << "the plugin left the list";
        EXPECT_TRUE(state().userLibraryFlow.isNone());
        EXPECT_FALSE(alertText().has_value());
    }
}

// A deletion asked for while another runs is dropped, not queued: even after the first one
// finishes, no request for plugin 3 goes out.
TEST_F(UserLibraryMiddlewareTest, ASecondDeletionWhileOneRunsStartsNothing) {
    startSignedIn();
    backend.injectFault("DELETE", pluginPath(1), testsupport::BackendFault::stall("{}", 1));
    dispatch(AnyAction(Actions::DeletePlugin{Plugin::Id{1}}));
    test->runUntilIdle();
    ASSERT_TRUE(backend.waitForStall());

    dispatch(AnyAction(Actions::DeletePlugin{Plugin::Id{3}}));
    // The second deletion has to be handled while the first is still held. Were the stall released
    // earlier, the first could be over by then and the test would prove nothing.
    test->runUntilIdle();
    backend.releaseStalls();
    settle();

    EXPECT_EQ(requestsTo("DELETE", pluginPath(1)).size(), 1u);
    EXPECT_TRUE(requestsTo("DELETE", pluginPath(3)).empty());
}

// Neither a page load, nor a deletion, nor a sign-in action that carries a signed-out user may
// reach the backend, and none of them counts as an error.
TEST_F(UserLibraryMiddlewareTest, WithoutASignedInUserNothingIsAsked) {
    start();
    loadPage(1);
    dispatch(AnyAction(Actions::DeletePlugin{Plugin::Id{1}}));
    dispatch(AnyAction(Actions::SetUserSignedIn{User::signedOut()}));
    settle();
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty());
}

TEST_F(UserLibraryMiddlewareTest, AnotherScreensPageRequestIsIgnored) {
    startSignedIn();
    backend.clearRequests();
    loadPage(1);
    // Asks for page 2 under another flow's id, so a middleware that overlooked the id would add a
    // "2" to the pages asked for.
    dispatch(AnyAction(unaflow::Actions::LoadPage(2, ::Flows::Id{"MainCatalogFlow"})));
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
}

}  // namespace
}  // namespace tessaloom
