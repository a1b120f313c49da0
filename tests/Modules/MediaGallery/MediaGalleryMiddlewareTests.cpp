/*
 * Runs the gallery's middleware inside a test store against a loopback backend and checks both the
 * requests it sends and the state it leaves. A test calls start, dispatches what the screen would,
 * and settles until no load is running. Answers then show up in three places: the form's paginator
 * holds the order of identifiers, the application state holds the previews themselves, and the
 * flow tells whether a page is loading. Injected faults replace the fixture's answers and must be
 * in place before the request they are meant for. Stalled answers let a test close or switch the
 * gallery while a page is still on its way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Modules/MediaGallery/MediaGalleryMiddleware.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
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

const ::Flows::Id galleryFlowKey = MediaGalleryFlow::id();

std::string previewsPath(std::int64_t section) {
    // Faults are injected and requests are counted by this same path. The page number travels in
    // the query, so all pages of a section share it.
    return "/api/v1/plugin_preview_sections/" + std::to_string(section) + "/plugin_previews";
}

// A backend answer of `count` previews without pictures, identifiers from `from` on.
std::string previewsBody(int count, std::int64_t from) {
    // Starting from an explicit array makes a count of 0 produce an empty list; a default json
    // value would be written as null.
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"id", from + i}, {"name", "Preview " + std::to_string(from + i)}, {"image", nullptr}});
    return json{{"plugin_previews", list}}.dump();
}

// The gallery as it talks to a fresh loopback backend: a store with the application's state and the
// gallery's middleware, signed out unless a token is given. The fixture's section 11 holds four
// previews (the third without a picture), section 21 one.
class MediaGalleryMiddlewareTest : public ::testing::Test {
protected:
    // Runs before each test's start, so the clients already point at the loopback backend when the
    // store sends its first request.
    void SetUp() override { testsupport::pointClientsAt(backend); }

    // Replaces the store and the middleware, so a test that loops over cases gets fresh state by
    // calling it again. The backend and its list of requests carry over from case to case.
    void start(std::optional<std::string> token = std::nullopt) {
        AppState initial(services.services());
        if (token) {
            User user = initial.userForm.user();
            user.token = token;
            // The token has to be saved before the state is moved into the store; afterwards the
            // tests reach it through a const reference.
            initial.userForm.save(user);
        }
        test = std::make_unique<unaflow::XCTestStore<AppState>>(std::move(initial));
        middleware = test->attach<MediaGalleryMiddleware>("MediaGalleryMiddleware");
    }

    // What the gallery's screen dispatches when it opens and when it closes.
    void open(std::int64_t section) {
        // The section comes first in the group because the page request reads it from the form.
        // Without a section the request ends in an error, as a test below shows.
        dispatch(AnyAction(unaflow::ActionGroup{
            unaflow::Actions::UpdateFormField(MediaGalleryFormFields::id(),
                                              std::optional<PluginPreviewSection::Id>(PluginPreviewSection::Id{section})),
            unaflow::Actions::LoadPage(1, galleryFlowKey)}));
    }
    // Opens `section` while its first page, previews 900 to 902, stops half-way until released.
    void openWhileItsFirstPageStalls(std::int64_t section) {
        // The fault has to be in place before the gallery opens, or the fixture would answer with
        // its own previews.
        backend.injectFault("GET", previewsPath(section), testsupport::BackendFault::stall(previewsBody(3, 900), 1));
        open(section);
        test->runUntilIdle();
        // A failed assertion leaves only this helper, not the test that called it, so the test's
        // later checks still run.
        ASSERT_TRUE(backend.waitForStall());
    }
    void close() { dispatch(AnyAction(unaflow::ActionGroup{unaflow::Actions::ResetForm<MediaGalleryForm>{}})); }
    void loadNextPage() {
        // There is a next page only when no page is loading and the last one was full, so callers
        // settle first and call this only when a successor is expected.
        const auto page = form().nextPage(state().mediaGalleryFlow);
        ASSERT_TRUE(page.has_value());
        dispatch(AnyAction(unaflow::Actions::LoadPage(*page, galleryFlowKey)));
    }

    void dispatch(AnyAction action) { test->dispatch(std::move(action)); }

    void settle(const std::function<bool()>& done) { ASSERT_TRUE(testsupport::settleUntil(*test, done)); }
    // Until no load runs any more.
    void settle() {
        // The middleware's list of cancelations is taken as its list of running loads, so an empty
        // one means the work is done.
        settle([this] { return middleware->cancelations().empty(); });
    }

    const AppState& state() const { return *test->state(); }
    const MediaGalleryForm& form() const { return state().mediaGalleryForm; }
    std::vector<std::int64_t> shown() const {
        std::vector<std::int64_t> ids;
        for (const auto& id : form().paginator.items()) ids.push_back(id.value);
        return ids;
    }
    // Looks in the application's shared store of previews, which is separate from the identifiers
    // the gallery's paginator shows.
    bool stored(std::int64_t preview) const { return state().allPluginPreviews.byId->contains(PluginPreview::Id{preview}); }
    std::optional<std::string> alertText() const {
        if (!form().alert.isPresented()) return std::nullopt;
        return unaflow::AlertBuilder::buildAlert(*form().alert.status.style()).message;
    }
    std::vector<std::string> pagesAsked(std::int64_t section) const {
        std::vector<std::string> pages;
        for (auto& request : backend.requests()) {
            // A request that carries no page is listed as "?", so it spoils the comparison with
            // the expected pages instead of vanishing.
            if (request.path == previewsPath(section)) pages.push_back(request.queryValue("page").value_or("?"));
        }
        return pages;
    }

    // Members are destroyed in reverse order, so the middleware handle and the store go before the
    // backend they talk to.
    testsupport::TestBackend backend;
    roottest::FakeServices services;
    std::unique_ptr<unaflow::XCTestStore<AppState>> test;
    std::shared_ptr<MediaGalleryMiddleware> middleware;
};

TEST_F(MediaGalleryMiddlewareTest, TheFirstPageKeepsTheBackendsOrderAndStoresEveryPreview) {
    const std::string token = backend.tokenFor(1);
    start(token);
    open(11);
    // Checked before settling: the flow changes with the dispatch itself, not with the answer.
    EXPECT_EQ(state().mediaGalleryFlow, MediaGalleryFlow::loading(1));
    settle();

    EXPECT_EQ(shown(), (std::vector<std::int64_t>{111, 112, 113, 114}));
    EXPECT_EQ(form().paginator.page(), PaginationPage::lastPage(1)) << "fewer than 25 end paging";
    EXPECT_EQ(form().nextPage(state().mediaGalleryFlow), std::nullopt);
    EXPECT_TRUE(state().mediaGalleryFlow.isNone());
    EXPECT_FALSE(form().alert.isPresented());
    const auto& previews = *state().allPluginPreviews.byId;
    ASSERT_TRUE(previews.contains(PluginPreview::Id{113}));
    EXPECT_EQ(previews.at(PluginPreview::Id{111}).name, "Red");
    EXPECT_TRUE(previews.at(PluginPreview::Id{111}).image.has_value());
    EXPECT_FALSE(previews.at(PluginPreview::Id{113}).image.has_value()) << "a preview without a picture stays without";

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, previewsPath(11));
    EXPECT_EQ(requests[0].queryValue("page"), "1");
    EXPECT_EQ(requests[0].queryValue("per_page"), "25");
    EXPECT_EQ(requests[0].header("Authorization"), token);
}

TEST_F(MediaGalleryMiddlewareTest, PagingStopsAtTheEndAndAFailedPageIsAskedForAgain) {
    struct Case {
        const char* name;
        std::optional<testsupport::BackendFault> firstPage;  // none: the fixture's own answer
        std::optional<testsupport::BackendFault> secondPage;
        std::size_t shownAfter;
        PaginationPage pageAfter;
        bool alert;
    };
    // With 25 previews page 1 is full, so page 2 is asked for; the fixture has nothing there,
    // which makes 2 the last page and leaves 25 shown. When page 2 fails instead, the paginator
    // returns to number 1, so the next page is 2 again.
    const std::vector<Case> cases{
        {"no previews: page 1 is the last", testsupport::BackendFault::answer(200, previewsBody(0, 1)), std::nullopt, 0,
         PaginationPage::lastPage(1), false},
        {"exactly 25, then an empty page 2", testsupport::BackendFault::answer(200, previewsBody(25, 500)), std::nullopt, 25,
         PaginationPage::lastPage(2), false},
        {"a failing page 2 steps back", testsupport::BackendFault::answer(200, previewsBody(25, 500)),
         testsupport::BackendFault::answer(500, R"({"error":"down"})"), 25, PaginationPage::number(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        start();
        // Needs firstPage to be set, as it is in each case of the table.
        backend.injectFault("GET", previewsPath(11), *c.firstPage);
        open(11);
        settle();
        if (form().nextPage(state().mediaGalleryFlow)) {
            // Injected only after page 1 has settled. Both pages share one path, so an earlier
            // fault could be used up by the wrong request.
            if (c.secondPage) backend.injectFault("GET", previewsPath(11), *c.secondPage);
            loadNextPage();
            settle();
        }
        EXPECT_EQ(shown().size(), c.shownAfter);
        EXPECT_EQ(form().paginator.page(), c.pageAfter);
        EXPECT_FALSE(form().paginator.isLoading());
        EXPECT_TRUE(state().mediaGalleryFlow.isNone());
        EXPECT_EQ(alertText().has_value(), c.alert);
        if (c.alert) {
            EXPECT_EQ(pagesAsked(11), (std::vector<std::string>{"1", "2"}));
            // The next scroll asks for the failed page again, a second after the failure, and this
            // time the fixture answers.
            loadNextPage();
            test->advance(std::chrono::seconds(1));
            settle();
            EXPECT_EQ(pagesAsked(11), (std::vector<std::string>{"1", "2", "2"}));
            EXPECT_EQ(form().paginator.page(), PaginationPage::lastPage(2));
        } else {
            // A gallery that ended on page n has sent n requests: one for the empty list, two for
            // the full page and its empty successor.
            EXPECT_EQ(pagesAsked(11).size(), static_cast<std::size_t>(c.pageAfter.pageNumber()));
        }
    }
}

TEST_F(MediaGalleryMiddlewareTest, EveryFailureIsOneErrorForTheGallery) {
    struct Case {
        const char* name;
        testsupport::BackendFault fault;
    };
    // The third answer has a success status and is valid JSON, but it holds a text where the list
    // belongs, so the decoding is what fails.
    const std::vector<Case> cases{
        {"an expired token", testsupport::BackendFault::answer(401, R"({"errors":{"base":"expired"}})")},
        {"a server failure", testsupport::BackendFault::answer(503, "Service Unavailable", "text/plain")},
        {"an unparsable list", testsupport::BackendFault::answer(200, R"({"plugin_previews":"three"})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string token = backend.tokenFor(1);
        start(token);
        backend.injectFault("GET", previewsPath(11), c.fault);
        open(11);
        settle();
        // Exactly one error must reach the reducers, and it must carry the gallery's identifier,
        // since the form and the flow ignore errors addressed to others.
        const auto errors = test->reduced<unaflow::Actions::Error>();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].id, unaflow::AnyHashable(galleryFlowKey));
        EXPECT_TRUE(alertText().has_value());
        EXPECT_FALSE(alertText()->empty());
        EXPECT_TRUE(shown().empty());
        EXPECT_TRUE(state().mediaGalleryFlow.isNone());
        EXPECT_EQ(state().userForm.user().token, token) << "nothing signs the user out here";
    }
}

TEST_F(MediaGalleryMiddlewareTest, APageWithoutASectionAsksNothing) {
    start();
    // The page request goes out alone, without the field update that open puts before it, so the
    // form has no section. The error is raised before anything is sent.
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, galleryFlowKey)));
    settle();
    EXPECT_EQ(alertText(), "There is no plugin preview section id");
    EXPECT_FALSE(form().paginator.isLoading());
    EXPECT_TRUE(state().mediaGalleryFlow.isNone());
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(MediaGalleryMiddlewareTest, AnotherScreensPageRequestIsIgnored) {
    start();
    dispatch(AnyAction(unaflow::Actions::LoadPage(1, ::Flows::Id{"PluginDetailsFlow"})));
    settle();
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty());
}

TEST_F(MediaGalleryMiddlewareTest, OpeningASecondSectionWhileTheFirstStallsShowsOnlyTheSecond) {
    start();
    openWhileItsFirstPageStalls(11);

    close();
    open(21);
    // Waits for the second section's preview rather than for all loads to end, because the backend
    // is still holding back the first section's answer.
    settle([this] { return shown() == std::vector<std::int64_t>{211}; });
    // Only now can the late answer arrive. Releasing it after section 21 is on screen is what
    // would expose a page landing in the wrong gallery.
    backend.releaseStalls();
    settle();

    EXPECT_EQ(form().id, PluginPreviewSection::Id{21});
    EXPECT_EQ(shown(), (std::vector<std::int64_t>{211}));
    EXPECT_FALSE(stored(900)) << "the first section's page never landed";
    EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty());
    EXPECT_TRUE(state().mediaGalleryFlow.isNone());
}

TEST_F(MediaGalleryMiddlewareTest, APageArrivingAfterTheGalleryClosedChangesNothing) {
    start();
    openWhileItsFirstPageStalls(11);
    close();
    // A copy of the whole state, so the comparison below also catches a change outside the
    // gallery.
    const AppState closed = state();
    backend.releaseStalls();
    settle();

    EXPECT_EQ(state(), closed);
    EXPECT_FALSE(stored(900));
    EXPECT_TRUE(test->reduced<unaflow::Actions::Error>().empty());
    // Stronger than unchanged state: the late page must not even reach the reducers as an action.
    EXPECT_EQ(test->reduced<unaflow::Actions::DidLoadItems<PluginPreview>>().size(), 0u);
}

}  // namespace
}  // namespace tessaloom
