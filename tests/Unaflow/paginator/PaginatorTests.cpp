/*
 * Drives a paginator of Plugin items with sequences of actions and checks the identifiers it
 * holds, its page and its loading mark. The helpers near the top build those actions for one
 * shared flow identifier, so a case reads as a short script: a load starts a request, and a
 * delivery or an error settles it. The table-driven tests build a new paginator for each case, so
 * no state passes from one to the next. Other tests call the mutators directly, run a paginator
 * inside a form through a store, and pin the JSON it writes and the input it refuses.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/flows/IdentifiableFlow.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/paginator/Paginator.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "UnaflowCore/store/XCTestStore.h"

namespace {

using unaflow::AnyAction;
using unaflow::PaginationPage;

struct Plugin {
    int id = 0;
    friend bool operator==(const Plugin&, const Plugin&) = default;
};
// Has the same shape as Plugin but is a distinct type, so a delivery of these shows that matching
// depends on the item type and not on the identifiers.
struct Category {
    int id = 0;
    friend bool operator==(const Category&, const Category&) = default;
};

struct MainCatalogFlow : unaflow::IdentifiableFlow<MainCatalogFlow> {
    friend bool operator==(const MainCatalogFlow&, const MainCatalogFlow&) = default;
};

using Paginator = unaflow::Paginator<Plugin>;
static_assert(!std::is_default_constructible_v<Paginator>, "a paginator needs a page size");

// The action helpers all send this identifier, and a paginator reacts only to its own: the case
// with other identifiers starts from this one and changes nothing.
const Flows::Id flow = MainCatalogFlow::id();

// Takes a count, not an end: range(26, 10) gives 26 to 35. A count of zero gives an empty list,
// which the removal cases that keep nothing rely on.
std::vector<int> range(int first, int count) {
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(first + i);
    return ids;
}
// Keeps order and repeats, so dropping duplicates is left to the paginator.
std::vector<Plugin> plugins(const std::vector<int>& ids) {
    std::vector<Plugin> list;
    for (const int id : ids) list.push_back(Plugin{id});
    return list;
}
AnyAction load(int page) { return unaflow::Actions::LoadPage(page, flow); }
// A delivery carries no page number. The paginator places the items by the page it is on, which is
// why a late delivery after a reset counts as the first page.
AnyAction deliver(const std::vector<int>& ids) { return unaflow::Actions::DidLoadItems(plugins(ids), flow, true); }
// With 25 per page, deliver(1, 25) is a full page and deliver(26, 10) a short one. A braced list
// such as deliver({1, 2, 1}) is one argument and so goes to the overload above.
AnyAction deliver(int first, int count) { return deliver(range(first, count)); }
AnyAction fail() { return unaflow::Actions::Error("Offline", flow); }
// Sends bare identifiers. The paginator also accepts whole items in this action, which one case
// below covers.
AnyAction setIds(const std::vector<int>& ids) { return unaflow::Actions::SetPaginationItems(ids, flow); }
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Paginator, StartsEmptyOnTheInitialPage) {
    const Paginator paginator(flow, 25, false, 1);
    EXPECT_TRUE(paginator.items().empty());
    EXPECT_EQ(paginator.page(), PaginationPage::number(1));
    EXPECT_FALSE(paginator.isLoading());
    EXPECT_FALSE(paginator.isLoadingInitialPage());

    // The tag argument carries the item type, so both template arguments are deduced: Category
    // from the tag and Flows::Id from the flow.
    const unaflow::Paginator named(std::type_identity<Category>{}, flow, 10, true, 0);
    static_assert(std::is_same_v<decltype(named), const unaflow::Paginator<Category, Flows::Id>>);
    EXPECT_EQ(named.page(), PaginationPage::number(0));
}

TEST(Paginator, ReducesActionSequences) {
    struct Case {
        const char* name;
        // Applied in order to one new paginator. Only the state after the last action is compared.
        std::vector<AnyAction> actions;
        // A first-page delivery replaces the list, while a later page adds to it: after 1 to 25,
        // delivering 30, 3, 31, 1 leaves 3 and 1 where they were and appends 30 and 31. Loading an
        // earlier page trims what lies beyond it, so 100 identifiers followed by load(2) keep 50.
        std::vector<int> ids;
        // For a list that is set, the page follows from the position of its last identifier: 30 at
        // 25 per page give (30 - 1) / 25 + 1 = 2.
        PaginationPage page;
        // An accepted load turns this on, and a matching delivery or error turns it off. Setting
        // items leaves it alone, so load(1) then setIds({1}) is still loading.
        bool loading;
        // These defaults suit most cases. Initialisation is positional, so a case that needs
        // another initialPage must also write perPage and usePrefix.
        int perPage = 25;
        // When set, an empty first page keeps at most one page of what was held: of 40 identifiers
        // 25 stay, and of 3 all stay. When unset, the same delivery empties the list.
        bool usePrefix = false;
        // An error steps back one page but not below this one. Counting from 0, a failed page 2
        // returns to 1; counting from 1, a failed page 1 only stops loading.
        int initialPage = 1;
    };
    // Whether a page is the last depends on how many items were delivered, not on how many were
    // new. With 25 per page, 10 items on page 2 give lastPage(2), while 25 items that all repeat
    // add nothing and still leave number(2). Once on the last page, a load of the following page
    // is ignored, but a load of page 1 starts over.
    const std::vector<Case> cases = {
        {"first page", {load(1), deliver(1, 25)}, range(1, 25), PaginationPage::number(1), false},
        {"loading the first page keeps the list until it arrives", {load(1), deliver(1, 25), load(1)}, range(1, 25), PaginationPage::number(1), true},
        {"next page, short: the last page", {load(1), deliver(1, 25), load(2), deliver(26, 10)}, range(1, 35), PaginationPage::lastPage(2), false},
        {"past the last page: ignored", {load(1), deliver(1, 25), load(2), deliver(26, 10), load(3)}, range(1, 35), PaginationPage::lastPage(2), false},
        {"reload from the last page replaces everything",
         {load(1), deliver(1, 25), load(2), deliver(26, 10), load(1), deliver(100, 25)}, range(100, 25), PaginationPage::number(1), false},
        {"error on page 3 steps back to 2",
         {load(1), deliver(1, 25), load(2), deliver(26, 25), load(3), fail()}, range(1, 50), PaginationPage::number(2), false},
        {"error on the first page only stops loading", {load(1), fail()}, {}, PaginationPage::number(1), false},
        {"error when idle changes nothing", {load(1), deliver(1, 25), load(2), deliver(26, 25), fail()}, range(1, 50), PaginationPage::number(2), false},
        {"empty first page: empty and last", {setIds(range(1, 40)), load(1), deliver({})}, {}, PaginationPage::lastPage(1), false},
        {"empty first page with prefix keeps one page", {setIds(range(1, 40)), load(1), deliver({})}, range(1, 25), PaginationPage::lastPage(1), false, 25, true},
        {"empty first page with prefix and few held", {setIds(range(1, 3)), load(1), deliver({})}, range(1, 3), PaginationPage::lastPage(1), false, 25, true},
        {"a delivery repeating an identifier keeps it once", {load(1), deliver({1, 2, 1})}, {1, 2}, PaginationPage::lastPage(1), false},
        {"later page repeats stay in place, new ones appended",
         {load(1), deliver(1, 25), load(2), deliver(concat({30, 3}, {31, 1}))}, concat(range(1, 25), {30, 31}), PaginationPage::lastPage(2), false},
        {"a full page of repeats is not the end",
         {load(1), deliver(1, 25), load(2), deliver(1, 25)}, range(1, 25), PaginationPage::number(2), false},
        {"going back drops the later pages", {setIds(range(1, 100)), load(2)}, range(1, 50), PaginationPage::number(2), true},
        {"going back with fewer held keeps them all", {load(1), deliver(1, 25), load(2), deliver(1, 25), load(3), load(2)}, range(1, 25), PaginationPage::number(2), true},
        {"reset: no identifiers, initial page", {load(1), deliver(1, 25), load(2), deliver(26, 3), setIds({})}, {}, PaginationPage::number(1), false},
        {"stale page after a reset lands on the first page",
         {load(1), deliver(1, 25), load(2), setIds({}), deliver(26, 25)}, range(26, 25), PaginationPage::number(1), false},
        {"stale error after a reset keeps the first page", {load(1), deliver(1, 25), load(2), setIds({}), fail()}, {}, PaginationPage::number(1), false},
        {"other identifiers change nothing",
         {unaflow::Actions::LoadPage(1, "MainCatalogFlow"), unaflow::Actions::LoadPage(1, Flows::Id{"SearchPluginsFlow"}),
          unaflow::Actions::DidLoadItems(plugins({1}), "MainCatalogFlow", true), unaflow::Actions::Error("x", "MainCatalogFlow"),
          unaflow::Actions::SetPaginationItems(std::vector<int>{1}, "MainCatalogFlow")},
         {}, PaginationPage::number(1), false},
        {"other item types change nothing",
         {load(1), unaflow::Actions::DidLoadItems(std::vector<Category>{{1}}, flow, true), unaflow::Actions::SetPaginationItems(std::vector<long>{1}, flow)},
         {}, PaginationPage::number(1), true},
        {"set items: the page of the last one", {setIds(range(1, 30))}, range(1, 30), PaginationPage::number(2), false},
        {"set items: repeats kept once, page of the last given", {setIds({5, 6, 5})}, {5, 6}, PaginationPage::number(1), false},
        {"set items of the item type", {unaflow::Actions::SetPaginationItems(plugins(range(1, 26)), flow)}, range(1, 26), PaginationPage::number(2), false},
        {"set items keeps loading", {load(1), setIds({1})}, {1}, PaginationPage::number(1), true},
        {"pages counted from 0", {load(0), deliver(1, 2), load(1), deliver(3, 2), load(2), fail()}, range(1, 4), PaginationPage::number(1), false, 2, false, 0},
    };
    for (const auto& c : cases) {
        Paginator paginator(flow, c.perPage, c.usePrefix, c.initialPage);
        for (const auto& action : c.actions) paginator.reduce(action);
        // Expectations do not stop the loop, so the other cases still run after a mismatch; the
        // streamed name tells which one failed.
        EXPECT_EQ(paginator.elements(), c.ids) << c.name;
        EXPECT_EQ(paginator.page(), c.page) << c.name << ": " << paginator.page().description();
        EXPECT_EQ(paginator.isLoading(), c.loading) << c.name;
    }
}

TEST(Paginator, LoadingTheInitialPageIsReportedWhateverThePageCase) {
    Paginator paginator(flow, 25, false, 1);
    paginator.reduce(load(1));
    EXPECT_TRUE(paginator.isLoadingInitialPage());
    // The first page has to be full. A short one would become the last page, and the load of page
    // 2 would then be ignored.
    paginator.reduce(deliver(1, 25));
    paginator.reduce(load(2));
    EXPECT_TRUE(paginator.isLoading());
    EXPECT_FALSE(paginator.isLoadingInitialPage());
}

TEST(Paginator, FindsThePageOfAnIdentifier) {
    Paginator paginator(flow, 25, false, 1);
    // At 25 per page, index i lies on page i / 25 + 1: identifier 25 has index 24 and is on page
    // 1, 26 has index 25 and is on page 2, and 51 has index 50 and is on page 3.
    paginator.set(range(1, 60));
    EXPECT_EQ(paginator.pageNumber(1), 1);
    EXPECT_EQ(paginator.pageNumber(25), 1);
    EXPECT_EQ(paginator.pageNumber(26), 2);
    EXPECT_EQ(paginator.pageNumber(Plugin{51}), 3);
    // An identifier that is not held has no page, even though its number would suggest one.
    EXPECT_EQ(paginator.pageNumber(1000), std::nullopt);
}

TEST(Paginator, RemovingItemsAfterAPageKeepsTheSetWellFormed) {
    struct Case {
        const char* name;
        int held;
        int page;
        // The count is page times 25, limited to the range from 0 to held: page 2 of 100 keeps 50,
        // page 3 of 30 keeps 30, and page -2 keeps none.
        int kept;
        // The page becomes the argument as given, even when it is negative or beyond the items
        // held.
        PaginationPage after;
    };
    // The huge page covers overflow: 2'000'000'000 times 25 does not fit in a 32-bit int, yet all
    // 100 identifiers must stay.
    const std::vector<Case> cases = {
        {"keeps pages up to p", 100, 2, 50, PaginationPage::number(2)},
        {"the current page: nothing", 100, 4, 100, PaginationPage::number(4)},
        {"fewer held than p pages", 30, 3, 30, PaginationPage::number(3)},
        {"page 0 keeps none", 100, 0, 0, PaginationPage::number(0)},
        {"a negative page keeps none", 100, -2, 0, PaginationPage::number(-2)},
        {"a huge page keeps all", 100, 2'000'000'000, 100, PaginationPage::number(2'000'000'000)},
    };
    for (const auto& c : cases) {
        Paginator paginator(flow, 25, false, 1);
        paginator.set(range(1, c.held));
        paginator.removeItems(c.page);
        EXPECT_EQ(paginator.elements(), range(1, c.kept)) << c.name;
        EXPECT_EQ(paginator.page(), c.after) << c.name;
    }

    Paginator paginator(flow, 25, false, 1);
    paginator.reduce(load(1));
    // Setting 30 identifiers moves the page to 2, so the check for page 1 below proves that
    // removing everything also returns to the initial page. The loading mark set just before must
    // survive both calls.
    paginator.set(range(1, 30));
    paginator.removeAllItems();
    EXPECT_TRUE(paginator.items().empty());
    EXPECT_EQ(paginator.page(), PaginationPage::number(1));
    EXPECT_TRUE(paginator.isLoading());
}

TEST(Paginator, MovesOneIdentifier) {
    struct Case {
        int from;
        // The index the identifier has after the move, not a gap to insert before: moving 0 to 2
        // in {1, 2, 3} gives {2, 3, 1}.
        int to;
        // Moving an identifier onto itself succeeds. An index outside 0 to 2, on either side,
        // returns false and leaves the order as it was.
        bool moved;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        {0, 2, true, {2, 3, 1}},
        {2, 0, true, {3, 1, 2}},
        {1, 1, true, {1, 2, 3}},
        {0, 3, false, {1, 2, 3}},
        {0, -1, false, {1, 2, 3}},
        {3, 0, false, {1, 2, 3}},
        {-1, 0, false, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        Paginator paginator(flow, 25, false, 1);
        paginator.set(std::vector<int>{1, 2, 3});
        EXPECT_EQ(paginator.moveItem(c.from, c.to), c.moved) << c.from << "->" << c.to;
        EXPECT_EQ(paginator.elements(), c.ids) << c.from << "->" << c.to;
        // Looking up by identifier must still work after a reorder; three identifiers at 25 per
        // page all lie on page 1.
        EXPECT_EQ(paginator.pageNumber(c.ids.back()), 1);
    }
    // With nothing held, even index 0 is out of range, so this differs from the accepted move of 1
    // to 1 above.
    Paginator empty(flow, 25, false, 1);
    EXPECT_FALSE(empty.moveItem(0, 0));
}

TEST(Paginator, RefusesAPageSizeBelowOne) {
    EXPECT_THROW(Paginator(flow, 0, false, 1), std::invalid_argument);
    EXPECT_THROW(Paginator(flow, -25, false, 1), std::invalid_argument);
    Paginator paginator(flow, 25, false, 1);
    // A refused size must leave the old one in place, which the next line confirms.
    EXPECT_THROW(paginator.setPerPage(0), std::invalid_argument);
    EXPECT_EQ(paginator.perPage(), 25);
    paginator.setPerPage(10);
    // Placed by the new size: (11 - 1) / 10 + 1 = 2, whereas 25 per page would give 1.
    paginator.set(range(1, 11));
    EXPECT_EQ(paginator.page(), PaginationPage::number(2));
}

TEST(Paginator, EqualityTakesEveryField) {
    const Paginator base(flow, 25, false, 1);
    // Each entry alters a copy of the empty base, so a field missing from the comparison fails at
    // its own index. On an empty list, removeItems(3) changes just the page.
    const std::vector<std::function<void(Paginator&)>> changes = {
        [](Paginator& p) { p.set(std::vector<int>{1}); },
        [](Paginator& p) { p.reduce(load(1)); },
        [](Paginator& p) { p.setPerPage(26); },
        [](Paginator& p) { p.setUsePrefixForFirstPage(true); },
        [](Paginator& p) { p.setInitialPage(0); },
        [](Paginator& p) { p.setFlowId(Flows::Id{"Other"}); },
        [](Paginator& p) { p.removeItems(3); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Paginator changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << i;
    }
    Paginator a = base;
    Paginator b = base;
    // The same identifiers in another order are not equal. Setting b again also shows that its
    // earlier contents leave no trace in the comparison.
    a.set(std::vector<int>{1, 2});
    b.set(std::vector<int>{2, 1});
    EXPECT_NE(a, b);
    b.set(std::vector<int>{1, 2});
    EXPECT_EQ(a, b);
}

// A form holding a paginator reduces it before its own cases, and resets to a fresh one.
struct MainCatalogForm {
    Paginator paginator{MainCatalogFlow::id(), 25, false, 1};
    // Holds what the form itself sees while handling a delivery, which exposes the order of the
    // steps in reduce().
    bool sawLastPageAtDelivery = false;

    void reduce(const AnyAction& action) {
        // Must run first, because the next line reads the page this call updates. After 5 items on
        // a page of 25 it is already the last page; in the opposite order the flag would describe
        // the page before the delivery.
        paginator.reduce(action);
        if (action.is<unaflow::Actions::DidLoadItems<Plugin>>()) sawLastPageAtDelivery = paginator.page().isLastPage();
        // Replaces the whole form, so the paginator and the flag both return to their initial
        // values.
        if (action.is<unaflow::Actions::ResetForm<MainCatalogForm>>()) *this = MainCatalogForm{};
    }
    friend bool operator==(const MainCatalogForm&, const MainCatalogForm&) = default;
};

TEST(Paginator, IsReducedInsideItsFormThroughTheStore) {
    unaflow::XCTestStore<MainCatalogForm> test;
    test.dispatch(load(1));
    test.dispatch(deliver(1, 5));
    EXPECT_EQ(test.state()->paginator.elements(), range(1, 5));
    EXPECT_TRUE(test.state()->sawLastPageAtDelivery);

    test.dispatch(unaflow::Actions::ResetForm<MainCatalogForm>());
    EXPECT_EQ(*test.state(), MainCatalogForm{});
}

TEST(PaginationPage, HasAOneKeyJSONForm) {
    EXPECT_EQ(nlohmann::json(PaginationPage::number(2)).dump(), R"({"number":2})");
    EXPECT_EQ(nlohmann::json(PaginationPage::lastPage(4)).dump(), R"({"lastPage":4})");
    struct Case {
        const char* json;
        std::optional<PaginationPage> page;  // none: a decoding error
    };
    // A non-null "number" wins over "lastPage", null counts as absent, and with neither the result
    // is number(1). Strings, fractions, Booleans, arrays and a number too large for a 32-bit int
    // are refused instead of converted.
    const std::vector<Case> cases = {
        {R"({"lastPage": 4})", PaginationPage::lastPage(4)},
        {R"({})", PaginationPage::number(1)},
        {R"({"number": 2, "lastPage": 4})", PaginationPage::number(2)},
        {R"({"number": null, "lastPage": 3})", PaginationPage::lastPage(3)},
        {R"({"number": null, "lastPage": null})", PaginationPage::number(1)},
        {R"({"number": -3})", PaginationPage::number(-3)},
        {R"({"number": "2"})", std::nullopt},
        {R"({"number": 2.5})", std::nullopt},
        {R"({"lastPage": true})", std::nullopt},
        {R"({"number": 99999999999})", std::nullopt},
        {R"([2])", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto json = nlohmann::json::parse(c.json);
        if (c.page) {
            EXPECT_EQ(json.get<PaginationPage>(), *c.page) << c.json;
        } else {
            // Passes only for the state decoding error; an exception of the JSON library's own
            // would fail here.
            EXPECT_THROW(json.get<PaginationPage>(), unaflow::StateDecodingError) << c.json;
        }
    }
}

TEST(Paginator, HasAJSONFormInAFixedKeyOrder) {
    Paginator paginator(flow, 25, true, 1);
    paginator.reduce(load(1));
    // The identifiers are out of numeric order to show that list order is what gets written. Three
    // items are fewer than 25, hence "lastPage" in the text.
    paginator.reduce(deliver({3, 1, 2}));
    // This type keeps keys in the order they were inserted. Plain nlohmann::json sorts them, and
    // the exact text below would not match.
    const nlohmann::ordered_json encoded = paginator;
    EXPECT_EQ(encoded.dump(),
              R"({"items":[3,1,2],"page":{"lastPage":1},"perPage":25,"usePrefixForFirstPage":true,)"
              R"("initialPage":1,"flowId":{"value":"MainCatalogFlow"},"isLoading":false})");
    EXPECT_EQ(encoded.get<Paginator>(), paginator);

    // The page and the loading mark come back as written, not as the identifiers would place them.
    paginator.reduce(load(1));
    paginator.set(range(1, 60));
    paginator.removeItems(1);
    // Stops the test if the mark is off, since the round trip would then prove nothing about a
    // mark that is on.
    ASSERT_TRUE(paginator.isLoading());
    EXPECT_EQ(nlohmann::json(paginator).get<Paginator>(), paginator);
}

TEST(Paginator, RefusesIncompleteOrCorruptJSON) {
    const auto valid = nlohmann::json::parse(
        R"({"items":[1,2],"page":{"number":1},"perPage":25,"usePrefixForFirstPage":false,"initialPage":1,)"
        R"("flowId":{"value":"MainCatalogFlow"},"isLoading":false})");
    // Decoding the untouched text first ensures that the failures below come from the single
    // change each one makes.
    EXPECT_EQ(valid.get<Paginator>().elements(), (std::vector<int>{1, 2}));

    // All seven keys are required and none falls back to a default, unlike the page's own form,
    // where {} is accepted.
    for (const char* key : {"items", "page", "perPage", "usePrefixForFirstPage", "initialPage", "flowId", "isLoading"}) {
        auto missing = valid;
        missing.erase(key);
        EXPECT_THROW(missing.get<Paginator>(), unaflow::StateDecodingError) << key;
    }
    struct Case {
        const char* key;
        nlohmann::json value;
        // Null where only the type of the error is checked and not its text.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"items", nlohmann::json::parse("[1, 2, 1]"), "Cannot decode Paginator: \"items\": an identifier occurs twice"},
        {"items", nlohmann::json::parse(R"(["a"])"), nullptr},
        {"perPage", 0, "Cannot decode Paginator: \"perPage\": the page size must be at least 1"},
        {"perPage", "25", "Cannot decode Paginator: \"perPage\" must be an integer"},
        {"isLoading", 1, "Cannot decode Paginator: \"isLoading\" must be a Boolean"},
        {"flowId", "MainCatalogFlow", nullptr},
    };
    for (const auto& c : cases) {
        auto corrupt = valid;
        corrupt[c.key] = c.value;
        // Written out instead of using EXPECT_THROW because the message has to be read from the
        // caught error. Decoding that returns normally reaches ADD_FAILURE.
        try {
            (void)corrupt.get<Paginator>();
            ADD_FAILURE() << c.key << " accepted";
        } catch (const unaflow::StateDecodingError& error) {
            if (c.message) {
                EXPECT_EQ(error.localizedDescription(), c.message);
            }
        }
    }
}

}  // namespace
