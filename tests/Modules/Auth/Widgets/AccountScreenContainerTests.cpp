/*
 * Runs the sign-up and password-reset containers on a live store, from widget to state and back.
 * The first tests set the state or dispatch the success action directly; the last two subscribe
 * the middleware and talk to a test backend. Loading a container resets its form and registers its
 * success alert, whose button calls the function that switches to sign-in. Network results arrive
 * through the event loop, so those tests pump until a condition holds before they check anything.
 */
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "AuthWidgetFixtures.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/ForgotPassword/ForgotPasswordMiddleware.h"
#include "Modules/ForgotPassword/UI/ForgotPasswordContainer.h"
#include "Modules/SignUp/SignUpFlow.h"
#include "Modules/SignUp/SignUpMiddleware.h"
#include "Modules/SignUp/UI/SignUpContainer.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/alerts/Alert.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/AccountScreenChecks.h"
#include "tests/support/app/BackendClients.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

using authtest::button;
using authtest::inputOf;
using authtest::LiveStore;
using unaflow::AlertBuilder;

// Presses the only button of the alert the form's status presents, as the alert would.
void pressAlertButton(const AlertBuilder::AlertStatus& status) {
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(status.isPresented());
    const unaflow::Alert alert = AlertBuilder::buildAlert(*status.status.style());
    ASSERT_EQ(alert.buttons.size(), 1u);
    // The action may be empty, and calling an empty std::function would throw.
    if (alert.buttons.front().action) alert.buttons.front().action();
}

TEST(SignUpContainer, LoadingEmptiesTheFiveFieldsAndKeepsAlertAndFlow) {
    LiveStore live([](AppState& state) {
        // Every field starts with a value that differs from its reset one, so an untouched field
        // would show up below.
        state.signUpForm = {"old@example.com", "old password", "Ann", "old password", true,
                            AlertBuilder::AlertStatus::error(std::string("Still here"))};
        // Loading is set by hand so that a load which reset the flow would be noticed.
        state.signUpFlow.value = SignUpFlow::Value::loading;
    });
    const auto before = live.state()->signUpForm.alert;
    SignUpContainer container(live.store, [] {}, [] {});
    // Calls load() directly, without showing the widget, to look at its effect alone.
    container.load();

    const auto state = live.state();
    EXPECT_EQ(state->signUpForm.email, "");
    EXPECT_EQ(state->signUpForm.name, "");
    EXPECT_EQ(state->signUpForm.password, "");
    EXPECT_EQ(state->signUpForm.confirm, "");
    EXPECT_FALSE(state->signUpForm.isChecked);
    // Compares the whole status, so replacing the alert with a similar new one would fail too.
    EXPECT_EQ(state->signUpForm.alert, before);
    EXPECT_TRUE(state->signUpFlow.isLoading());
}

// Each load registers the success alert again: the newest screen's switch runs, and a closed
// screen's button does nothing.
TEST(AccountScreenContainers, TheNewestScreenOwnsTheSuccessAlertAndAClosedOneDoesNothing) {
    // The functions hide what differs between the two screens, namely the container type, the
    // success action and the form that holds the alert, so one sequence checks both.
    struct Row {
        const char* name;
        std::function<std::unique_ptr<QWidget>(LiveStore&, std::function<void()>)> make;
        std::function<void(LiveStore&)> succeed;
        std::function<AlertBuilder::AlertStatus(const AppState&)> alert;
        const char* titleKey;
    };
    const std::vector<Row> rows{
        {"sign-up",
         [](LiveStore& live, std::function<void()> signIn) {
             return std::make_unique<SignUpContainer>(live.store, std::move(signIn), [] {});
         },
         [](LiveStore& live) { live.store->dispatch(unaflow::AnyAction(Actions::UserSignedUp{})); },
         [](const AppState& state) { return state.signUpForm.alert; }, "signUp_alert_title_activate"},
        {"password reset",
         [](LiveStore& live, std::function<void()> signIn) {
             return std::make_unique<ForgotPasswordContainer>(live.store, std::move(signIn), [] {});
         },
         [](LiveStore& live) { live.store->dispatch(unaflow::AnyAction(Actions::DidResetPassword{})); },
         [](const AppState& state) { return state.forgotPasswordForm.alert; }, "forgotPassword_successAlertTitle"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own store, declared before the screens so that it outlives them.
        LiveStore live;
        std::vector<std::string> switched;
        auto first = row.make(live, [&] { switched.push_back("first"); });
        // Showing a container loads it, and loading registers the alert. The order of the two
        // show() calls thus decides which screen owns it.
        first->show();
        auto second = row.make(live, [&] { switched.push_back("second"); });
        second->show();

        // The success action is dispatched by hand and the state is read right after, with no
        // middleware or backend involved.
        row.succeed(live);
        const auto raised = row.alert(*live.state());
        const unaflow::Alert alert = AlertBuilder::buildAlert(*raised.status.style());
        EXPECT_EQ(alert.title, platform::Localizer::localized(row.titleKey));
        ASSERT_EQ(alert.buttons.size(), 1u);
        EXPECT_EQ(alert.buttons.front().label, "Ok");
        pressAlertButton(raised);
        // The first screen is still open, yet its function must not run: the later registration
        // replaced it.
        EXPECT_EQ(switched, (std::vector<std::string>{"second"}));

        // The first screen remains alive, so the unchanged list also shows that the alert does not
        // fall back to it.
        second.reset();  // the newest screen closes; its result still arrives
        row.succeed(live);
        pressAlertButton(row.alert(*live.state()));
        EXPECT_EQ(switched, (std::vector<std::string>{"second"})) << "a closed screen's button does nothing";
    }
}

TEST(SignUpContainer, ANewUserSignsUpAgainstTheTestBackendAndIsLedToSignIn) {
    testsupport::TestBackend backend;
    // Has to come before anything is submitted, so that the requests go to the test backend.
    testsupport::pointClientsAt(backend);
    LiveStore live;
    // Subscribed before the first submit, so that the middleware is there when the sign-up command
    // is dispatched.
    unaflow::subscribe<SignUpMiddleware>(*live.store);
    int toSignIn = 0;
    SignUpContainer container(live.store, [&] { ++toSignIn; }, [] {});
    container.resize(720, 860);
    container.show();
    // No explicit load() here: show() alone must have loaded the container.
    ASSERT_TRUE(container.isLoaded());

    const auto submit = [&](const char* email) {
        for (const char* field : {"signUp_emailTextField", "signUp_passwordTextField", "signUp_confirmPasswordTextField"}) {
            inputOf(container, field)->clear();
        }
        QTest::keyClicks(inputOf(container, "signUp_emailTextField"), QString::fromLatin1(email));
        QTest::keyClicks(inputOf(container, "signUp_passwordTextField"), QStringLiteral("correct horse"));
        QTest::keyClicks(inputOf(container, "signUp_confirmPasswordTextField"), QStringLiteral("correct horse"));
        QTest::mouseClick(button(container, "signUp_buttonForSignUp"), Qt::LeftButton);
    };
    // Asks for the box anew each time, since it exists only while an alert is up and a stored
    // pointer could dangle.
    const auto box = [&] { return container.component()->alertPresenter()->messageBox(); };

    submit("new@example.com");
    // Checked before the event loop is pumped, so the answer cannot have ended the loading state
    // yet.
    EXPECT_TRUE(live.state()->signUpFlow.isLoading());
    ASSERT_TRUE(live.pumpUntil([&] { return box() != nullptr; }));
    EXPECT_EQ(box()->text().toStdString(), platform::Localizer::localized("signUp_alert_title_activate"));
    EXPECT_EQ(box()->informativeText().toStdString(), platform::Localizer::localized("signUp_alert_text_activate"));
    EXPECT_FALSE(live.state()->userForm.isSignedIn()) << "signing up signs nobody in";
    EXPECT_EQ(testsupport::requestCount(backend, "POST", "/api/v1/auth/registration"), 1u);
    box()->buttons().front()->click();
    ASSERT_TRUE(live.pumpUntil([&] { return toSignIn == 1; })) << "the alert's button leads to sign-in";
    // Waits until the first alert is gone from the state; otherwise the next wait for a box could
    // be met by the old one.
    ASSERT_TRUE(live.pumpUntil([&] { return !live.state()->signUpForm.alert.isPresented(); }));

    // The same address again: the backend refuses it, the screen shows why and keeps the texts.
    submit("new@example.com");
    ASSERT_TRUE(live.pumpUntil([&] { return box() != nullptr; }));
    EXPECT_FALSE(box()->informativeText().isEmpty()) << "the backend's reason";
    EXPECT_EQ(live.state()->signUpForm.email, "new@example.com");
    EXPECT_EQ(inputOf(container, "signUp_emailTextField")->text(), QStringLiteral("new@example.com"));
    // Still 1 from the first round: a refused sign-up must not lead to sign-in.
    EXPECT_EQ(toSignIn, 1);
}

TEST(ForgotPasswordContainer, AResetRequestAgainstTheTestBackendLeadsBackToSignIn) {
    testsupport::TestBackend backend;
    testsupport::pointClientsAt(backend);
    // The leftover address makes the reset on loading visible.
    LiveStore live([](AppState& state) { state.forgotPasswordForm.email = "left over"; });
    unaflow::subscribe<ForgotPasswordMiddleware>(*live.store);
    int toSignIn = 0;
    ForgotPasswordContainer container(live.store, [&] { ++toSignIn; }, [] {});
    container.resize(720, 760);
    container.show();
    EXPECT_EQ(live.state()->forgotPasswordForm.email, "") << "loading empties the address";

    QTest::keyClicks(inputOf(container, "forgotPassword_emailTextField"), QStringLiteral("ann@example.com"));
    QTest::mouseClick(button(container, "forgotPassword_buttonForResetPassword"), Qt::LeftButton);
    EXPECT_TRUE(live.state()->forgotPasswordFlow.isLoading());
    const auto box = [&] { return container.component()->alertPresenter()->messageBox(); };
    ASSERT_TRUE(live.pumpUntil([&] { return box() != nullptr; }));
    EXPECT_EQ(box()->text().toStdString(), platform::Localizer::localized("forgotPassword_successAlertTitle"));
    EXPECT_EQ(box()->informativeText().toStdString(), platform::Localizer::localized("forgotPassword_successAlertMessage"));
    // One click must cause one request, even though the box has already been up for a while.
    EXPECT_EQ(testsupport::requestCount(backend, "POST", "/api/v1/auth/password_reset"), 1u);
    box()->buttons().front()->click();
    // The switch is awaited through the event loop, not expected at the moment of the click.
    ASSERT_TRUE(live.pumpUntil([&] { return toSignIn == 1; }));
}

}  // namespace
}  // namespace tessaloom
