/*
 * Tests catchError, which turns a stream of actions that may fail into one that cannot: actions
 * pass through, and a failure becomes one last action followed by a normal finish. Each test
 * drives a source by hand through run(), which hands back the actions, whether the stream finished
 * and how often the mapper was asked. The last action arrives wrapped in an ActionGroup of one
 * member, either Logout for an API error with status 401 or whatever the mapper returned, so the
 * tests unwrap it with groupAt.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "API/errors/APIError.h"
#include "API/errors/ServerError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Extensions/Foundation/CatchError.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "unaflow/ManualSource.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;

// An error of another layer that happens to carry the number 401.
struct PlatformFailure final : unaflow::LocalizedError {
    // The number is in both the text and statusCode(), so a catchError that went by either of
    // them, and not by the error being an API error, would sign the user out.
    PlatformFailure() : unaflow::LocalizedError("platform failure 401") {}
    int statusCode() const { return 401; }
};

struct Outcome {
    std::vector<AnyAction> actions;
    bool finished = false;
    // Shows that a 401 skips the mapper and that another failure asks it exactly once.
    int mapErrorCalls = 0;
};

// Runs `drive` against a hand-driven source ended by catchError, recording what comes out.
Outcome run(const std::function<void(const unaflowtest::ManualSource<AnyAction>&)>& drive) {
    unaflowtest::ManualSource<AnyAction> source;
    // Shared by the mapper and both sink callbacks, each holding its own reference, so the record
    // lives as long as any of them does.
    auto outcome = std::make_shared<Outcome>();
    auto stream = catchError(source.publisher(), [outcome](const std::exception_ptr& failure) {
        ++outcome->mapErrorCalls;
        return AnyAction(unaflow::Actions::Error(unaflow::localizedDescription(failure), Flows::Id{"UserProfileFlow"}));
    });
    // The sink is attached before `drive` sends anything. Its completion has the failure type
    // Never, so a normal finish is the one ending left to record.
    const auto subscription = stream.sink([outcome](AnyAction action) { outcome->actions.push_back(std::move(action)); },
                                          [outcome](std::optional<unaflow::Never>) { outcome->finished = true; });
    drive(source);
    // Relies on delivery being immediate: whatever `drive` sent must have reached the sink by now,
    // as nothing here waits for it.
    return *outcome;
}

const unaflow::ActionGroup& groupAt(const Outcome& outcome, std::size_t index) {
    // at() throws for a missing index and the check below for another type of action, so a test
    // fails with an exception and not on a null pointer. The result refers into `outcome`, which
    // must outlive it.
    const auto* group = outcome.actions.at(index).as<unaflow::ActionGroup>();
    if (!group) throw std::logic_error("not a group");
    return *group;
}

TEST(CatchError, ActionsPassUnchanged) {
    const Outcome outcome = run([](const auto& source) {
        source.send(AnyAction(Actions::LoadUserInfo{}));
        source.send(AnyAction(Actions::SyncUserFromKeychain{}));
        source.finish();
    });
    EXPECT_EQ(outcome.actions, (std::vector<AnyAction>{AnyAction(Actions::LoadUserInfo{}), AnyAction(Actions::SyncUserFromKeychain{})}));
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.mapErrorCalls, 0);
}

TEST(CatchError, A401SignsOutWithoutAskingForAnError) {
    const Outcome outcome = run([](const auto& source) {
        // Sent first to show that the failure adds its action after those already passed and does
        // not replace them.
        source.send(AnyAction(Actions::LoadUserInfo{}));
        source.fail(std::make_exception_ptr(api::APIError(401, std::make_shared<api::ServerError>("expired"))));
    });
    ASSERT_EQ(outcome.actions.size(), 2u);
    EXPECT_EQ(outcome.actions[0], AnyAction(Actions::LoadUserInfo{}));
    const auto& group = groupAt(outcome, 1);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group.members()[0].action, AnyAction(Actions::Logout{}));
    EXPECT_EQ(group.members()[0].position.function, "catchError(_:)");
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.mapErrorCalls, 0);
}

TEST(CatchError, EveryOtherFailureBecomesTheMappedActionOnce) {
    struct Row {
        const char* name;
        std::exception_ptr failure;
    };
    // Three near misses of the sign-out case: an API error with another status, an API error made
    // from a kind without a status, and a foreign type that carries 401.
    const Row rows[] = {
        {"status 403", std::make_exception_ptr(api::APIError(403, std::make_shared<api::ServerError>("forbidden")))},
        {"a decoding failure", std::make_exception_ptr(api::APIError(api::APIError::Kind::invalidJSON))},
        {"another layer's error carrying 401", std::make_exception_ptr(PlatformFailure{})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = run([&row](const auto& source) { source.fail(row.failure); });
        ASSERT_EQ(outcome.actions.size(), 1u);
        const auto& group = groupAt(outcome, 0);
        ASSERT_EQ(group.size(), 1u);
        const auto* error = group.members()[0].action.as<unaflow::Actions::Error>();
        // The lines below dereference the pointer, so a group with another kind of action ends the
        // test here.
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->id, unaflow::AnyHashable(Flows::Id{"UserProfileFlow"}));
        EXPECT_EQ(group.members()[0].position.function, "catchError(_:)");
        EXPECT_EQ(outcome.mapErrorCalls, 1);
        EXPECT_TRUE(outcome.finished);
    }
}

}  // namespace
}  // namespace tessaloom
