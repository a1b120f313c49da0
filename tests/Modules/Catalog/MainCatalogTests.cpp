#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/MainCatalog/MainCatalogMiddleware.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/Modules/Catalog/CatalogScreenTest.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;
using json = nlohmann::json;

// A backend answer of `count` sections, identifiers from `from` on, each listing no items.
std::string catalogSectionsBody(int count, std::int64_t from) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", from + i},
                        {"name", "Section " + std::to_string(from + i)},
                        {"items_type", "plugin"},
                        {"view_type", "grid"},
                        {"items_count", 0},
                        {"items", json::array()}});
    }
    return json{{"sections", list}}.dump();
}

// The main catalog against a fresh loopback backend: the application's state and the catalog's
// middleware, signed out unless a token is given. The fixture holds three sections.
class MainCatalogTest : public catalogtest::CatalogScreenTest<MainCatalogMiddleware> {
protected:
    void load(int page) { test->dispatch(AnyAction(unaflow::Actions::LoadPage(page, MainCatalogFlow::id()))); }

    const MainCatalogForm& form() const { return state().mainCatalogForm; }
    std::optional<int> next() const { return form().nextPage(state().mainCatalogFlow); }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (auto& request : backend.requests()) {
            if (request.path == "/api/v1/sections") pages.push_back(request.queryValue("page").value_or("?"));
        }
        return pages;
    }
};

TEST_F(MainCatalogTest, TheFirstPageFillsTheSectionsTheirItemsAndThePaginatorWithTheRequestsParameters) {
    const std::string token = backend.tokenFor(1);
    start(token);
    load(1);
    EXPECT_EQ(state().mainCatalogFlow, MainCatalogFlow::loading(1));
    EXPECT_TRUE(form().paginator.isLoadingInitialPage()) << "the screen shows its placeholders from here";
    settle();

    std::vector<std::int64_t> shown;
    for (const auto& id : form().paginator.items()) shown.push_back(id.value);
    EXPECT_EQ(shown, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(state().mainCatalogFlow.isNone());
    EXPECT_EQ(form().paginator.page(), PaginationPage::lastPage(1));
    const auto& sections = *state().allSections.byId;
    ASSERT_TRUE(sections.contains(Section::Id{1}));
    EXPECT_EQ(sections.at(Section::Id{1}).name, "New this week");
    EXPECT_EQ(sections.at(Section::Id{1}).items.size(), 4u) << "four items a section";

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].queryValue("page"), "1");
    EXPECT_EQ(requests[0].queryValue("per_page"), "25");
    EXPECT_EQ(requests[0].queryValue("items_limit"), "4");
    EXPECT_EQ(requests[0].header("Authorization"), token);
}

TEST_F(MainCatalogTest, PagingFollowsTheCountDeliveredAndNeverAsksWhileLoading) {
    struct Case {
        const char* name;
        int firstPageCount;
        bool pagesOn;
    };
    const std::vector<Case> cases{
        {"25 sections: page 2 when the last comes into view", 25, true},
        {"24 sections end paging", 24, false},
        {"an empty first page shows nothing and ends paging", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        start();
        backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::answer(200, catalogSectionsBody(c.firstPageCount, 100)));
        load(1);
        EXPECT_EQ(next(), std::nullopt) << "nothing while loading";
        settle();
        EXPECT_EQ(form().paginator.items().size(), static_cast<std::size_t>(c.firstPageCount));
        EXPECT_EQ(next(), c.pagesOn ? std::optional<int>(2) : std::nullopt);
        if (!c.pagesOn) continue;
        backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::answer(200, catalogSectionsBody(3, 200)));
        load(*next());
        settle();
        EXPECT_EQ(form().paginator.items().size(), 28u);
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(next(), std::nullopt);
    }
}

TEST_F(MainCatalogTest, AFailedFirstPageShowsTheAlertAndTheNextLoadAsksForPageOneAgain) {
    start();
    // A 401 is an ordinary failure here: the catalog does not sign anyone out.
    backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::answer(401, R"({"errors":{"base":"expired"}})"));
    load(1);
    settle();
    EXPECT_TRUE(form().alert.isPresented());
    EXPECT_TRUE(form().paginator.items().empty());
    EXPECT_TRUE(state().mainCatalogFlow.isNone());

    load(1);
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(form().paginator.items().size(), 3u);
}

// A backend that fails every page after the first, and a screen that asks for the next page whenever
// the list is idle (the last section stays in view, the alert or not), over one simulated minute:
// the catalog asks again only at growing intervals, never as fast as the backend answers.
TEST_F(MainCatalogTest, AFailingBackendIsAskedSixTimesAMinuteNotInALoop) {
    using namespace std::chrono_literals;
    start();
    backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::answer(200, catalogSectionsBody(25, 100)));
    backend.injectFaultEveryTime("GET", "/api/v1/sections", testsupport::BackendFault::answer(500, R"({"error":"down"})"));
    load(1);
    settle();
    ASSERT_EQ(form().paginator.items().size(), 25u);

    const auto laterPagesAsked = [this] { return pagesAsked().size() - 1; };
    // Every request that went out has failed and its failure has reached the store. The answer comes
    // back through the transport's own threads, so an idle pool alone does not mean it has arrived.
    const auto failuresReduced = [this] { return test->reduced<unaflow::Actions::Error>().size(); };
    const auto settleRequests = [&] {
        const auto limit = std::chrono::steady_clock::now() + 10s;
        do {
            do {
                unaflow::TaskPool::shared().waitForAll();
            } while (test->runUntilIdle() > 0);
        } while (failuresReduced() < laterPagesAsked() && std::chrono::steady_clock::now() < limit &&
                 (std::this_thread::sleep_for(1ms), true));
    };
    for (auto now = 0ms; now < 60s; now += 100ms) {
        if (const auto page = next()) load(*page);
        settleRequests();
        test->advance(100ms);
    }
    settleRequests();
    EXPECT_EQ(laterPagesAsked(), 6u) << "at 0, 1, 3, 7, 15 and 31 s";
    const auto asked = pagesAsked();
    for (std::size_t i = 1; i < asked.size(); ++i) EXPECT_EQ(asked[i], "2");
    EXPECT_TRUE(form().alert.isPresented());
    EXPECT_EQ(form().paginator.items().size(), 25u);

    // Once the backend is back, the waiting request brings the page.
    backend.clearFaults();
    backend.injectFault("GET", "/api/v1/sections", testsupport::BackendFault::answer(200, catalogSectionsBody(3, 200)));
    test->advance(30s);
    settle();
    EXPECT_EQ(form().paginator.items().size(), 28u);
}

TEST_F(MainCatalogTest, RoutesComeFromTheRoutingActionAndFromADeepLink) {
    MainCatalogForm form = MainCatalogForm::initial();
    form.reduce(AnyAction(Actions::UpdateMainCatalogRouting{MainCatalogRouting::Route::categoryDetails(Category::Id{7})}));
    ASSERT_TRUE(form.presentRoute.has_value());
    EXPECT_EQ(form.presentRoute->id(), "categoryDetails-7");
    const MainCatalogForm before = form;
    form.reduce(AnyAction(Actions::UpdateMainCatalogRouting{MainCatalogRouting::Route::categoryDetails(Category::Id{7})}));
    EXPECT_EQ(form, before) << "setting the same route again is no change";

    form.reduce(AnyAction(Actions::OpenPluginDetailsFromDeepLink{Plugin::Id{42}}));
    ASSERT_TRUE(form.presentRoute.has_value());
    EXPECT_EQ(form.presentRoute->id(), "pluginDetails-42");

    form.reduce(AnyAction(Actions::UpdateMainCatalogRouting{std::nullopt}));
    EXPECT_FALSE(form.presentRoute.has_value());
}

}  // namespace
}  // namespace tessaloom
