/*
 * Checks a table that holds at most one handle per key and gives each start a token, with which
 * that start alone can remove or seal its entry. Most cases are step lists replayed by run(),
 * which remembers each token under the start's name and turns every step's result into text.
 * Taking by key needs no token but passes over sealed entries. The remaining tests look at when
 * the handle is made and whether a thread started while making it finds its entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Unaflow/middleware/CancellationTable.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace {

using unaflow::AnyHashable;
using Table = unaflow::CancellationTable<std::string>;  // each start's handle is its name

enum class Lane { catalog, library };

struct Step {
    enum class Op { insert, remove, take, seal, takeAll } op;
    Lane key = Lane::catalog;
    std::string start;  // insert: the new start's name; remove and seal: the start they name
};

Step insert(Lane key, std::string start) { return {Step::Op::insert, key, std::move(start)}; }
Step remove(Lane key, std::string start) { return {Step::Op::remove, key, std::move(start)}; }
Step take(Lane key) { return {Step::Op::take, key, {}}; }
Step seal(Lane key, std::string start) { return {Step::Op::seal, key, std::move(start)}; }
// The key is filled only to complete the struct; run() does not read it for this step.
Step takeAll() { return {Step::Op::takeAll, {}, {}}; }

// Sorts its own copy, so the table's order does not matter: {"b", "a"} gives "a,b", and no names
// give an empty text.
std::string joined(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

// Runs the steps and answers what each one gave: "stored"/"refused" for insert, the handle or
// "none" for remove and take, "sealed"/"refused" for seal, the handles for takeAll.
std::vector<std::string> run(Table& table, const std::vector<Step>& steps) {
    // Tokens stay here after their entry is gone, which lets a step act for a start that was
    // cancelled long ago. Starts in one list need different names, or the later token replaces the
    // earlier.
    std::map<std::string, Table::Token> tokens;
    std::vector<std::string> outcomes;
    for (const Step& step : steps) {
        switch (step.op) {
            case Step::Op::insert: {
                const auto token = table.insertIfAbsent(step.key, [&](Table::Token) { return step.start; });
                // A refused start gets no token, so a remove or seal naming it would make
                // tokens.at() throw.
                if (token) tokens[step.start] = *token;
                outcomes.push_back(token ? "stored" : "refused");
                break;
            }
            case Step::Op::remove:
                outcomes.push_back(table.remove(step.key, tokens.at(step.start)).value_or("none"));
                break;
            case Step::Op::take:
                outcomes.push_back(table.take(step.key).value_or("none"));
                break;
            case Step::Op::seal:
                outcomes.push_back(table.seal(step.key, tokens.at(step.start)) ? "sealed" : "refused");
                break;
            case Step::Op::takeAll:
                outcomes.push_back(joined(table.takeAll()));
                break;
        }
    }
    return outcomes;
}

// The handles left in the table.
std::string remaining(const Table& table) {
    std::vector<std::string> names;
    // A key that is listed but has no handle shows up as "?" instead of being skipped.
    for (const AnyHashable& key : table.keys()) names.push_back(table.find(key).value_or("?"));
    return joined(names);
}

TEST(CancellationTable, KeepsOneStartPerKeyAndLetsOnlyThatStartRemoveIt) {
    struct Row {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> outcomes;
        std::string left;
    };
    // In the late completion row, "a" is taken and "b" stored under the same key; removing with
    // the token of "a" gives "none" and leaves "b". In the sealed row, take gives "none" and
    // takeAll only "b", while the token of "a" still removes its entry.
    const std::vector<Row> rows = {
        {"insert only if the key is free",
         {insert(Lane::catalog, "a"), insert(Lane::catalog, "b"), insert(Lane::library, "c")},
         {"stored", "refused", "stored"},
         "a,c"},
        {"an ending start removes its own entry once",
         {insert(Lane::catalog, "a"), remove(Lane::catalog, "a"), remove(Lane::catalog, "a")},
         {"stored", "a", "none"},
         ""},
        {"a late completion leaves the newer start under the key",
         {insert(Lane::catalog, "a"), take(Lane::catalog), insert(Lane::catalog, "b"), remove(Lane::catalog, "a")},
         {"stored", "a", "stored", "none"},
         "b"},
        {"a start cancelled and ended cannot be sealed",
         {insert(Lane::catalog, "a"), take(Lane::catalog), seal(Lane::catalog, "a"), take(Lane::catalog)},
         {"stored", "a", "refused", "none"},
         ""},
        {"a sealed entry is not cancelled, but its own start removes it",
         {insert(Lane::catalog, "a"), insert(Lane::library, "b"), seal(Lane::catalog, "a"), take(Lane::catalog),
          takeAll(), remove(Lane::catalog, "a")},
         {"stored", "stored", "sealed", "none", "b", "a"},
         ""},
        {"cancel all empties the table and old starts stay gone",
         {insert(Lane::catalog, "a"), insert(Lane::library, "b"), takeAll(), insert(Lane::catalog, "c"),
          remove(Lane::catalog, "a"), takeAll()},
         {"stored", "stored", "a,b", "stored", "none", "c"},
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh table for each row, matching the token map that run() creates anew.
        Table table;
        EXPECT_EQ(run(table, row.steps), row.outcomes);
        EXPECT_EQ(remaining(table), row.left);
    }
}

TEST(CancellationTable, MakesTheHandleOnlyForAFreeKeyAndWithTheTokenItAnswers) {
    Table table;
    std::optional<Table::Token> given;
    // The handle's maker is given the token before insertIfAbsent() returns it, so a handle can
    // refer to its own entry; both must be equal.
    const auto token = table.insertIfAbsent(Lane::catalog, [&](Table::Token t) {
        given = t;
        return std::string("a");
    });
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(given, token);
    EXPECT_TRUE(table.holds(Lane::catalog, *token));

    int calls = 0;
    // With the key taken, the maker must not run at all, because making a handle may already start
    // work. The count stays 0.
    EXPECT_FALSE(table.insertIfAbsent(Lane::catalog, [&](Table::Token) {
        ++calls;
        return std::string("b");
    }));
    EXPECT_EQ(calls, 0);

    // A key that held other starts never answers for an older token.
    ASSERT_EQ(table.take(Lane::catalog), "a");
    // Reusing the key gives a new token. If it repeated the old one, a late completion of "a"
    // could remove "c".
    const auto newer = table.insertIfAbsent(Lane::catalog, [](Table::Token) { return std::string("c"); });
    ASSERT_TRUE(newer.has_value());
    EXPECT_NE(*newer, *token);
    EXPECT_FALSE(table.holds(Lane::catalog, *token));
}

// What the handle starts (a task) may ask for its entry at once; it must find it stored.
TEST(CancellationTable, WhatTheHandleStartsFindsItsEntry) {
    Table table;
    bool found = false;
    std::thread started;
    table.insertIfAbsent(Lane::catalog, [&](Table::Token token) {
        // The lookup can run before the maker has returned a handle, so the table has to make it
        // wait or already know the entry. The token is copied, as the parameter ends with the
        // maker.
        started = std::thread([&table, &found, token] { found = table.holds(Lane::catalog, token); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // gives the thread time to ask too early
        return std::string("a");
    });
    // Must come before found is read, since found is a plain bool written by the other thread.
    // Destroying a thread that was not joined would also end the program.
    started.join();
    EXPECT_TRUE(found);
}

}  // namespace
