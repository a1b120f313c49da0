/*
 * Runs RootContainer against a real store with fake services and checks both directions: which
 * actions the container dispatches when it loads, and how its component follows changes to the
 * root form. StoreFixture prepares the stored user, creates the store, publishes it as the
 * application's store and attaches a recorder, in that order. Dispatched work is spread over the
 * main executor and a pool, so the tests wait for a marker action or settle both before they look
 * at results.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseKit/InMemorySafetyStorage.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/NavigationActions.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/RootForm.h"
#include "Modules/Root/UI/RootContainer.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using testing::RecordingAppMiddleware;

using NoAgent = roottest::NoLaunchAgent;

// A container under test has to be declared after the fixture, so that it is destroyed before the
// store and the executors it uses.
struct StoreFixture {
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<RecordingAppMiddleware> recorder;

    // Nothing: nobody stored; a token: that user stored in the keychain and the shared copy.
    explicit StoreFixture(std::optional<std::optional<std::string>> token) {
        // The two storages are the keychain and the shared copy, both empty; the launch agent is a
        // fake and the file callback does nothing.
        AppServices services{std::make_shared<basekit::InMemorySafetyStorage>(),
                             std::make_shared<basekit::InMemorySafetyStorage>(), std::make_shared<NoAgent>(),
                             [](const std::filesystem::path&) {}};
        AppState state(services);
        // Dereferencing strips only the outer optional, so a user can also be stored with no
        // token. This has to happen before the state is moved into the store on the next
        // statement.
        if (token) state.userForm.save(User(*token, User::Id{7}, "Ann", {}));
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        setAppStore(store);
        // Subscribed before a test builds its container, so the actions dispatched at load are
        // recorded from the first one on.
        recorder = unaflow::subscribe<RecordingAppMiddleware>(*store);
    }

    // The actions dispatched before `marker`, which the test dispatches last.
    std::vector<unaflow::AnyAction> actionsBeforeMarker() {
        // OpenLibrary serves as the marker. Once the recorder has seen it, the actions dispatched
        // earlier are in the list too, so no fixed delay is needed to show that something was not
        // dispatched.
        store->dispatch(Actions::OpenLibrary{});
        EXPECT_TRUE(recorder->waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
            return RecordingAppMiddleware::count<Actions::OpenLibrary>(actions) == 1;
        }));
        auto actions = recorder->actions();
        // Drops the marker itself, which is the last entry as long as nothing is dispatched after
        // it.
        actions.pop_back();
        return actions;
    }
};

TEST(RootContainer, AtLoadSyncsTheUserAndLoadsItsDetailsOnlyWithAToken) {
    struct Case {
        const char* name;
        std::optional<std::optional<std::string>> token;
        bool loadsUserInfo;
        bool loggedIn;
    };
    // The third row sets the outer optional and leaves the inner one empty: a user without a
    // token. The fourth leaves the outer one empty: no user at all.
    const Case cases[] = {
        {"signed in", std::optional<std::string>("session-token"), true, true},
        {"an empty token", std::optional<std::string>(""), false, false},
        {"no token at all", std::optional<std::string>(), false, false},
        {"nobody stored", std::nullopt, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        StoreFixture fixture(test.token);
        RootContainer container(fixture.store);
        container.load();
        const auto actions = fixture.actionsBeforeMarker();
        // Must stop the test on a mismatch, because the entries are indexed below. The sync comes
        // first in either case, and the load of the details follows it only for a non-empty token.
        ASSERT_EQ(actions.size(), test.loadsUserInfo ? 2u : 1u);
        EXPECT_NE(actions[0].as<Actions::SyncUserFromKeychain>(), nullptr);
        if (test.loadsUserInfo) {
            EXPECT_NE(actions[1].as<Actions::LoadUserInfo>(), nullptr);
        }
        // Lets outstanding work finish before the content is checked and the fixture of this round
        // is destroyed.
        ASSERT_TRUE(testsupport::settle({fixture.main, fixture.pool}));
        EXPECT_EQ(container.component()->contentView() != nullptr, true);
    }
}

TEST(RootContainer, FollowsTheRootFormThroughTheStore) {
    StoreFixture fixture(std::nullopt);
    RootContainer container(fixture.store);
    container.resize(1280, 800);
    container.show();
    // The first screen, too, is only looked at after the store and the component have come to
    // rest.
    ASSERT_TRUE(testsupport::settle({fixture.main, fixture.pool}));
    RootComponent* component = container.component();
    ASSERT_EQ(component->contentView()->objectName(), QStringLiteral("mainCatalog"));

    // The side bar writes the selection through the store; the content follows a turn later.
    fixture.store->dispatch(unaflow::Actions::UpdateFormField(RootFormFields::selectedMenuItem(),
                                                       std::optional<MenuItem::Id>(MenuItem::Id{RootRouting::Route::effects()})));
    // One settle covers the whole way: the store reduces the field, the container passes new
    // props, and the component swaps its content a turn later.
    ASSERT_TRUE(testsupport::settle({fixture.main, fixture.pool}));
    EXPECT_EQ(component->contentView()->objectName(), QStringLiteral("effects"));

    fixture.store->dispatch(unaflow::Actions::UpdateFormField(RootFormFields::isCaptionsPresented(), true));
    ASSERT_TRUE(testsupport::settle({fixture.main, fixture.pool}));
    EXPECT_NE(component->captionsView(), nullptr);
    // The captions tool takes the place of the normal window, so the side bar is gone while it is
    // shown.
    EXPECT_EQ(component->sideBarView(), nullptr);
}

}  // namespace
}  // namespace tessaloom
