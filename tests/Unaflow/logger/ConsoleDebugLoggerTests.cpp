/*
 * Checks the text a console logger writes for an action, the filters its ready-made forms carry,
 * and what reaches the output when it is plugged into a store. Some tests hand log() a finished
 * description; others dispatch actions to an XCTestStore and read what the logger wrote. Filtering
 * happens outside log(): a direct call writes a Progress action that the same default filter keeps
 * out of the store's log. Captured gathers the output in place of the console.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "Unaflow/logger/DebugOnlyActionFilter.h"
#include "Unaflow/actions/DidCancelEffect.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/logger/ErrorOnlyActionFilter.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/store/FieldPath.h"
#include "UnaflowCore/store/RecordDescription.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"

namespace {

using unaflow::ConsoleDebugLogger;
using unaflow::LoggingAction;

// The separator's exact length is part of the expected output, so all expected texts share this
// one string.
const std::string dashes(171, '-');

// Wraps an action with default priority and an empty position, as the tests here look only at the
// action.
LoggingAction logged(unaflow::AnyAction action) { return LoggingAction{std::move(action), unaflow::ActionPriority::Default, {}}; }

struct SignInForm {
    std::string email;
    std::string password;
    friend bool operator==(const SignInForm&, const SignInForm&) = default;
};

// description() passes on the real values, yet the store test expects both to be logged as
// <redacted>.
struct SignIn {
    std::string email;
    std::string password;
    std::string description() const {
        return unaflow::RecordDescription("SignIn").field("email", email).field("password", password).str();
    }
    friend bool operator==(const SignIn&, const SignIn&) = default;
};

struct Progress {
    // Keeps this action out of a log that uses the default filter; the store test dispatches one
    // and expects no entry for it.
    static constexpr bool loggedOnlyWhenVerbose = true;
    friend bool operator==(const Progress&, const Progress&) = default;
};

// The mutex member makes this type impossible to copy or move, so the pointer captured by output()
// stays valid as long as the object lives. Tests declare it before the logger, so it is destroyed
// after it.
struct Captured {
    std::mutex mutex;
    std::string text;
    ConsoleDebugLogger::Output output() {
        return [this](std::string_view written) {
            // Guards appends against each other only. Tests read text without the lock, once the
            // logging calls or runUntilIdle() have returned.
            std::lock_guard lock(mutex);
            text += written;
        };
    }
};

TEST(ConsoleDebugLogger, WritesTheDescriptionThenARowOfDashes) {
    struct Case {
        const char* name;
        std::string description;
        std::string expected;
    };
    // The description is copied untouched. An empty one still leaves the two tabs and the space,
    // and one ending in a line break gives a blank line before the dashes.
    const std::vector<Case> cases = {
        {"plain", "LoadPage(id: 1, pageNumber: 2)", "Reduce\t\t LoadPage(id: 1, pageNumber: 2)\n" + dashes + "\n"},
        {"empty", "", "Reduce\t\t \n" + dashes + "\n"},
        {"line breaks stay", "DidLoadItems<A>(itemsCount: 1, items:\n\t\t\t\t\ta)\n",
         "Reduce\t\t DidLoadItems<A>(itemsCount: 1, items:\n\t\t\t\t\ta)\n\n" + dashes + "\n"},
    };
    for (const auto& c : cases) {
        Captured captured;
        ConsoleDebugLogger logger({}, std::make_shared<unaflow::StringDescribingActionDescriptor>(), captured.output());
        // The action is a Progress in all cases, which shows that the text comes from the second
        // argument and not from the action.
        logger.log(logged(Progress{}), c.description);
        EXPECT_EQ(captured.text, c.expected) << c.name;
        // The static text() must give exactly what log() writes, so both are held to the same
        // expected string.
        EXPECT_EQ(ConsoleDebugLogger::text(c.description), c.expected) << c.name;
    }
}

TEST(ConsoleDebugLogger, TheReadyMadeLoggersWriteToStandardOutput) {
    const auto logger = ConsoleDebugLogger::consoleDebug();
    // Output is redirected from here until GetCapturedStdout(); the test framework allows one such
    // capture at a time, so the two calls must stay paired.
    testing::internal::CaptureStdout();
    logger->log(logged(Progress{}), "Hello");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Reduce\t\t Hello\n" + dashes + "\n");
}

TEST(ConsoleDebugLogger, ReadyMadeLoggersHaveTheirFilters) {
    const auto kinds = [](const std::shared_ptr<ConsoleDebugLogger>& logger) {
        std::vector<std::string> names;
        for (const auto& filter : logger->actionFilters()) {
            // typeid yields the filter's dynamic type only when applied to the object itself;
            // applied to the shared_ptr it would name the pointer type for each filter.
            const auto& held = *filter;
            names.push_back(typeid(held).name());
        }
        return names;
    };
    // Built the same way as in kinds, because type names differ between compilers and can only be
    // compared with each other.
    const auto name = [](const unaflow::ActionFilter& filter) { return std::string(typeid(filter).name()); };
    const unaflow::DebugOnlyActionFilter debugOnly;
    const unaflow::ErrorOnlyActionFilter errorOnly;

    // Comparing shared_ptr values compares addresses, so this also requires defaultFilter() to
    // answer the same object on each call. verbose() is held to the same below.
    EXPECT_EQ(ConsoleDebugLogger::consoleDebug()->actionFilters(),
              std::vector<std::shared_ptr<const unaflow::ActionFilter>>{unaflow::ActionFilter::defaultFilter()});
    EXPECT_EQ(ConsoleDebugLogger::consoleDebugVerbose()->actionFilters(),
              std::vector<std::shared_ptr<const unaflow::ActionFilter>>{unaflow::ActionFilter::verbose()});
    EXPECT_EQ(kinds(ConsoleDebugLogger::consoleDebugOnlyErrors()), std::vector<std::string>{name(errorOnly)});
    // Passing a list, even an empty one, puts the debug-only filter first and the given filters
    // after it in their order.
    EXPECT_EQ(kinds(ConsoleDebugLogger::consoleDebug({})), std::vector<std::string>{name(debugOnly)});
    EXPECT_EQ(kinds(ConsoleDebugLogger::consoleDebug({unaflow::ErrorOnlyActionFilter::errorOnly(), unaflow::ActionFilter::verbose()})),
              (std::vector<std::string>{name(debugOnly), name(errorOnly), name(*unaflow::ActionFilter::verbose())}));
    for (const auto& logger : {ConsoleDebugLogger::consoleDebug(), ConsoleDebugLogger::consoleDebugOnlyErrors()}) {
        EXPECT_NE(dynamic_cast<const unaflow::StringDescribingActionDescriptor*>(logger->actionDescriptor().get()), nullptr);
    }
}

TEST(ActionFilters, ErrorOnlyIncludesEveryErrorAndNothingElse) {
    const unaflow::ErrorOnlyActionFilter errorOnly;
    const unaflow::DebugOnlyActionFilter debugOnly;
    // One error has neither text nor flow and code 0, the other has all three, so inclusion cannot
    // depend on the fields being filled.
    const std::vector<unaflow::AnyAction> errors = {unaflow::Actions::Error(std::nullopt, 0), unaflow::Actions::Error("x", Flows::Id{"RootFlow"}, 401)};
    for (const auto& error : errors) {
        EXPECT_TRUE(errorOnly.include(logged(error)));
        EXPECT_FALSE(debugOnly.include(logged(error)));
    }
    // An action the library itself sends is still no error, and neither is a plain test action.
    EXPECT_FALSE(errorOnly.include(logged(unaflow::Actions::DidCancelEffect(1))));
    EXPECT_FALSE(errorOnly.include(logged(Progress{})));
}

TEST(ConsoleDebugLogger, ThroughTheStoreSecretsAreRedacted) {
    Captured captured;
    const auto logger = std::make_shared<ConsoleDebugLogger>(
        std::vector<std::shared_ptr<const unaflow::ActionFilter>>{unaflow::ActionFilter::defaultFilter()},
        std::make_shared<unaflow::StringDescribingActionDescriptor>(), captured.output());
    unaflow::XCTestStore<SignInForm> test(SignInForm{}, {logger});

    test.dispatch(unaflow::Actions::UpdateFormField(UNAFLOW_FIELD(SignInForm, password), std::string("hunter2")));
    test.dispatch(SignIn{"ada@example.com", "hunter2"});
    test.dispatch(Progress{});
    // Lets the queued work finish, so that state and text are complete before they are read.
    test.runUntilIdle();

    // Redaction touches only the log; the state holds the real password. The text has two entries
    // for three dispatches, because Progress is filtered out.
    EXPECT_EQ(test.state()->password, "hunter2");
    EXPECT_EQ(captured.text,
              "Reduce\t\t UpdateFormField(keyPath: \\SignInForm.password, value: <redacted>)\n" + dashes + "\n" +
                  "Reduce\t\t SignIn(email: <redacted>, password: <redacted>)\n" + dashes + "\n");
    // Searches the whole output, so the secret stays excluded even if the expected text above is
    // edited.
    EXPECT_EQ(captured.text.find("hunter2"), std::string::npos);
}

TEST(ConsoleDebugLogger, OnlyErrorsThroughTheStore) {
    Captured captured;
    const auto logger = std::make_shared<ConsoleDebugLogger>(
        std::vector<std::shared_ptr<const unaflow::ActionFilter>>{unaflow::ErrorOnlyActionFilter::errorOnly()},
        std::make_shared<unaflow::StringDescribingActionDescriptor>(), captured.output());
    unaflow::XCTestStore<SignInForm> test(SignInForm{}, {logger});
    // Goes first and leaves no trace, so the captured text must begin with the error.
    test.dispatch(SignIn{"ada@example.com", "hunter2"});
    test.dispatch(unaflow::Actions::Error("Wrong password", Flows::Id{"SignInFlow"}, 401));
    test.runUntilIdle();
    // An error's text is written in full, unlike the fields of SignIn.
    EXPECT_EQ(captured.text, "Reduce\t\t Error(error: \"Wrong password\", id: Id(value: \"SignInFlow\"), code: 401)\n" + dashes + "\n");
}

}  // namespace
