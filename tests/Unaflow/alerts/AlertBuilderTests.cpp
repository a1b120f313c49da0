/*
 * Pins down how alert statuses and styles are created, compared, registered and turned into
 * alerts. A presented status wraps a style and shares its id; the tests take that style out with
 * styleOf and pass it to buildAlert, which yields the title, message and buttons. Registered
 * builders sit in state shared between tests, reached through static functions, and nothing here
 * removes an entry, so the tests use separate keys. The last test covers the action that carries a
 * status to the flow with a given identifier.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Localizer.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"

namespace {

using unaflow::Alert;
using unaflow::AlertBuilder;
using AlertStatus = AlertBuilder::AlertStatus;
using AlertStyle = AlertBuilder::AlertStyle;

enum class RootAlert { unsupportedHost, pluginUpdate };

// Callers must pass a presented status: EXPECT_NE records a null style but does not return, so the
// dereference below still runs. The result is used while the status is alive; a temporary argument
// lasts to the end of the full expression, which is enough for passing the style straight to
// buildAlert.
const AlertStyle& styleOf(const AlertStatus& status) {
    const AlertStyle* style = status.status.style();
    EXPECT_NE(style, nullptr);
    return *style;
}

TEST(AlertStatus, StatusesFromOptionalTextsNeverRaiseEmptyAlerts) {
    struct Case {
        const char* name;
        AlertStatus status;
        bool presented;
    };
    // Only the message decides whether a status is presented. An empty title with "Body" is
    // presented, while "Title" with an empty or absent message is dismissed.
    const std::vector<Case> cases = {
        {"error, no text", AlertStatus::error(std::nullopt), false},
        {"error, empty text", AlertStatus::error(""), false},
        {"error, one letter", AlertStatus::error("x"), true},
        {"message, empty", AlertStatus::message(""), false},
        {"message", AlertStatus::message("Saved"), true},
        {"title with empty message", AlertStatus::messageTitle("Title", ""), false},
        {"title without message", AlertStatus::messageTitle("Title", std::nullopt), false},
        {"title and message", AlertStatus::messageTitle("", "Body"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.status.isPresented(), c.presented) << c.name;
        // Dismissed rows are skipped because they have no style whose id could be compared.
        if (c.presented) {
            EXPECT_EQ(c.status.id, styleOf(c.status).id) << c.name;
        }
    }
    // Both sides are dismissed, yet each call makes its own id, so they still differ.
    EXPECT_NE(AlertStatus::error(std::nullopt), AlertStatus::error(""));
    EXPECT_EQ(AlertBuilder::buildAlert(styleOf(AlertStatus::error("x"))).title, platform::Localizer::localized("Error"));
}

TEST(AlertStatus, EqualityIsIdentityNotContent) {
    // A default-made status gets a fresh id, and copying keeps it. That is why the copy is equal
    // while two separately made statuses are not.
    const AlertStatus first;
    const AlertStatus copy = first;
    EXPECT_EQ(first, copy);
    EXPECT_NE(AlertStatus(), AlertStatus());
    EXPECT_NE(AlertStatus::dismissed(), AlertStatus::dismissed());
    EXPECT_NE(AlertStatus::error("Same"), AlertStatus::error("Same"));

    // A presented status never equals a dismissed one, even with the same id.
    const AlertStatus presented = AlertStatus::error("Failed");
    // Copying the id over leaves the inner status as the sole difference, so the inequality below
    // must come from there.
    AlertStatus dismissed;
    dismissed.id = presented.id;
    EXPECT_NE(presented, dismissed);
    EXPECT_NE(presented.status, dismissed.status);
    // The inner dismissed status carries no identity of its own, so two of them are equal even
    // though the AlertStatus values around them would not be.
    EXPECT_EQ(AlertStatus::Status::dismissed(), AlertStatus::Status::dismissed());

    // Styles: the id is the whole identity.
    AlertStyle a = AlertStyle::failure("Same");
    const AlertStyle b = AlertStyle::failure("Same");
    EXPECT_NE(a, b);
    // The ids are the only thing changed here, and that alone turns the inequality above into
    // equality.
    a.id = b.id;
    EXPECT_EQ(a, b);
    // The alternative and its texts take no part.
    AlertStyle other = AlertStyle::success("other text");
    other.id = b.id;
    EXPECT_EQ(other, b);
}

TEST(AlertRegistry, LooksUpByTypeAndValueAndTheLastRegistrationWins) {
    // The builder runs at each lookup, not at registration. This one creates a style per call, so
    // two lookups give two different ids.
    AlertBuilder::registerAlert(RootAlert::unsupportedHost, [] { return AlertStyle::customDismiss("Not supported", "Text", Alert::Button::cancel("Close")); });

    const AlertStatus registered = AlertStatus::registered(RootAlert::unsupportedHost);
    // Must stop the test on failure, because styleOf below needs a style to dereference.
    ASSERT_TRUE(registered.isPresented());
    EXPECT_EQ(registered.id, styleOf(registered).id);
    EXPECT_EQ(AlertBuilder::buildAlert(styleOf(registered)).title, "Not supported");

    // A builder that makes a new style per call gives a new alert each time.
    EXPECT_NE(AlertStatus::registered(RootAlert::unsupportedHost), AlertStatus::registered(RootAlert::unsupportedHost));

    // Another type holding an equal value is another key; unknown keys give dismissed.
    EXPECT_FALSE(AlertStatus::registered(static_cast<int>(RootAlert::unsupportedHost)).isPresented());
    // The text of the enumerator's name is no key for it either.
    EXPECT_FALSE(AlertStatus::registered("unsupportedHost").isPresented());
    // Same type but another value, and no test registers it; doing so anywhere in this program
    // could break this check.
    EXPECT_FALSE(AlertStatus::registered(RootAlert::pluginUpdate).isPresented());

    // Registering again replaces; a builder returning one stored style gives equal statuses.
    const AlertStyle stored = AlertStyle::message("Stored");
    // The lambda holds a copy of the stored style, and copies keep the id. Both lookups below
    // therefore produce statuses with one and the same id.
    AlertBuilder::registerAlert(RootAlert::unsupportedHost, [stored] { return stored; });
    EXPECT_EQ(AlertStatus::registered(RootAlert::unsupportedHost), AlertStatus::registered(RootAlert::unsupportedHost));
    EXPECT_EQ(AlertBuilder::buildAlert(styleOf(AlertStatus::registered(RootAlert::unsupportedHost))).message, "Stored");
}

// Registers from inside a running builder. A registry that held a non-recursive lock while calling
// the builder would deadlock here instead of returning.
TEST(AlertRegistry, BuildersMayUseTheRegistryThemselves) {
    AlertBuilder::registerAlert(std::string("outer"), [] {
        AlertBuilder::registerAlert(std::string("inner"), [] { return AlertStyle::message("inner"); });
        return AlertStyle::message("outer");
    });
    // This lookup must come before the next one: it runs the outer builder, and only that run
    // registers "inner".
    EXPECT_TRUE(AlertStatus::registered(std::string("outer")).isPresented());
    EXPECT_TRUE(AlertStatus::registered(std::string("inner")).isPresented());
}

// Threads 0 and 2 register while threads 1 and 3 look up, all on the same seven keys, so replacing
// a builder and running it can coincide.
TEST(AlertRegistry, RegistrationAndLookupMayOverlapAcrossThreads) {
    std::atomic<bool> start{false};
    std::atomic<int> presented{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run; the flag and the counter are shared by reference and outlive the threads,
        // which are joined below.
        threads.emplace_back([&, t] {
            while (!start.load()) std::this_thread::yield();
            for (int i = 0; i < 500; ++i) {
                if (t % 2 == 0) {
                    // The remainder maps 500 rounds onto Flow0 to Flow6, so keys are replaced
                    // again and again. The builder takes i by value because it stays registered
                    // long after the loop has ended.
                    AlertBuilder::registerAlert(Flows::Id{"Flow" + std::to_string(i % 7)}, [i] { return AlertStyle::message(std::to_string(i)); });
                } else if (AlertStatus::registered(Flows::Id{"Flow" + std::to_string(i % 7)}).isPresented()) {
                    // How many lookups succeed depends on the interleaving: those made before the
                    // first registration of a key find nothing.
                    ++presented;
                }
            }
        });
    }
    // Releases the waiting threads together, which makes real overlap more likely than starting
    // work as each thread is created.
    start = true;
    for (auto& thread : threads) thread.join();
    // After the joins both writers have finished, so each of the seven keys is certain to be
    // registered.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(AlertStatus::registered(Flows::Id{"Flow" + std::to_string(i)}).isPresented());
    // Two reading threads with 500 lookups each give at most 1000 hits. No lower bound can be
    // required, since the readers may run before the writers.
    EXPECT_LE(presented.load(), 1000);
}

// Compares the built alert with the expected texts and button labels for each kind of style, then
// looks closer at the button kinds and at the action.
TEST(BuildAlert, EachStyleHasItsTitleMessageAndButtons) {
    const std::string ok = platform::Localizer::localized("Ok");
    int pressed = 0;
    struct Case {
        const char* name;
        AlertStyle style;
        std::string title;
        std::optional<std::string> message;
        std::vector<std::string> buttons;
    };
    // An empty failure text still builds an alert with an empty message. Suppressing empty texts
    // is the work of the AlertStatus factories, not of the style or of buildAlert.
    const std::vector<Case> cases = {
        {"validation", AlertStyle::validationError("Email is wrong"), platform::Localizer::localized("Incorrect input"), "Email is wrong", {ok}},
        {"success", AlertStyle::success("Done"), platform::Localizer::localized("Success"), "Done", {ok}},
        {"failure", AlertStyle::failure("Broke"), platform::Localizer::localized("Error"), "Broke", {ok}},
        {"failure with empty text", AlertStyle::failure(""), platform::Localizer::localized("Error"), "", {ok}},
        {"message has no title", AlertStyle::message("Hello"), "", "Hello", {ok}},
        {"message and title", AlertStyle::messageTitle("Title", "Body"), "Title", "Body", {ok}},
        {"custom keeps both buttons", AlertStyle::custom("Delete?", "Gone for good", Alert::Button::destructive("Delete", [&] { ++pressed; }), Alert::Button::cancel("Keep")),
         "Delete?", "Gone for good", {"Delete", "Keep"}},
        {"custom dismiss keeps its button", AlertStyle::customDismiss("Update", "New version", Alert::Button::standard("Later")), "Update", "New version", {"Later"}},
    };
    for (const auto& c : cases) {
        const Alert alert = AlertBuilder::buildAlert(c.style);
        EXPECT_EQ(alert.title, c.title) << c.name;
        EXPECT_EQ(alert.message, c.message) << c.name;
        // Labels are collected in button order, so a swapped pair would fail as well as a wrong
        // text.
        std::vector<std::string> labels;
        for (const auto& button : alert.buttons) labels.push_back(button.label);
        EXPECT_EQ(labels, c.buttons) << c.name;
    }
    // The expected titles above come from the same localizer as the built ones, so this fixes the
    // actual text for one of them.
    EXPECT_EQ(platform::Localizer::localized("Incorrect input"), "Incorrect input");
    EXPECT_NE(platform::Localizer::localized("Incorrect input"), "Validation error");

    // Index 6 is the "custom keeps both buttons" row; rows added before it shift this index.
    const Alert custom = AlertBuilder::buildAlert(cases[6].style);
    EXPECT_EQ(custom.buttons[0].kind, Alert::Button::Kind::destructive);
    EXPECT_EQ(custom.buttons[1].kind, Alert::Button::Kind::cancel);
    // The action adds to the captured counter. A result of exactly 1 also shows that building this
    // style twice, in the loop and here, did not run the action.
    custom.buttons[0].action();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(AlertBuilder::buildAlert(cases[0].style).buttons[0].kind, Alert::Button::Kind::standard);
}

// Texts may be given as functions. They record their calls, which shows when each one is read, how
// often and in which order.
TEST(BuildAlert, ProvidersAreReadAtEachBuildOnceTitleFirst) {
    std::vector<std::string> calls;
    std::string current = "first";
    const AlertStyle style = AlertStyle::messageTitle([&] { calls.push_back("title"); return std::string("T"); },
                                                      [&] { calls.push_back("message"); return current; });
    // Creating the style reads no text yet.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(AlertBuilder::buildAlert(style).message, "first");
    // The provider refers to this variable, so the same style gives a different message at the
    // next build.
    current = "second";
    EXPECT_EQ(AlertBuilder::buildAlert(style).message, "second");
    EXPECT_EQ(calls, (std::vector<std::string>{"title", "message", "title", "message"}));

    calls.clear();
    // A custom style reads its title and then its text. The validation error below has a text
    // provider only, as its title is fixed, so the combined record is title, text, text.
    AlertBuilder::buildAlert(AlertStyle::custom([&] { calls.push_back("title"); return std::string(); },
                                                [&] { calls.push_back("text"); return std::string(); },
                                                Alert::Button::standard("A"), Alert::Button::cancel("B")));
    AlertBuilder::buildAlert(AlertStyle::validationError([&] { calls.push_back("text"); return std::string(); }));
    EXPECT_EQ(calls, (std::vector<std::string>{"title", "text", "text"}));
}

// An action is equal to another when both the status and the identifier are. A status made from a
// style takes over its id, so reusing one style gives equal actions.
TEST(UpdateAlertStatusAction, EqualWhenMadeFromOneStyleAndIdentifier) {
    const Flows::Id root{"RootFlow"};
    const AlertStyle style = AlertStyle::failure("x");
    EXPECT_EQ(unaflow::Actions::UpdateAlertStatus(style, root), unaflow::Actions::UpdateAlertStatus(style, root));
    // The text is the same, but the second style has its own id.
    EXPECT_NE(unaflow::Actions::UpdateAlertStatus(style, root), unaflow::Actions::UpdateAlertStatus(AlertStyle::failure("x"), root));
    // The plain text "RootFlow" is a different identifier from a Flows::Id holding that text.
    EXPECT_NE(unaflow::Actions::UpdateAlertStatus(style, root), unaflow::Actions::UpdateAlertStatus(style, "RootFlow"));
    EXPECT_EQ(unaflow::Actions::UpdateAlertStatus(style, root).status.id, style.id);
    EXPECT_TRUE(unaflow::Actions::UpdateAlertStatus(style, root).status.isPresented());
}

}  // namespace
