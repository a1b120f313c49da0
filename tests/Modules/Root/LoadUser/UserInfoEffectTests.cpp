/*
 * Runs a UserInfoEffect against a test backend and checks the actions it emits. actionsOf()
 * subscribes to the effect, collects its actions until it completes and hands back the list;
 * membersOf() unpacks an action group so that a test can compare its exact contents. The fixture
 * points the API clients at its own backend before a test body runs, so tokens and injected faults
 * decide which way the effect goes: a loaded user, a sign-out or an error.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "API/errors/SomeError.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/RootFlow.h"
#include "Modules/Root/UserInfoEffect.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using unaflow::AnyAction;

const Flows::Id profileId{"UserProfileFlow"};

// Subscribes to the effect and waits for its end; the limit is a safety net for a broken test.
std::vector<AnyAction> actionsOf(const UserInfoEffect& effect) {
    // Held by shared_ptr and captured by value in both callbacks, so a callback that comes after a
    // timed-out wait still finds a live mutex and list.
    struct Outcome {
        std::mutex mutex;
        std::condition_variable ended;
        std::vector<AnyAction> actions;
        bool finished = false;
    };
    auto outcome = std::make_shared<Outcome>();
    const auto subscription = effect.upstream().sink(
        [outcome](AnyAction action) {
            std::lock_guard lock(outcome->mutex);
            outcome->actions.push_back(std::move(action));
        },
        [outcome](std::optional<unaflow::Never>) {
            std::lock_guard lock(outcome->mutex);
            outcome->finished = true;
            outcome->ended.notify_all();
        });
    std::unique_lock lock(outcome->mutex);
    // The wait releases the mutex while it sleeps, which lets the callbacks take it. The predicate
    // also covers an effect that ended before the wait began.
    EXPECT_TRUE(outcome->ended.wait_for(lock, std::chrono::seconds(20), [&] { return outcome->finished; }));
    return outcome->actions;
}

// Gives an empty list for an action that is not a group, so a bare action fails the comparisons
// below.
std::vector<AnyAction> membersOf(const AnyAction& action) {
    std::vector<AnyAction> members;
    if (const auto* group = action.as<unaflow::ActionGroup>()) {
        for (const auto& member : group->members()) members.push_back(member.action);
    }
    return members;
}

class UserInfoEffectTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::pointClientsAt(backend); }
    testsupport::TestBackend backend;
};

TEST_F(UserInfoEffectTest, LoadsTheUserForTheRootFlow) {
    const std::string token = backend.tokenFor(2);
    const auto actions = actionsOf(UserInfoEffect{token, profileId});
    ASSERT_EQ(actions.size(), 1u);
    const auto* loaded = actions[0].as<unaflow::Actions::DidLoadItem<User>>();
    ASSERT_NE(loaded, nullptr);
    // The effect was built with profileId, yet the loaded item must carry the root flow's id.
    EXPECT_EQ(loaded->id, std::optional<unaflow::AnyHashable>(unaflow::AnyHashable(RootFlow::id())))
        << "the profile's reload is stored like the root's";
    EXPECT_EQ(loaded->item.firstName, "Bo");
}

TEST_F(UserInfoEffectTest, A401SignsOutAndAnyOtherFailureIsTheScreensError) {
    const auto rejected = actionsOf(UserInfoEffect{"not-a-token", profileId});
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(membersOf(rejected[0]), std::vector<AnyAction>{AnyAction(Actions::Logout{})}) << "Logout alone, no error";

    backend.injectFault("GET", "/api/v1/auth/session", testsupport::BackendFault::answer(500, "<html>oops</html>", "text/html"));
    // The token is a valid one, so the injected 500 is the cause of the failure.
    const auto failed = actionsOf(UserInfoEffect{backend.tokenFor(2), profileId});
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(membersOf(failed[0]),
              std::vector<AnyAction>{AnyAction(unaflow::Actions::Error(std::string(api::SomeError::text), profileId))});
}

}  // namespace
}  // namespace tessaloom
