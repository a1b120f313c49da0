/*
 * Runs the plugin page's middleware against a loopback backend and checks the resulting state, the
 * requests sent and the errors reduced. A test calls start() to build the state, store and
 * middleware, then open() or dispatch() to begin loads, and settle() to run the store until they
 * are done. Special answers (errors, other bodies, stalls) are injected before the action that
 * asks for them. Stalled answers let the tests fix an order that would otherwise depend on timing,
 * such as a result that arrives after its page was left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/InMemorySafetyStorage.h"
#include "Code/Common/Actions/AnalyticsActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Installation/LaunchAgentService.h"
#include "Modules/PluginDetails/PluginDetailsMiddleware.h"
#include "Modules/PluginDetails/PluginDetailsPage.h"
#include "Modules/Root/AppServices.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;
using json = nlohmann::json;

// Ties page loads, paginator items and errors to this page; the tests put it into each such action
// they build.
const ::Flows::Id pageKey = PluginDetailsFlow::id();

// These paths serve both to inject answers and to filter recorded requests. They hold no query, so
// page numbers are checked separately through queryValue().
std::string sectionsPath(std::int64_t plugin) { return "/api/v1/plugins/" + std::to_string(plugin) + "/plugin_preview_sections"; }
std::string detailsPath(std::int64_t plugin) { return "/api/v1/plugins/" + std::to_string(plugin); }
std::string recommendationsPath(std::int64_t plugin) { return "/api/v1/plugins/" + std::to_string(plugin) + "/recommendations"; }

// A backend answer of `count` sections with identifiers from `from` on.
std::string sectionsBody(int count, std::int64_t from) {
    // Starts as an array, so that a count of 0 is sent as an empty list and not as null.
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        // Each section carries one preview with ten times its identifier: a count of 2 from 900
        // gives sections 900 and 901 with previews 9000 and 9010.
        list.push_back({{"id", from + i}, {"name", "Section " + std::to_string(from + i)}, {"items_count", 1},
                        {"plugin_previews", json::array({{{"id", (from + i) * 10}, {"name", "P"}, {"image", nullptr}}})}});
    }
    return json{{"plugin_preview_sections", list}}.dump();
}

// The page as it talks to a fresh loopback backend (its faults belong to one test): a store with the
// application's state and the page's middleware, signed out unless a token is given.
class PluginDetailsMiddlewareTest : public ::testing::Test {
protected:
    // The clients' settings live outside the fixture, so each test points them at its own backend
    // before a load can start.
    void SetUp() override {
        api::setAPI(backend.apiHost());
        api::setCDN(backend.cdnHost());
        api::setS3Backet(backend.bucketName());
        api::setTrustedCertificateAuthorityFile(backend.certificateAuthorityFile());
    }

    // May be called again within a test, as the paging cases do; store and middleware are then
    // replaced by new ones, while the backend stays.
    void start(std::optional<std::string> token = std::nullopt) {
        AppState initial(AppServices{std::make_shared<basekit::InMemorySafetyStorage>(),
                                     std::make_shared<basekit::InMemorySafetyStorage>(),
                                     std::make_shared<roottest::NoLaunchAgent>(), [](const std::filesystem::path&) {}});
        if (token) {
            // The user is changed as a copy and saved back before the store exists, so being
            // signed in is part of the starting state and not the result of an action.
            User user = initial.userForm.user();
            user.token = token;
            initial.userForm.save(user);
        }
        test = std::make_unique<unaflow::XCTestStore<AppState>>(std::move(initial));
        middleware = test->attach<PluginDetailsMiddleware>("PluginDetailsMiddleware");
    }

    // What the page's container dispatches when the page of `plugin` opens, with the sections
    // already stored for it.
    void open(std::int64_t plugin, std::vector<PluginPreviewSection::Id> stored = {}) {
        const Plugin::Id id{plugin};
        // The stored identifiers are set first, so they are in place before page 1 is requested.
        // The plugin's id has to come along with the page load: on a form without a plugin,
        // LoadPage ends in an alert.
        test->dispatch(AnyAction(unaflow::ActionGroup{
            unaflow::Actions::SetPaginationItems<PluginPreviewSection::Id>(std::move(stored), pageKey),
            Actions::LoadPluginDetails{id}, unaflow::Actions::LoadPage(1, pageKey), Actions::LoadPluginReccomendations{id},
            Actions::ApluginDetailsOpened{id, "Plugin"}}));
    }

    void dispatch(AnyAction action) { test->dispatch(std::move(action)); }

    // Runs the store's blocks until `done` holds, while the backend answers on its own threads. The
    // limit is a safety net for a broken test, not a measurement.
    void settle(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            // Blocks run before the condition is checked, so work that is already queued is done
            // even if `done` holds from the start. One run is not enough, because an answer may
            // arrive on another thread later and queue new blocks; the short sleep leaves time for
            // that.
            test->runUntilIdle();
            if (done()) return;
            // A failed ASSERT leaves only this helper, so the calling test is marked as failed but
            // continues.
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the loads never settled";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Until no load runs any more.
    void settle() {
        // The middleware keeps its running loads in cancelations(). The loop runs the store before
        // it looks there, so loads begun by actions just dispatched are counted too.
        settle([this] { return middleware->cancelations().empty(); });
    }

    const AppState& state() const { return *test->state(); }
    const PluginDetailsForm& form() const { return state().pluginDetailsForm; }
    std::vector<std::int64_t> shownSections() const {
        std::vector<std::int64_t> ids;
        for (const auto& id : form().paginator.items()) ids.push_back(id.value);
        return ids;
    }
    std::optional<std::string> alertText() const {
        // The style is dereferenced only once an alert is known to be presented; nullopt keeps "no
        // alert" apart from an alert with an empty text.
        if (!form().alert.isPresented()) return std::nullopt;
        return unaflow::AlertBuilder::buildAlert(*form().alert.status.style()).message;
    }
    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<testsupport::RecordedRequest> found;
        for (auto& request : backend.requests()) {
            // Keeps the order in which the backend lists the requests, so index 1 is the second
            // one to that path.
            if (request.path == path) found.push_back(request);
        }
        return found;
    }
    void loadNextPage() {
        // Asks the form for the page, so a test cannot request one that the form would refuse.
        // There is no next page after the last one, and the assertion then stops the dispatch.
        const auto page = form().nextPage(state().pluginDetailsFlow);
        ASSERT_TRUE(page.has_value());
        dispatch(AnyAction(unaflow::Actions::LoadPage(*page, pageKey)));
    }

    // Declared first and so destroyed last: the middleware and the store go before the backend
    // that answers them.
    testsupport::TestBackend backend;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test;
    std::shared_ptr<PluginDetailsMiddleware> middleware;
};

TEST_F(PluginDetailsMiddlewareTest, OpeningShowsStoredSectionsThenTheFirstPageDetailsAndRecommendations) {
    const std::string token = backend.tokenFor(1);
    start(token);
    // 99 is unknown to the backend's answer and 12 is part of it. The final {11, 12} therefore
    // shows that page 1 replaces the stored list and is not merged into it.
    open(1, {{99}, {12}});
    EXPECT_EQ(shownSections(), (std::vector<std::int64_t>{99, 12})) << "the stored sections show at once";
    EXPECT_EQ(form().plugin, Plugin::Id{1});
    // Read before settle(): the actions are reduced by now, while the answers still wait for the
    // store's blocks to run.
    EXPECT_EQ(state().pluginDetailsFlow, PluginDetailsFlow::loading());
    settle();

    EXPECT_EQ(shownSections(), (std::vector<std::int64_t>{11, 12})) << "page 1 replaces them, in the backend's order";
    EXPECT_EQ(form().paginator.page(), PaginationPage::lastPage(1)) << "fewer than 25 end paging";
    EXPECT_EQ(form().nextPage(state().pluginDetailsFlow), std::nullopt);
    EXPECT_TRUE(state().pluginDetailsFlow.isNone());
    EXPECT_EQ(form().recommendations, (std::vector<Plugin::Id>{{2}, {3}}));
    ASSERT_TRUE(state().allPlugins.byId().contains(Plugin::Id{1}));
    EXPECT_EQ(state().allPlugins.byId().at(Plugin::Id{1}).name, "Glitch Title");
    const auto& stored = *state().allPluginPreviewSections.byId;
    ASSERT_TRUE(stored.contains(PluginPreviewSection::Id{11}));
    // As many previews as the items_limit of 4 in the request allows.
    EXPECT_EQ(stored.at(PluginPreviewSection::Id{11}).pluginPreviews.size(), 4u);
    EXPECT_FALSE(form().alert.isPresented());

    const auto sections = requestsTo(sectionsPath(1));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].queryValue("page"), "1");
    EXPECT_EQ(sections[0].queryValue("per_page"), "25");
    EXPECT_EQ(sections[0].queryValue("items_limit"), "4");
    const auto recommended = requestsTo(recommendationsPath(1));
    ASSERT_EQ(recommended.size(), 1u);
    EXPECT_EQ(recommended[0].queryValue("page"), "1");
    EXPECT_EQ(recommended[0].queryValue("per_page"), "25");
    EXPECT_EQ(recommended[0].queryValue("items_limit"), "4");
    // The header's value is the token alone, with no scheme word in front.
    for (const auto& request : backend.requests()) EXPECT_EQ(request.header("Authorization"), token) << request.path;
}

TEST_F(PluginDetailsMiddlewareTest, ThePageOpenedThroughItsOwnGroupShowsWhatTheBackendSentAndAsksNoFurtherPage) {
    start(backend.tokenFor(1));
    // Opens with the page's own group in place of open(), so this test also covers the actions
    // that the page really puts together.
    test->dispatch(AnyAction(PluginDetailsPage::didLoadGroup(state(), Plugin::Id{1})));
    settle();

    const auto page = PluginDetailsPage::read(state(), Plugin::Id{1});
    ASSERT_TRUE(page.plugin.has_value());
    EXPECT_EQ(page.plugin->name, "Glitch Title");
    EXPECT_EQ(page.sections, (std::vector<PluginPreviewSection::Id>{{11}, {12}}));
    ASSERT_EQ(page.recommendations.size(), 2u) << "the recommended plugins are stored with their list";
    EXPECT_EQ(page.recommendations[0].id, Plugin::Id{2});
    EXPECT_FALSE(page.isInstalled);
    EXPECT_TRUE(page.isUserLoggedIn);

    // The backend's page held fewer than 25 sections: the list is complete.
    const auto before = backend.requests().size();
    auto store = test->dispatcher();
    // The answer held 2 sections, fewer than 25, so the form has no next page and the number of
    // requests must not change.
    PluginDetailsPage::loadNewPageIfNeeded(*store);
    settle();
    EXPECT_EQ(backend.requests().size(), before);
}

TEST_F(PluginDetailsMiddlewareTest, SignedOutLoadsWithAnEmptyToken) {
    start();
    open(2);
    settle();
    EXPECT_EQ(shownSections(), (std::vector<std::int64_t>{21}));
    // One request each for the details, the first section page and the recommendations; a missing
    // sign-in holds none of them back.
    ASSERT_EQ(backend.requests().size(), 3u);
    // The HTTP library drops fields with an empty value, so an empty token arrives as no field.
    for (const auto& request : backend.requests()) EXPECT_EQ(request.header("Authorization").value_or(""), "") << request.path;
}

TEST_F(PluginDetailsMiddlewareTest, AFullFirstPageAsksForTheSecond) {
    struct Case {
        const char* name;
        std::optional<testsupport::BackendFault> secondPage;  // none: the fixture's own answer
        std::vector<std::int64_t> sections;                    // shown afterwards: count and last
        PaginationPage page;
        bool alert;
    };
    // The counts add up over both pages. The first brings 25 sections, 100 to 124; three more from
    // 500 on make 28 with 502 as the last. An empty or failed second page leaves 25, ending in
    // 124.
    const std::vector<Case> cases{
        {"a short second page ends paging", testsupport::BackendFault::answer(200, sectionsBody(3, 500)),
         {28, 502}, PaginationPage::lastPage(2), false},
        {"an empty second page", testsupport::BackendFault::answer(200, sectionsBody(0, 500)), {25, 124},
         PaginationPage::lastPage(2), false},
        {"a failing second page steps back", testsupport::BackendFault::answer(500, R"({"error":"down"})"), {25, 124},
         PaginationPage::number(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The backend is shared by the cases, so earlier requests are cleared to let the expected
        // counts of 2 and 3 hold for each case alone.
        backend.clearRequests();
        start();
        backend.injectFault("GET", sectionsPath(1), testsupport::BackendFault::answer(200, sectionsBody(25, 100)));
        open(1);
        settle();
        EXPECT_EQ(form().paginator.page(), PaginationPage::number(1)) << "a full page may have a successor";
        EXPECT_EQ(form().nextPage(state().pluginDetailsFlow), 2);

        // The answer injected for page 1 is used up by now, and this one serves page 2. The retry
        // further down finds neither and gets the backend's own two sections.
        backend.injectFault("GET", sectionsPath(1), *c.secondPage);
        loadNextPage();
        settle();
        const auto shown = shownSections();
        EXPECT_EQ(static_cast<std::int64_t>(shown.size()), c.sections[0]);
        EXPECT_EQ(shown.back(), c.sections[1]);
        // After a failure the paginator stands at page 1 again, so nextPage() gives 2 once more
        // and the retry asks for the page that failed. Without the step back it would be skipped.
        EXPECT_EQ(form().paginator.page(), c.page);
        EXPECT_FALSE(form().paginator.isLoading());
        EXPECT_TRUE(state().pluginDetailsFlow.isNone());
        EXPECT_EQ(alertText().has_value(), c.alert);
        const auto requests = requestsTo(sectionsPath(1));
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].queryValue("page"), "2");

        if (c.alert) {
            // The same page is asked for again, a second after the failure, and this time it comes.
            loadNextPage();
            // The delay passes on the test store's clock, which has to be moved by hand; settle()
            // sleeps in real time and does not advance it.
            test->advance(std::chrono::seconds(1));
            settle();
            ASSERT_EQ(requestsTo(sectionsPath(1)).size(), 3u);
            EXPECT_EQ(requestsTo(sectionsPath(1))[2].queryValue("page"), "2");
            EXPECT_EQ(form().paginator.page(), PaginationPage::lastPage(2)) << "the fixture's two sections";
        }
    }
}

TEST_F(PluginDetailsMiddlewareTest, APageWithoutAPluginAsksNothing) {
    start();
    open(3);
    settle();
    // The reset leaves the form without a plugin, as closing the page does. The requests of the
    // opening are cleared next, so that the empty list at the end speaks for the following
    // LoadPage alone.
    dispatch(AnyAction(unaflow::Actions::ResetForm<PluginDetailsForm>{}));
    backend.clearRequests();
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, pageKey)));
    settle();
    EXPECT_EQ(alertText(), "There is no plugin id");
    // A load refused before any request still has to end: if the paginator or the flow stayed at
    // loading, the page would wait for an answer that never comes.
    EXPECT_FALSE(form().paginator.isLoading());
    EXPECT_TRUE(state().pluginDetailsFlow.isNone());
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(PluginDetailsMiddlewareTest, EveryFailureIsOneErrorForThePage) {
    start();
    // Only the details fail. The sections and recommendations are answered normally, so the test
    // can check that one failure neither multiplies nor stops the other loads.
    backend.injectFault("GET", detailsPath(1), testsupport::BackendFault::answer(401, R"({"errors":{"base":"expired"}})"));
    open(1);
    settle();
    const auto errors = test->reduced<unaflow::Actions::Error>();
    ASSERT_EQ(errors.size(), 1u);
    // The error carries the page's key, which connects it to this page's form and its alert.
    EXPECT_EQ(errors[0].id, unaflow::AnyHashable(pageKey));
    EXPECT_TRUE(alertText().has_value());
    EXPECT_TRUE(state().userForm.user().token.value_or("").empty()) << "nothing signs the user out here";
    // The failed details end the paginator's loading, yet the section page on its way still lands.
    EXPECT_EQ(shownSections(), (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(form().recommendations, (std::vector<Plugin::Id>{{2}, {3}}));
}

TEST_F(PluginDetailsMiddlewareTest, AnErrorOfTheOtherLoadsLetsTheSectionPageInFlightLand) {
    start();
    open(1);
    // The details or recommendations fail while the first section page is on its way: the error
    // ends the paginator's loading, but the page still belongs to this plugin.
    dispatch(AnyAction(unaflow::Actions::Error(std::string("Details failed"), pageKey)));
    // Checked before settle(), while the section page is still on its way. Dispatching the error
    // by hand fixes the order, error first and page second, which a really failing request would
    // leave to chance.
    EXPECT_FALSE(form().paginator.isLoading());
    settle();
    EXPECT_EQ(shownSections(), (std::vector<std::int64_t>{11, 12}));
    EXPECT_EQ(form().paginator.page(), PaginationPage::lastPage(1));
}

TEST_F(PluginDetailsMiddlewareTest, OpeningARecommendationWhileTheFirstPluginStallsShowsOnlyItsOwnData) {
    start();
    const std::string staleDetails = json{{"plugin", {{"id", 1}, {"name", "Stale name"}}}}.dump();
    const std::string staleRecommendations = json{{"recommendations", json::array({{{"id", 6}, {"name", "Stale"}}})}}.dump();
    // All three answers for plugin 1 are held back, and their contents differ from the backend's
    // own, so a stale result that slipped through could be recognised.
    backend.injectFault("GET", detailsPath(1), testsupport::BackendFault::stall(staleDetails, 1));
    backend.injectFault("GET", sectionsPath(1), testsupport::BackendFault::stall(sectionsBody(2, 900), 1));
    backend.injectFault("GET", recommendationsPath(1), testsupport::BackendFault::stall(staleRecommendations, 1));
    open(1);
    test->runUntilIdle();
    // Makes sure that a request for plugin 1 has reached the backend before plugin 2 opens;
    // otherwise the loads might be replaced before anything was sent.
    ASSERT_TRUE(backend.waitForStall());

    open(2);
    // Waits for plugin 2's own data and not for the end of all loads, because the answers for
    // plugin 1 are still held back here.
    settle([this] { return form().recommendations == std::vector<Plugin::Id>{{1}} && shownSections() == std::vector<std::int64_t>{21}; });
    // Released only once plugin 2 is shown, so the stale answers come last, the order in which
    // they could overwrite newer data.
    backend.releaseStalls();
    settle();

    EXPECT_EQ(form().plugin, Plugin::Id{2});
    EXPECT_EQ(shownSections(), (std::vector<std::int64_t>{21}));
    EXPECT_EQ(form().recommendations, (std::vector<Plugin::Id>{{1}}));
    // 900 and 6 come from the stalled answers. Their absence shows that late results are kept out
    // of the shared collections too, not just out of the form.
    EXPECT_FALSE(state().allPluginPreviewSections.byId->contains(PluginPreviewSection::Id{900}));
    EXPECT_FALSE(state().allPlugins.byId().contains(Plugin::Id{6}));
    // Plugin 1 is stored all the same, because it is a recommendation of plugin 2; the name tells
    // which answer it came from.
    EXPECT_EQ(state().allPlugins.byId().at(Plugin::Id{1}).name, "Glitch Title") << "the stale details never landed";
    EXPECT_TRUE(state().allPlugins.byId().contains(Plugin::Id{2}));
    // Loads replaced by a newer opening end silently and must not raise an alert on the page now
    // shown.
    EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty());
    EXPECT_TRUE(state().pluginDetailsFlow.isNone());
}

TEST_F(PluginDetailsMiddlewareTest, ResultsArrivingAfterThePageClosedAreDropped) {
    start();
    const std::string staleDetails = json{{"plugin", {{"id", 1}, {"name", "Stale name"}}}}.dump();
    // The details and sections are held back, but the recommendations are not; the form has to end
    // up empty for those as well.
    backend.injectFault("GET", detailsPath(1), testsupport::BackendFault::stall(staleDetails, 1));
    backend.injectFault("GET", sectionsPath(1), testsupport::BackendFault::stall(sectionsBody(2, 900), 1));
    open(1);
    test->runUntilIdle();
    ASSERT_TRUE(backend.waitForStall());
    // A second request for the same plugin while its details load starts nothing.
    dispatch(AnyAction(Actions::LoadPluginDetails{Plugin::Id{1}}));
    // The form is reset while the answers are still held and they are released afterwards, so they
    // surely arrive at a closed page.
    dispatch(AnyAction(unaflow::Actions::ResetForm<PluginDetailsForm>{}));
    backend.releaseStalls();
    settle();

    // Counted after everything has settled, so a request begun by the repeated action would have
    // been seen.
    EXPECT_EQ(requestsTo(detailsPath(1)).size(), 1u);
    EXPECT_FALSE(state().allPlugins.byId().contains(Plugin::Id{1}));
    EXPECT_TRUE(state().allPluginPreviewSections.byId->empty());
    EXPECT_TRUE(form().recommendations.empty());
    EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty());
}

}  // namespace
}  // namespace tessaloom
