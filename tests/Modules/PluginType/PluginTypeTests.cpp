/*
 * Checks the plugin type screen's logic without widgets: the actions it dispatches, the requests
 * they cause and the form that results. A test opens a type or changes the order, lets the store
 * and the loopback backend settle, then reads the form, the two loading flows and the recorded
 * requests. Plugins and categories load through separate flows, so their failures and paging are
 * checked apart. Answers can be replaced or held back, which lets a late one meet a form that has
 * moved on. Faults must be set up before the action whose request they are meant for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Modules/PluginType/PluginTypeMiddleware.h"
#include "Modules/Root/AppState.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/Modules/Catalog/CatalogScreenTest.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;
using json = nlohmann::json;

constexpr const char* pluginsPath = "/api/v1/plugins";
constexpr const char* categoriesPath = "/api/v1/categories";

// A backend answer of `count` entities under `key`, identifiers from `from` on.
std::string typePageBody(const char* key, int count, std::int64_t from) {
    // The identifiers run on from the start value: 25 entries from 100 are 100 to 124. They lie
    // outside the fixture's own, so an injected answer is easy to tell from a recorded one.
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back({{"id", from + i}, {"name", "Entry " + std::to_string(from + i)}});
    return json{{key, list}}.dump();
}

// The plugin type screen against a fresh loopback backend. In the fixture the titles are plugins 6,
// 2 and 1 newest first (6, 1, 2 from A to Z) and category 1; the effects plugins 4 and 6 and
// category 2.
class PluginTypeTest : public catalogtest::CatalogScreenTest<PluginTypeMiddleware> {
protected:
    // The opening actions are worked out from the state at the moment of the call, which is how
    // lists recorded earlier can be shown before any answer. They go out as one combined action.
    void open(PluginType type) { test->dispatch(AnyAction(PluginTypeMiddleware::openingActions(state(), type))); }
    void sortBy(PluginSortedType order) { test->dispatch(AnyAction(PluginTypeMiddleware::sortChangeActions(order))); }

    // Refers to the current state, so it is asked for anew after each step instead of being kept.
    const PluginTypeForm& form() const { return state().pluginTypeForm; }
    std::vector<std::int64_t> plugins() const { return catalogtest::idValues(form().paginatorPlugins); }
    std::vector<std::int64_t> categories() const { return catalogtest::idValues(form().paginatorCategories); }
    // One "path?parameter" text per request, in order.
    std::vector<std::string> asked(const char* parameter) const {
        // A request without the parameter is listed with "-", so it still counts in the comparison
        // instead of vanishing.
        std::vector<std::string> values;
        for (auto& request : backend.requests()) values.push_back(request.path + "?" + request.queryValue(parameter).value_or("-"));
        return values;
    }
};

// The first half opens with nothing recorded and checks the requests; the second reopens the type
// and checks what is visible before the backend replies.
TEST_F(PluginTypeTest, OpeningResetsTheFormShowsTheRecordedListsAndAsksForBothFirstPages) {
    open(PluginType::title);
    settle();
    EXPECT_EQ(plugins(), (std::vector<std::int64_t>{6, 2, 1}));
    EXPECT_EQ(categories(), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(form().paginatorPlugins.page(), PaginationPage::lastPage(1));
    // The loop covers both requests and would pass with none at all, so the count after it is part
    // of the check.
    for (const auto& request : backend.requests()) {
        EXPECT_EQ(request.queryValue("plugin_type"), "title") << request.path;
        EXPECT_EQ(request.queryValue("sort_by"), "newest") << request.path;
        EXPECT_EQ(request.queryValue("page"), "1") << request.path;
        EXPECT_EQ(request.queryValue("per_page"), "25") << request.path;
        EXPECT_EQ(request.queryValue("name_query"), std::nullopt) << request.path;
        EXPECT_EQ(request.queryValue("items_limit"), std::nullopt) << request.path;
    }
    EXPECT_EQ(backend.requests().size(), 2u);

    // Another order and another type are set on purpose, so that the reopening has something to
    // reset.
    sortBy(PluginSortedType::aToZ);
    open(PluginType::effect);
    settle();
    test->clearReducedActions();
    open(PluginType::title);
    // Before any answer: the order is back to newest and both lists show what titles recorded.
    EXPECT_EQ(form().type, PluginType::title);
    EXPECT_EQ(form().sortBy, PluginSortedType::newest);
    EXPECT_EQ(plugins(), (std::vector<std::int64_t>{6, 2, 1}));
    EXPECT_EQ(categories(), (std::vector<std::int64_t>{1}));
    // Both flows are already loading page 1 while the old lists are shown, so the visible entries
    // do not mean the answer has come.
    EXPECT_EQ(state().pluginTypePluginsFlow, PluginTypePluginsFlow::loading(1));
    EXPECT_EQ(state().pluginTypeCategoriesFlow, PluginTypeCategoriesFlow::loading(1));

    // The order matters: the reset comes before the recorded lists and the type, or it would wipe
    // them out, and the loads come last, when the form names the new type.
    const std::vector<AnyAction> expected{
        AnyAction(unaflow::Actions::ResetForm<PluginTypeForm>{}),
        AnyAction(unaflow::Actions::SetPaginationItems<Plugin::Id>({Plugin::Id{6}, Plugin::Id{2}, Plugin::Id{1}},
                                                                   PluginTypePluginsFlow::id())),
        AnyAction(unaflow::Actions::SetPaginationItems<Category::Id>({Category::Id{1}}, PluginTypeCategoriesFlow::id())),
        AnyAction(unaflow::Actions::UpdateFormField(PluginTypeFormFields::type(), PluginType::title)),
        AnyAction(unaflow::Actions::LoadPage(1, PluginTypeCategoriesFlow::id())),
        AnyAction(unaflow::Actions::LoadPage(1, PluginTypePluginsFlow::id()))};
    test->runUntilIdle();
    const auto reduced = test->reducedActions();
    // Answers may already have added actions behind the opening ones, so only the beginning of the
    // record is compared.
    ASSERT_GE(reduced.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Actions are compared by their descriptions, since the record holds them in wrapped form.
        EXPECT_EQ(reduced[i].value.description(), expected[i].description()) << i;
    }
    settle();
    EXPECT_EQ(plugins(), (std::vector<std::int64_t>{6, 2, 1}));
}

TEST_F(PluginTypeTest, ASortChangeAsksForPluginsPageOneInTheNewOrderAndNoCategories) {
    open(PluginType::title);
    settle();
    // Forgets the two opening requests, so the lists below contain only what the new order caused.
    backend.clearRequests();
    sortBy(PluginSortedType::aToZ);
    settle();
    // A list with exactly one entry also proves that no category request was sent.
    EXPECT_EQ(asked("sort_by"), (std::vector<std::string>{"/api/v1/plugins?from_a_to_z"}));
    EXPECT_EQ(asked("page"), (std::vector<std::string>{"/api/v1/plugins?1"}));
    EXPECT_EQ(plugins(), (std::vector<std::int64_t>{6, 1, 2}));
    EXPECT_EQ(categories(), (std::vector<std::int64_t>{1}));
}

TEST_F(PluginTypeTest, OnlyAFailedPluginPageRaisesTheAlertAndAFailedPageIsAskedForAgain) {
    backend.injectFault("GET", categoriesPath, testsupport::BackendFault::answer(500, R"({"error":"down"})"));
    open(PluginType::title);
    settle();
    EXPECT_FALSE(form().alert.isPresented()) << "a category failure ends its loading only";
    EXPECT_TRUE(state().pluginTypeCategoriesFlow.isNone());
    EXPECT_TRUE(categories().empty());

    // The requests ask for 25 per page, so an answer with 25 entries counts as a full page and
    // leaves page 2 to be asked for.
    backend.injectFault("GET", pluginsPath, testsupport::BackendFault::answer(200, typePageBody("plugins", 25, 100)));
    open(PluginType::title);
    settle();
    ASSERT_EQ(form().nextPluginsPage(state().pluginTypePluginsFlow), 2);
    backend.injectFault("GET", pluginsPath, testsupport::BackendFault::answer(401, R"({"error":"expired"})"));
    test->dispatch(AnyAction(unaflow::Actions::LoadPage(2, PluginTypePluginsFlow::id())));
    settle();
    EXPECT_TRUE(form().alert.isPresented()) << "a 401 is an ordinary failure";
    EXPECT_EQ(plugins().size(), 25u);
    // The failure must not move the paging on: page 2 is still next, and the 25 entries of page 1
    // stay in place.
    EXPECT_EQ(form().nextPluginsPage(state().pluginTypePluginsFlow), 2);
}

// The backend releases stalls once for good, so each stalled request gets a test of its own.
TEST_F(PluginTypeTest, EffectsOpenedWhileTitlesStillLoadShowOnlyEffects) {
    // The held answer has plugins 900 to 902, which no fixture list contains, so a single one of
    // them in the result would give it away.
    backend.injectFault("GET", pluginsPath, testsupport::BackendFault::stall(typePageBody("plugins", 3, 900), 1));
    open(PluginType::title);
    // A plain settle would wait for the held request, so this one stops once the store has run
    // into it.
    settleIntoStall();
    open(PluginType::effect);
    settle();
    // Released only after the effects have loaded, which makes the titles answer the last to
    // arrive.
    backend.releaseStalls();
    settle();
    EXPECT_EQ(form().type, PluginType::effect);
    EXPECT_EQ(plugins(), (std::vector<std::int64_t>{6, 4}));
    EXPECT_EQ(categories(), (std::vector<std::int64_t>{2}));
    EXPECT_FALSE(form().alert.isPresented());
    EXPECT_FALSE(state().allPlugins.byPluginType->contains(PluginType::title))
        << "the stale titles page is not recorded under titles either";
}

// The type stays the same here and only the order differs, so the late page must be recognised by
// its order.
TEST_F(PluginTypeTest, APluginsPageInTheOldOrderArrivingLateIsDropped) {
    open(PluginType::title);
    settle();
    backend.injectFault("GET", pluginsPath, testsupport::BackendFault::stall(typePageBody("plugins", 3, 900), 1));
    sortBy(PluginSortedType::oldest);
    settleIntoStall();
    sortBy(PluginSortedType::zToA);
    settle();
    backend.releaseStalls();
    settle();
    EXPECT_EQ(form().sortBy, PluginSortedType::zToA);
    // Z to A is the exact reverse of 6, 1, 2. Neither the opening order 6, 2, 1 nor the late
    // entries from 900 on may show.
    EXPECT_EQ(plugins(), (std::vector<std::int64_t>{2, 1, 6}));
}

}  // namespace
}  // namespace tessaloom
