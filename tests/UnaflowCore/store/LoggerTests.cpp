/*
 * Sends actions through a store with recording loggers attached and checks which ones are logged,
 * with what text and in what order. A logger's filters decide whether an action is logged, its
 * descriptor makes the text, and log() appends that text to lines. Logging happens after dispatch
 * returns, so the tests call runUntilIdle before comparing lines. The later tests use the onLog
 * hook to dispatch or throw from inside a logger, and check that secrets stay out of the text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UnaflowCore/store/ActionFilter.h"
#include "UnaflowCore/store/ActionLogger.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "unaflow/StoreFixtures.h"

namespace {

using namespace storetest;
using unaflow::ActionFilter;
using unaflow::ActionGroup;
using unaflow::LoggingAction;

// Gives one fixed answer whatever the action, so a case's result depends only on how the store
// combines its filters.
class FixedFilter final : public ActionFilter {
public:
    explicit FixedFilter(bool answer) : answer_(answer) {}
    bool include(const LoggingAction&) const override { return answer_; }

private:
    bool answer_;
};

class PrefixDescriptor final : public unaflow::ActionDescriptor {
public:
    // Uses only the type name, so the action's payload cannot appear in the text: Rename{"x"}
    // becomes "custom Rename".
    std::string description(const LoggingAction& action) const override { return "custom " + action.value.typeName(); }
};

class RecordingLogger final : public unaflow::ActionLogger {
public:
    explicit RecordingLogger(std::vector<std::shared_ptr<const ActionFilter>> filters,
                             std::shared_ptr<const unaflow::ActionDescriptor> descriptor =
                                 std::make_shared<unaflow::StringDescribingActionDescriptor>())
        : filters_(std::move(filters)), descriptor_(std::move(descriptor)) {}
    std::vector<std::shared_ptr<const ActionFilter>> actionFilters() const override { return filters_; }
    std::shared_ptr<const unaflow::ActionDescriptor> actionDescriptor() const override { return descriptor_; }
    void log(const LoggingAction& action, const std::string& description) override {
        lines.push_back(description);
        // The line is stored before the hook runs, so a hook that throws or dispatches still
        // leaves its own line, ahead of any that follow. The check is needed because calling an
        // empty std::function throws.
        if (onLog) onLog(action);
    }
    std::vector<std::string> lines;
    std::function<void(const LoggingAction&)> onLog;

private:
    std::vector<std::shared_ptr<const ActionFilter>> filters_;
    std::shared_ptr<const unaflow::ActionDescriptor> descriptor_;
};

// Filters combine as an "or": one that includes the action is enough, and an empty list lets
// nothing through. The default filter drops Progress, which verbose keeps.
TEST(ActionLogger, AnyIncludingFilterIsEnough) {
    const auto never = std::make_shared<FixedFilter>(false);
    const auto always = std::make_shared<FixedFilter>(true);
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<const ActionFilter>> filters;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no filters", {}, {}},
        {"one refusing", {never}, {}},
        {"refusing then including", {never, always}, {"Increment", "Progress"}},
        {"default", {ActionFilter::defaultFilter()}, {"Increment"}},
        {"verbose", {ActionFilter::verbose()}, {"Increment", "Progress"}},
    };
    // Each case gets a new logger and store, so no lines carry over from the case before.
    for (const auto& c : cases) {
        auto logger = std::make_shared<RecordingLogger>(c.filters);
        unaflow::XCTestStore<State> test(State{}, {logger});
        test.dispatch(Increment{1});
        test.dispatch(Progress{50});
        test.runUntilIdle();
        EXPECT_EQ(logger->lines, c.expected) << c.name;
    }
}

TEST(ActionLogger, DescriptorMakesTheText) {
    auto logger = std::make_shared<RecordingLogger>(std::vector<std::shared_ptr<const ActionFilter>>{ActionFilter::verbose()},
                                                    std::make_shared<PrefixDescriptor>());
    unaflow::XCTestStore<State> test(State{}, {logger});
    test.dispatch(Rename{"x"});
    test.runUntilIdle();
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"custom Rename"}));
}

// Groups are flattened, nested ones included, and a group gets no line of its own: the two groups
// here yield three lines.
TEST(ActionLogger, GetsGroupMembersOneByOneInOrderAfterReduction) {
    auto logger = std::make_shared<RecordingLogger>(std::vector<std::shared_ptr<const ActionFilter>>{ActionFilter::verbose()});
    unaflow::XCTestStore<State> test(State{}, {logger});
    test.dispatch(ActionGroup{Increment{1}, Rename{"x"}, ActionGroup{LoadPage{3}}});
    EXPECT_TRUE(logger->lines.empty());  // asynchronous
    test.runUntilIdle();
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"Increment", "Rename", "LoadPage"}));
}

TEST(ActionLogger, IsNotCalledUnderTheStoreLock) {
    // A logger that dispatches would deadlock if the store held its lock while logging.
    auto logger = std::make_shared<RecordingLogger>(std::vector<std::shared_ptr<const ActionFilter>>{ActionFilter::verbose()});
    unaflow::XCTestStore<State> test(State{}, {logger});
    // The hook runs again for the Increment it dispatches, so the check for Rename is what ends
    // the chain after one round. It holds test by reference and is set before the first dispatch.
    logger->onLog = [&test](const LoggingAction& action) {
        if (action.value.is<Rename>()) test.dispatch(Increment{1});
    };
    test.dispatch(Rename{"x"});
    test.runUntilIdle();
    EXPECT_EQ(test.state()->counter.count, 1);
    EXPECT_EQ(logger->lines, (std::vector<std::string>{"Rename", "Increment"}));
}

// A password can reach the log by three routes, one action each: a sign-in action, a form field
// update and a write through a binding.
TEST(ActionLogger, PasswordsAndTokensNeverReachTheLog) {
    auto logger = std::make_shared<RecordingLogger>(std::vector<std::shared_ptr<const ActionFilter>>{ActionFilter::verbose()});
    unaflow::XCTestStore<State> test(State{}, {logger});
    test.dispatch(SignIn{"a@b.c", "hunter2"});
    test.dispatch(unaflow::Actions::UpdateFormField(UNAFLOW_FIELD(RootForm, password), std::string("hunter2")));
    test.store()->binding(&State::rootForm, UNAFLOW_FIELD(RootForm, password)).set("hunter3");
    test.runUntilIdle();
    ASSERT_EQ(logger->lines.size(), 3u);
    // "hunter" matches both passwords used above. Requiring the marker as well means that an empty
    // line, or one that dropped the field, does not pass.
    for (const auto& line : logger->lines) {
        EXPECT_EQ(line.find("hunter"), std::string::npos) << line;
        EXPECT_NE(line.find("<redacted>"), std::string::npos) << line;
    }
    // Redaction affects the log text only; the state holds the real value, here the one written
    // last.
    EXPECT_EQ(test.state()->rootForm.password, "hunter3");
}

TEST(ActionLogger, AFailingLoggerDoesNotStopTheOthers) {
    auto failing = std::make_shared<RecordingLogger>(std::vector<std::shared_ptr<const ActionFilter>>{ActionFilter::verbose()});
    failing->onLog = [](const LoggingAction&) { throw std::runtime_error("disk full"); };
    auto healthy = std::make_shared<RecordingLogger>(std::vector<std::shared_ptr<const ActionFilter>>{ActionFilter::verbose()});
    std::vector<std::string> reported;
    // The handler is global, so the previous one is kept and put back at the end; otherwise later
    // tests would call a lambda whose captured vector is gone.
    const auto previous = unaflow::setUncaughtErrorHandler(
        [&reported](std::string_view context, const std::exception_ptr&) { reported.emplace_back(context); });
    {
        // The inner scope destroys the store while the test's handler is still installed. The
        // failing logger is listed first, ahead of the one that must still get its line.
        unaflow::XCTestStore<State> test(State{}, {failing, healthy});
        test.dispatch(Increment{1});
        test.runUntilIdle();
    }
    unaflow::setUncaughtErrorHandler(previous);
    EXPECT_EQ(healthy->lines, (std::vector<std::string>{"Increment"}));
    // The handler gets a context naming the source of the error; the exception's own text is not
    // looked at here. One throw gives one report.
    EXPECT_EQ(reported, (std::vector<std::string>{"action logger"}));
}

}  // namespace
