/*
 * Checks three small helpers: appending to a dictionary of ordered sets, searching a collection
 * for a type-erased value, and publishing a state read once. The first two are plain calls whose
 * results are compared directly. The last one needs a store, and depends on the order in which
 * actions are dispatched, the publisher is made and subscribers arrive.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_set.h>

#include "Unaflow/entities/CollectionContains.h"
#include "Unaflow/entities/DictionaryAppend.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/middleware/IsolatedState.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/EffectFixtures.h"

namespace {

using namespace effecttest;
using unaflow::AnyHashable;

struct Plugin {
    int id = 0;
    std::string name;
};

// Copies the set in iteration order, so the comparisons check the order as well as the members.
template <class T>
std::vector<T> elements(const tsl::ordered_set<T>& set) {
    return std::vector<T>(set.begin(), set.end());
}

TEST(DictionaryAppend, KeepsFirstInsertionOrderWithoutDuplicates) {
    std::unordered_map<std::string, tsl::ordered_set<int>> byCategory;
    // The second 3 is dropped and the first keeps its place, giving 3, 1. Adding 1 again changes
    // nothing, and 2 then goes to the end.
    unaflow::append(byCategory, std::vector<int>{3, 1, 3}, "titles");
    EXPECT_EQ(elements(byCategory.at("titles")), (std::vector<int>{3, 1}));
    unaflow::append(byCategory, 1, "titles");
    EXPECT_EQ(elements(byCategory.at("titles")), (std::vector<int>{3, 1}));
    unaflow::append(byCategory, 2, "titles");
    EXPECT_EQ(elements(byCategory.at("titles")), (std::vector<int>{3, 1, 2}));

    // Appending nothing still creates the key, so a category known to be empty differs from one
    // that was not seen.
    unaflow::append(byCategory, std::vector<int>{}, "empty");
    ASSERT_TRUE(byCategory.contains("empty"));
    EXPECT_TRUE(byCategory.at("empty").empty());
}

TEST(DictionaryAppend, IdentifiableElementsAddTheirIdentifiers) {
    std::unordered_map<Flows::Id, tsl::ordered_set<int>> byFlow;
    const Flows::Id flow{"PluginTypePluginsFlow"};
    // Only the identifiers are stored. The second 7 is a duplicate despite its other name; 9 is
    // then added and the repeated 4 ignored, which leaves 7, 4, 9.
    unaflow::append(byFlow, std::vector<Plugin>{{7, "Glow"}, {4, "Fade"}, {7, "Glow again"}}, flow);
    unaflow::append(byFlow, Plugin{9, "Wipe"}, flow);
    unaflow::append(byFlow, Plugin{4, "Fade"}, flow);
    EXPECT_EQ(elements(byFlow.at(flow)), (std::vector<int>{7, 4, 9}));
}

TEST(CollectionContains, MatchesByTypeAndValue) {
    const std::vector<std::string> names = {"a", "b"};
    EXPECT_FALSE(unaflow::contains(std::vector<std::string>{}, AnyHashable("a")));
    EXPECT_TRUE(unaflow::contains(names, AnyHashable("b")));
    EXPECT_FALSE(unaflow::contains(names, AnyHashable("c")));
    EXPECT_FALSE(unaflow::contains(names, AnyHashable(Flows::Id{"b"})));
    // The number is present but as an int, and a long does not match it.
    EXPECT_FALSE(unaflow::contains(std::vector<int>{1, 2}, AnyHashable(2L)));
    EXPECT_TRUE(unaflow::contains(std::vector<int>{1, 2}, AnyHashable(2)));
}

TEST(IsolatedState, EverySubscriberGetsTheStateReadOnceThenTheEnd) {
    unaflow::XCTestStore<State> test;
    test.dispatch(Increment{1});
    // The state is read here, when the count is 1. The later increments of 10 and 100 are not
    // seen, so both subscribers get 1.
    const auto publisher = unaflow::Publishers::IsolatedState(*test.dispatcher());
    test.dispatch(Increment{10});

    std::vector<int> counts;
    int ends = 0;
    auto first = publisher.sink([&](State state) { counts.push_back(state.board.count); }, [&](auto) { ++ends; });
    test.dispatch(Increment{100});
    auto second = publisher.sink([&](State state) { counts.push_back(state.board.count); }, [&](auto) { ++ends; });

    EXPECT_EQ(counts, (std::vector<int>{1, 1}));
    EXPECT_EQ(ends, 2);
}

}  // namespace
