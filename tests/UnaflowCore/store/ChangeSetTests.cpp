/*
 * Checks the record of which parts of a state a reduction changed, and how scopes use it to avoid
 * comparing again. Reducing a copy against the state before it yields the change set, with parts
 * numbered in the order in which forEachPart visits them. A scope asks that set first and falls
 * back to comparing when there is no set or when the set is not exact. Small states with a
 * comparison counter make the saving measurable, and the last test shows that a store refuses a
 * state whose parts share a type.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/Reducing.h"
#include "UnaflowCore/store/Scope.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "unaflow/StoreFixtures.h"

namespace {

using namespace storetest;
using unaflow::AnyAction;
using unaflow::Scope;
using unaflow::StateChanges;

// Turns a change set into the list of changed part numbers below count, in ascending order, so
// that a failed expectation prints readable numbers. Changes in parts 0, 1 and 3 give {0, 1, 3}.
std::vector<int> changedParts(const StateChanges& changes, int count) {
    std::vector<int> parts;
    for (int part = 0; part < count; ++part) {
        if (changes.part(static_cast<std::size_t>(part))) parts.push_back(part);
    }
    return parts;
}

// A part that counts how often it is compared.
struct Counted {
    int value = 0;
    // Shared by all instances, so a test has to reset it before it measures.
    static inline int comparisons = 0;
    void reduce(const AnyAction& action) {
        if (const auto* increment = action.as<Increment>()) value += increment->by;
    }
    // Written out in order to count. The defaulted comparison of Pair goes through it too, so
    // comparing whole states is noticed unless their names already differ.
    friend bool operator==(const Counted& a, const Counted& b) {
        ++comparisons;
        return a.value == b.value;
    }
};

// Reacts to renames alone, while Counted reacts to increments alone, so one action can change one
// part of a Pair and leave the other as it was.
struct Other {
    std::string name;
    void reduce(const AnyAction& action) {
        if (const auto* rename = action.as<Rename>()) name = rename->name;
    }
    friend bool operator==(const Other&, const Other&) = default;
};

struct Pair {
    Other other;
    Counted counted;
    // The order of the visits sets the part numbers: other is 0 and counted is 1. The visitor gets
    // references to the members, so it can change them in place.
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(other);
        visit(counted);
    }
    friend bool operator==(const Pair&, const Pair&) = default;
};

TEST(ChangeSet, NamesExactlyThePartsAnActionChanged) {
    // Parts of State: history, rootForm, catalogForm, counter, echo, plugins. History and the root
    // form's reducer count every action but field updates.
    struct Row {
        const char* name;
        AnyAction action;
        std::vector<int> changed;
    };
    // Adding 2 changes the counter, part 3, besides history and root form. Adding 0 leaves the
    // counter equal and drops out. Setting the menu item to 0, the value it already has, gives an
    // empty list.
    const std::vector<Row> rows = {
        {"increment", Increment{2}, {0, 1, 3}},
        {"increment by nothing", Increment{0}, {0, 1}},
        {"nested part of a form", LoadPage{1}, {0, 1, 2}},
        {"field update", unaflow::Actions::UpdateFormField<RootForm, int>(RootForm::selectedMenuItemPath(), 3), {1}},
        {"field update to the same value", unaflow::Actions::UpdateFormField<RootForm, int>(RootForm::selectedMenuItemPath(), 0), {}},
    };
    for (const auto& row : rows) {
        // Built anew for each row, so that a row does not depend on the ones before it.
        const State before;
        State after = before;
        const auto changes = unaflow::reduceState(after, row.action, before);
        EXPECT_TRUE(changes.isExact()) << row.name;
        EXPECT_EQ(changedParts(changes, 6), row.changed) << row.name;
        EXPECT_EQ(changes.any(), !row.changed.empty()) << row.name;
    }
}

TEST(ChangeSet, ScopesDoNotCompareUnchangedPartsAgain) {
    const Pair before;
    Pair renamed = before;
    const auto renameChanges = unaflow::reduceState(renamed, Rename{"x"}, before);
    Pair counted = before;
    const auto countChanges = unaflow::reduceState(counted, Increment{1}, before);

    const auto scope = Scope<Pair>::of(&Pair::counted);
    // Reset after the reductions, because building the change sets may itself compare parts. From
    // here on only the scopes' own comparisons count.
    Counted::comparisons = 0;
    // The rename touched part 0 and this scope looks at part 1, so the set alone answers no. For
    // the increment it alone answers yes.
    EXPECT_FALSE(scope.changed(before, renamed, renameChanges));
    EXPECT_TRUE(scope.changed(before, counted, countChanges));
    EXPECT_TRUE(Scope<Pair>::whole().changed(before, counted, countChanges));
    EXPECT_EQ(Counted::comparisons, 0);

    // Without a change set everything is compared, as before.
    EXPECT_FALSE(scope.changed(before, renamed));
    EXPECT_EQ(Counted::comparisons, 1);

    // Across several reductions a changed part may be back to its old value: it is compared.
    const StateChanges loose = StateChanges(std::make_shared<const std::vector<std::uint64_t>>(std::vector<std::uint64_t>{0, 2}), 0, false);
    // Equal to the starting state although the set has an entry for part 1. The answer is no, and
    // it takes one real comparison to find out, which raises the count from 1 to 2.
    const Pair same = before;
    EXPECT_FALSE(scope.changed(before, same, loose));
    EXPECT_EQ(Counted::comparisons, 2);
}

// Breaks the rule that a state lists a part type once. Both members would react to the same field
// update.
struct Twice {
    Other first;
    Other second;
    template <class Visitor>
    void forEachPart(Visitor&& visit) {
        visit(first);
        visit(second);
    }
    friend bool operator==(const Twice&, const Twice&) = default;
};

TEST(ChangeSet, AStateListingOnePartTypeTwiceIsRefused) {
    auto main = std::make_shared<unaflow::ManualExecutor>();
    try {
        unaflow::EnvironmentStore<Twice>::create(Twice{}, {}, unaflow::StoreRuntime{main, main, nullptr});
        // Reached if creation succeeds. An exception of another type passes the handler below and
        // fails the test too.
        FAIL() << "created";
    } catch (const std::invalid_argument& error) {
        // Compares the whole message, since it has to name the state, the repeated type and both
        // part numbers for the reader to find the mistake.
        EXPECT_EQ(std::string(error.what()),
                  "Twice::forEachPart lists Other twice (parts 0 and 1): a field update addressed to Other would write "
                  "both; give each part its own type");
    }
}

}  // namespace
