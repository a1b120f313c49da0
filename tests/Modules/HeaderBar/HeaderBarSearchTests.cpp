/*
 * Checks the header's search in two halves: when the service passes a typed text on, and which
 * actions that text is turned into. The timing tests run on a manual clock shared with a manual
 * executor, so waiting work runs only when a test advances the clock and drains the executor. The
 * action tests unpack the group built for a text and compare its members in order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/HeaderBar/SearchQueryActions.h"
#include "Modules/HeaderBar/SearchService.h"
#include "Modules/Search/SearchForm.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/actions/ResetForm.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/runtime/ManualClock.h"
#include "UnaflowCore/runtime/ManualExecutor.h"

namespace tessaloom {
namespace {

using namespace std::chrono_literals;
using unaflow::AnyAction;

// One thing the user does to the search field, `at` milliseconds after the start.
struct Edit {
    // Edits have to be listed by rising time. A time between two 10 ms steps is played at the next
    // one, so 205 acts at 210.
    int at;
    enum class Kind { type, clear } kind;
    std::string text;  // the field's whole text after a `type`
};

Edit type(int at, std::string text) { return Edit{at, Edit::Kind::type, std::move(text)}; }
Edit clear(int at) { return Edit{at, Edit::Kind::clear, {}}; }

struct Sent {
    int at;
    std::string text;
    // Lets EXPECT_EQ compare whole vectors, so a wrong text, a wrong time and an extra entry all
    // fail.
    friend bool operator==(const Sent&, const Sent&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages in place of
// raw bytes.
void PrintTo(const Sent& sent, std::ostream* out) { *out << "\"" << sent.text << "\" at " << sent.at << " ms"; }

// Plays the edits against a service on a manual clock, 10 ms at a time, and returns what came out
// of the debounce, with the time it came out.
std::vector<Sent> play(const std::vector<Edit>& edits, int until) {
    const auto clock = std::make_shared<unaflow::ManualClock>();
    const auto main = std::make_shared<unaflow::ManualExecutor>(clock);
    const auto start = clock->now();
    const auto elapsed = [&] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(clock->now() - start).count());
    };
    std::vector<Sent> sent;
    // The callback refers to sent and elapsed, so the service is declared after them and destroyed
    // before them.
    const auto service = SearchService::create(main, [&](const std::string& text) { sent.push_back({elapsed(), text}); });
    std::string field;
    std::size_t next = 0;
    for (int now = 0; now <= until; now += 10) {
        while (next < edits.size() && edits[next].at <= now) {
            const Edit& edit = edits[next++];
            if (edit.kind == Edit::Kind::type) {
                // The old text is copied before the field is overwritten, because the service is
                // given both and ignores a write that changes nothing.
                const std::string old = field;
                field = edit.text;
                service->textDidChange(field, old);
            } else {
                field.clear();
                // Clearing goes straight to send, without an old text to compare. It still waits
                // out the debounce: a clear at 1000 comes out at 1600.
                service->send("");
            }
        }
        // Draining before the clock moves stamps a text due at 1000 with 1000.
        main->drain();
        clock->advance(10ms);
    }
    // The loop ends with the clock one step past `until`; this runs whatever that last step made
    // due.
    main->drain();
    return sent;
}

TEST(SearchService, PassesOnOneTextPerPauseInTyping) {
    const std::string spaces = "   ";
    struct Row {
        const char* name;
        std::vector<Edit> edits;
        std::vector<Sent> expected;
    };
    // The debounce is 600 ms from the last real change. Keys at 0, 200 and 400 give one text at
    // 1000. An unchanged write at 300 does not restart the wait, so "a" still comes at 600 and not
    // at 900. In the detour row "abc" is replaced after 200 ms and never comes out, yet "ab" is
    // sent again at 1800 although it was also the last text sent.
    const std::vector<Row> rows = {
        {"three quick keys give one text 0.6 s after the last", {type(0, "a"), type(200, "ab"), type(400, "abc")}, {{1000, "abc"}}},
        {"a deleted and retyped letter gives the text once", {type(0, "a"), type(100, "ab"), type(200, "a"), type(300, "ab")}, {{900, "ab"}}},
        {"a text sent before is sent again after a detour",
         {type(0, "ab"), type(1000, "abc"), type(1200, "ab")},
         {{600, "ab"}, {1800, "ab"}}},
        {"a write that leaves the text as it was sends nothing", {type(0, "a"), type(300, "a")}, {{600, "a"}}},
        {"spaces only are a text like any other", {type(0, spaces)}, {{600, spaces}}},
        {"a pause longer than the debounce lets each text through",
         {type(0, "a"), type(700, "ab")},
         {{600, "a"}, {1300, "ab"}}},
        {"the clear button sends the empty text", {type(0, "ab"), clear(1000)}, {{600, "ab"}, {1600, ""}}},
        {"clearing while a text waits sends only the empty text", {type(0, "ab"), clear(300)}, {{900, ""}}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(play(row.edits, 3000), row.expected) << row.name;
    }
}

TEST(SearchService, AServiceLetGoPassesNothingOn) {
    const auto clock = std::make_shared<unaflow::ManualClock>();
    const auto main = std::make_shared<unaflow::ManualExecutor>(clock);
    int calls = 0;
    auto service = SearchService::create(main, [&](const std::string&) { ++calls; });
    service->send("abc");
    // 200 ms is short of the debounce, so the text is still waiting when the service is released.
    // The further second would have let it through.
    clock->advance(200ms);
    main->drain();
    service.reset();
    clock->advance(1s);
    main->drain();
    EXPECT_EQ(calls, 0);
}

// Keeps only the action of each member, in group order.
std::vector<AnyAction> membersOf(const unaflow::ActionGroup& group) {
    std::vector<AnyAction> actions;
    for (const auto& member : group.members()) actions.push_back(member.action);
    return actions;
}

// The id is built from an explicit std::string, as its type takes part in the comparison.
AnyAction query(std::string text) { return AnyAction(Actions::UpdateSearchQuery{unaflow::AnyHashable(std::string("SearchForm")), std::move(text)}); }

TEST(SearchQueryActions, ATextSetsTheQueryAndLoadsBothFirstPagesTheEmptyTextResets) {
    const AnyAction categories(unaflow::Actions::LoadPage(1, Flows::Id{"SearchCategoriesFlow"}));
    const AnyAction plugins(unaflow::Actions::LoadPage(1, Flows::Id{"SearchPluginsFlow"}));
    const AnyAction reset(unaflow::Actions::ResetForm<SearchForm>{});
    std::string longText(6000, 'q');
    // Length, tabs, line breaks and control characters must all reach the query unchanged. The
    // space after \x01 ends the hex escape, which would otherwise swallow the "e".
    longText += "\t\n\x01 end";
    struct Row {
        std::string text;
        std::vector<AnyAction> expected;
    };
    // Order matters in this comparison: the query update comes first. Spaces are not trimmed, so
    // they load both pages, and only the truly empty text resets the form.
    const std::vector<Row> rows = {
        {"abc", {query("abc"), categories, plugins}},
        {"   ", {query("   "), categories, plugins}},
        {longText, {query(longText), categories, plugins}},
        {"", {query(""), reset}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(membersOf(searchQueryActions(row.text)), row.expected) << row.text.substr(0, 20);
    }
}

TEST(SearchQueryActions, TheQueryIsAddressedByPlainTextNotByAFlowIdentifier) {
    const auto actions = membersOf(searchQueryActions("abc"));
    ASSERT_FALSE(actions.empty());
    const auto* update = actions.front().as<Actions::UpdateSearchQuery>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->id, unaflow::AnyHashable(std::string("SearchForm")));
    // The same letters wrapped in a flow identifier make a different key, so an action addressed
    // that way would not match the id used here.
    EXPECT_NE(update->id, unaflow::AnyHashable(Flows::Id{"SearchForm"}));
}

}  // namespace
}  // namespace tessaloom
