/*
 * Checks how values are inserted into dictionaries under their id. A value type with a merging
 * function is combined with the stored value, while one without it simply replaces what was there.
 * The same insert works on single values and lists, on several map types and on a map inside
 * CopyOnWrite. The small types below make the chosen rule visible by recording or counting merges.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "Unaflow/entities/EntityDictionary.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace {

// Overwritten by every newer copy.
struct Category {
    int id = 0;
    std::string name;
    [[maybe_unused]] friend bool operator==(const Category&, const Category&) = default;
};

// Keeps whether it is installed across reloads; records every merge it takes part in.
struct Plugin {
    // Held through a shared pointer, so the const merging function can add to it and merged copies
    // keep writing to the same record.
    struct Log {
        std::vector<std::string> calls;
    };
    int id = 0;
    std::string name;
    bool installed = false;
    std::shared_ptr<Log> log;

    Plugin merging(const Plugin& newer) const {
        if (log) log->calls.push_back(name + "<-" + newer.name);
        // Starts from the newer value, then restores what must survive: installed stays true once
        // either side has it, and the log comes from the stored side, since the newer one may have
        // none.
        Plugin merged = newer;
        merged.installed = installed || newer.installed;
        merged.log = log;
        return merged;
    }
    // Leaves the log out, so tests can compare with expected values that have none.
    friend bool operator==(const Plugin& a, const Plugin& b) {
        return a.id == b.id && a.name == b.name && a.installed == b.installed;
    }
};

// A rule that is not idempotent: it counts merges, so the double merge shows.
struct Counter {
    int id = 0;
    int merges = 0;
    // Each merge adds one on top of both counts, so the result reveals how many merges took place.
    Counter merging(const Counter& newer) const { return Counter{id, merges + newer.merges + 1}; }
    [[maybe_unused]] friend bool operator==(const Counter&, const Counter&) = default;
};

TEST(ReplacingInsertion, StoresEachValueUnderItsIdentifierLaterOnesWin) {
    std::unordered_map<int, Category> categories{{1, {1, "Old"}}};
    unaflow::insert(categories, std::vector<Category>{});
    EXPECT_EQ(categories.size(), 1U);

    // Id 1 replaces the entry stored before, and id 2 occurs twice within the list, where the
    // later value wins.
    unaflow::insert(categories, std::vector<Category>{{1, "New"}, {2, "Glitch"}, {2, "Glitch 2"}});
    EXPECT_EQ(categories.at(1).name, "New");
    EXPECT_EQ(categories.at(2).name, "Glitch 2");

    unaflow::insert(categories, Category{3, "Text"});
    EXPECT_EQ(categories.size(), 3U);
}

TEST(MergingInsertion, StoresANewValueAsItIsWithoutMerging) {
    auto log = std::make_shared<Plugin::Log>();
    std::map<int, Plugin> plugins;
    // Nothing is stored under 7 yet, so there is nothing to merge with and the log stays empty.
    unaflow::insert(plugins, Plugin{7, "v1", true, log});
    EXPECT_TRUE(log->calls.empty());
    EXPECT_EQ(plugins.at(7), (Plugin{7, "v1", true, nullptr}));
}

TEST(MergingInsertion, MergesTwiceIntoTheStoredValue) {
    auto log = std::make_shared<Plugin::Log>();
    std::unordered_map<int, Plugin> plugins{{7, Plugin{7, "stored", true, log}}};
    // The new value has no log, so both recorded calls were made on the stored one. The second
    // entry reads the same as the first because the first result already bears the name "newer".
    unaflow::insert(plugins, Plugin{7, "newer", false, nullptr});
    // stored.merging(stored.merging(item)): both calls on the stored value, the second with the first's result.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"stored<-newer", "stored<-newer"}));
    // For a rule where the newer fields win, that equals one merge.
    EXPECT_EQ(plugins.at(7), (Plugin{7, "newer", true, nullptr}));

    std::unordered_map<int, Counter> counters{{1, Counter{1, 0}}};
    unaflow::insert(counters, Counter{1, 0});
    EXPECT_EQ(counters.at(1).merges, 2);  // candidate 0 + 0 + 1 = 1, stored 0 + 1 + 1
}

TEST(MergingInsertion, ListsMergeInOrderAndEmptyListsChangeNothing) {
    tsl::ordered_map<int, Counter> counters;
    unaflow::insert(counters, std::vector<Counter>{});
    EXPECT_TRUE(counters.empty());

    // The first two values are stored unchanged; the third meets the entry for 1 that this same
    // call has just stored and is merged into it.
    unaflow::insert(counters, std::vector<Counter>{{1, 0}, {2, 0}, {1, 5}});
    EXPECT_EQ(counters.at(1).merges, 7);  // stored 0, item 5: candidate 0 + 5 + 1 = 6, stored 0 + 6 + 1
    EXPECT_EQ(counters.at(2).merges, 0);
    // An ordered_map iterates in insertion order, so merging into 1 must leave its entry in place
    // rather than add it again at the end.
    EXPECT_EQ(counters.begin()->first, 1);
}

TEST(MergingInsertion, AssignmentMergesIntoWhatIsStored) {
    std::unordered_map<int, Counter> counters;
    // With no entry under the key, the value is stored as it is and the count stays 3.
    unaflow::assignMerging(counters, 1, Counter{1, 3});
    EXPECT_EQ(counters.at(1).merges, 3);
    // Here one merge is made, not two: 3 + 3 + 1 = 7. The double merge of insert would give 3 + 7
    // + 1 = 11.
    unaflow::assignMerging(counters, 1, Counter{1, 3});
    EXPECT_EQ(counters.at(1).merges, 7);
}

TEST(EntityDictionaries, InsideCopyOnWriteOnlyTheWrittenCopyChanges) {
    unaflow::CopyOnWrite<std::unordered_map<int, Category>> original(std::unordered_map<int, Category>{{1, {1, "A"}}});
    auto snapshot = original;
    // An empty list must not count as a write, or the buffer would be copied for nothing.
    unaflow::insert(original, std::vector<Category>{});
    EXPECT_TRUE(original.sharesBufferWith(snapshot));

    // This write separates the original from the snapshot, which keeps its single entry.
    unaflow::insert(original, Category{2, "B"});
    EXPECT_EQ(original->size(), 2U);
    EXPECT_EQ(snapshot->size(), 1U);
}

}  // namespace
