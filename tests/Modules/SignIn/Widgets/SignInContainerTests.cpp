/*
 * Drives a SignInContainer against a live store and checks what it dispatches and when it asks to
 * be closed. The first two tests call load() on a container that is not shown and look at the form
 * clean-up and the closing; the last two show the screen, type into it and let SignInMiddleware
 * talk to a test backend. Work finishes on the Qt event loop and on a pool, so results are awaited
 * with pumpUntil, settle or the recorder's waitUntil before they are checked.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/AppState.h"
#include "Modules/SignIn/SignInFlow.h"
#include "Modules/SignIn/SignInMiddleware.h"
#include "Modules/SignIn/UI/SignInContainer.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "SignInWidgetFixtures.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/LiveScreens.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using testing::RecordingAppMiddleware;
using Form = SignInForm;

// A live store (the Qt main executor, a thread pool) with a recorder and, when asked, the sign-in
// middleware; `dismissals` counts the container's closing of its presentation.
struct LiveStore {
    roottest::FakeServices services;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<RecordingAppMiddleware> recorder;
    int dismissals = 0;

    // prepare edits the state before the store is built from it, so its changes reach the
    // container as starting state and the recorder sees no action for them. Without withMiddleware
    // a dispatched SignIn changes state but is not handed to SignInMiddleware.
    explicit LiveStore(const std::function<void(AppState&)>& prepare = {}, bool withMiddleware = false) {
        AppState state(services.services());
        if (prepare) prepare(state);
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        recorder = unaflow::subscribe<RecordingAppMiddleware>(*store);
        if (withMiddleware) unaflow::subscribe<SignInMiddleware>(*store);
    }

    std::unique_ptr<SignInContainer> container() {
        // The closing callback captures this, so the LiveStore has to outlive the container. The
        // tests declare live first, which makes the container go first at the end of the scope.
        return std::make_unique<SignInContainer>(store, [] {}, [] {}, [this] { ++dismissals; });
    }
    // Showing is enough to load the container: the backend test asserts isLoaded() on the result
    // without calling load() itself.
    std::unique_ptr<SignInContainer> shownContainer() {
        auto made = container();
        made->resize(720, 760);
        made->show();
        return made;
    }

    ::testing::AssertionResult pumpUntil(const std::function<bool()>& done) {
        // Both executors are handed over because a sign-in crosses them: waiting on the Qt loop
        // alone would leave out work still on the pool.
        return testsupport::runEventsUntil(done, {main, pool});
    }
};

// What the user does: types both texts and presses the sign-in button.
void submit(QWidget& screen, const char* email, const char* password) {
    QTest::keyClicks(signintest::inputOf(screen, "signIn_emailTextField"), QString::fromUtf8(email));
    QTest::keyClicks(signintest::inputOf(screen, "signIn_passwordTextField"), QString::fromUtf8(password));
    QTest::mouseClick(screen.findChild<QAbstractButton*>(QStringLiteral("signIn_buttonForSignIn")), Qt::LeftButton);
}

TEST(SignInContainer, LoadingEmptiesPasswordThenEmailAndKeepsTheAlert) {
    LiveStore live([](AppState& state) {
        state.signInForm.email = "old@example.com";
        state.signInForm.password = "old password";
        state.signInForm.alert = unaflow::AlertBuilder::AlertStatus::error(std::string("Still here"));
    });
    // The whole status is kept, not just whether an alert is presented, so a load that swapped the
    // alert for an equal-looking new one can be told apart.
    const auto alert = live.store->state()->signInForm.alert;
    auto container = live.container();
    container->load();

    EXPECT_EQ(live.store->state()->signInForm.email, "");
    EXPECT_EQ(live.store->state()->signInForm.password, "");
    EXPECT_EQ(live.store->state()->signInForm.alert, alert);
    // The state is already changed when load() returns, but the recorder gets its actions later,
    // so the order can be read only after both updates have arrived.
    ASSERT_TRUE(live.recorder->waitUntil([](const auto& actions) { return actions.size() >= 2; }));
    std::vector<std::string> order;
    for (const auto& action : live.recorder->actions()) {
        // Keeps only text updates of the sign-in form; an action of another kind would not disturb
        // the expected order.
        if (const auto* update = action.as<unaflow::Actions::UpdateFormField<Form, std::string>>()) order.push_back(update->pathName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"password", "email"}));
    // Settling first gives a late closing the chance to arrive; a zero read straight after load()
    // would prove little.
    ASSERT_TRUE(testsupport::settle({live.main, live.pool}));
    EXPECT_EQ(live.dismissals, 0) << "nobody is signed in";
}

TEST(SignInContainer, OpenedWhileSignedInItClosesOnceAtItsFirstMapping) {
    // The user is put into the state directly, so the container meets a signed-in user at its very
    // first mapping and no sign-in has to run.
    LiveStore live([](AppState& state) { state.userForm.save(User(std::string("session"), User::Id{1}, "Ann", {})); });
    auto container = live.container();
    container->load();
    EXPECT_EQ(live.dismissals, 0) << "never inside its own load";
    ASSERT_TRUE(live.pumpUntil([&] { return live.dismissals > 0; }));
    // SignIn changes the flow and so makes the container map the state again with the user still
    // signed in. A container that closed on each mapping would bring the count to 2. No middleware
    // is subscribed here, so no request follows.
    live.store->dispatch(unaflow::AnyAction(Actions::SignIn{}));  // further mappings
    ASSERT_TRUE(testsupport::settle({live.main, live.pool}));
    EXPECT_EQ(live.dismissals, 1);
}

TEST(SignInContainer, AUserSignsInAgainstTheTestBackendAndTheScreenCloses) {
    // The backend is declared before the store and the container, so it is destroyed after them
    // and is still there for a request that ends late.
    testsupport::TestBackend backend;
    testsupport::pointClientsAt(backend);
    LiveStore live({}, true);
    auto container = live.shownContainer();
    ASSERT_TRUE(container->isLoaded());

    submit(*container, "ann@example.com", "correct horse");
    // Checked with no event processing in between: the click dispatches and reduces on the spot,
    // so loading is set before the request can finish.
    EXPECT_TRUE(live.store->state()->signInFlow.isLoading());
    ASSERT_TRUE(live.pumpUntil([&] { return live.dismissals > 0; })) << "the signed-in user closes the screen";

    const auto state = live.store->state();
    EXPECT_TRUE(state->userForm.isSignedIn());
    EXPECT_EQ(state->userForm.user().firstName, "Ann");
    // The typed texts are gone after success, in contrast to the rejected password below, where
    // they stay.
    EXPECT_EQ(state->signInForm.email, "");
    EXPECT_EQ(state->signInForm.password, "");
    EXPECT_FALSE(state->signInFlow.isLoading());
}

TEST(SignInContainer, ARejectedPasswordShowsTheAlertAndClosingItDismissesForTheFlow) {
    testsupport::TestBackend backend;
    testsupport::pointClientsAt(backend);
    LiveStore live({}, true);
    auto container = live.shownContainer();

    submit(*container, "ann@example.com", "wrong horse");
    // The box appears only after the failure has been reduced and mapped back to the component, so
    // its existence is the sign that the whole round trip is done.
    ASSERT_TRUE(live.pumpUntil([&] { return container->component()->alertPresenter()->messageBox() != nullptr; }));
    EXPECT_EQ(live.dismissals, 0);
    EXPECT_EQ(live.store->state()->signInForm.email, "ann@example.com") << "the typed texts stay";

    container->component()->alertPresenter()->messageBox()->buttons().front()->click();
    ASSERT_TRUE(live.pumpUntil([&] { return !live.store->state()->signInForm.alert.isPresented(); }));
    // The state shows the dismissal before the recorder has necessarily received it, hence a
    // second wait for the action itself.
    ASSERT_TRUE(live.recorder->waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
        return RecordingAppMiddleware::count<unaflow::Actions::UpdateAlertStatus>(actions) > 0;
    }));
    bool addressed = false;
    for (const auto& action : live.recorder->actions()) {
        // Each alert update overwrites the flag, so the last one recorded decides the result.
        if (const auto* update = action.as<unaflow::Actions::UpdateAlertStatus>()) addressed = update->id == SignInFlow::id();
    }
    EXPECT_TRUE(addressed) << "the dismissal is addressed to SignInFlow";
}

}  // namespace
}  // namespace tessaloom
