/*
 * Gives the account screen tests two ways to feed a screen, along with helpers that find its
 * inputs, buttons and messages by object name. The plain models stand in for a store: their props
 * read and write the model's own fields and log calls in order. The live store runs the real state
 * with fake services, and tests wait on its main executor and pool together. In both cases the
 * source of the data has to outlive the screens that use it.
 */
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "Modules/ForgotPassword/UI/ForgotPasswordComponent.h"
#include "Modules/Root/AppState.h"
#include "Modules/SignUp/UI/SignUpComponent.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom::authtest {

using Calls = std::vector<std::string>;

// A binding that records every write into `calls` as "<name>=<value>".
inline unaflow::Binding<std::string> recorded(std::string& value, Calls& calls, std::string name) {
    // Both lambdas refer to the caller's variables, so those must outlive the binding. Writing "a"
    // and then "ab" leaves "ab" in the value and adds "email=a" and "email=ab" to the log. A test
    // that sets the variable directly leaves no entry.
    return {[&value] { return value; }, [&value, &calls, name = std::move(name)](const std::string& written) {
                value = written;
                calls.push_back(name + "=" + written);
            }};
}

// The state the sign-up screen's props read and write, without a store, and every call the screen
// makes through them, in order ("email=...", "password=...", "confirm=...", "signUp", "signIn",
// "dismiss").
struct SignUpModel {
    std::string email, password, name, confirm;
    bool loading = false;
    SignUpComponent::AlertStatus alert;
    Calls calls;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();

    // Everything in the result points back to this object, so the model must stay in place and
    // alive while a screen holds the props. Call it again after changing `loading` or `alert`.
    SignUpComponent::Props props() {
        SignUpComponent::Props props;
        props.email = recorded(email, calls, "email");
        props.password = recorded(password, calls, "password");
        props.name = recorded(name, calls, "name");
        props.confirm = recorded(confirm, calls, "confirm");
        // Read-only, so only the test can start or stop the loading state.
        props.isLoaderPresented = unaflow::Binding<bool>::readOnly([this] { return loading; });
        props.signUpAction = [this] { calls.push_back("signUp"); };
        props.signInAction = [this] { calls.push_back("signIn"); };
        props.dismissAction = [this] { calls.push_back("dismiss"); };
        // Writes to the alert change the field but are not logged, so `calls` stays free of
        // entries when the screen clears an alert.
        props.alertStatus = {[this] { return alert; }, [this](const SignUpComponent::AlertStatus& value) { alert = value; }};
        props.main = main;
        // These two are copies of the present values, next to the bindings that read the fields
        // live. They go stale as soon as the model changes, which is why tests set the props
        // again.
        props.isLoaderPresentedValue = loading;
        props.alertStatusValue = alert;
        return props;
    }
};

// The same for the password-reset screen ("email=...", "forgot", "signIn", "dismiss").
struct ForgotPasswordModel {
    std::string email;
    bool loading = false;
    ForgotPasswordComponent::AlertStatus alert;
    Calls calls;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();

    // Has the same lifetime rule and the same need to be called again after a change as the
    // sign-up model's props.
    ForgotPasswordComponent::Props props() {
        ForgotPasswordComponent::Props props;
        props.email = recorded(email, calls, "email");
        props.isLoaderPresented = unaflow::Binding<bool>::readOnly([this] { return loading; });
        props.forgotAction = [this] { calls.push_back("forgot"); };
        props.signInAction = [this] { calls.push_back("signIn"); };
        props.dismissAction = [this] { calls.push_back("dismiss"); };
        props.alertStatus = {[this] { return alert; }, [this](const ForgotPasswordComponent::AlertStatus& value) { alert = value; }};
        props.main = main;
        props.isLoaderPresentedValue = loading;
        props.alertStatusValue = alert;
        return props;
    }
};

// The line edit inside the AuthTextField named `field`.
inline QLineEdit* inputOf(const QWidget& screen, const char* field) {
    // Looks in two steps because the inner input has the same object name in each text field; only
    // the holder's name tells them apart. Gives null if either is missing.
    auto* holder = screen.findChild<QWidget*>(QString::fromLatin1(field));
    return holder ? holder->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput")) : nullptr;
}

// Gives null when no button has this name, so callers that cannot be sure should check before
// clicking.
inline QAbstractButton* button(const QWidget& screen, const char* name) {
    return screen.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// The message shown under the AuthTextField named `field`, or none.
inline std::optional<std::string> messageUnder(const QWidget& screen, const char* field) {
    auto* holder = screen.findChild<QWidget*>(QString::fromLatin1(field));
    auto* tip = holder ? holder->findChild<QLabel*>(QStringLiteral("authTextFieldTip")) : nullptr;
    // Asks whether the label would show if its holder did, so the answer does not depend on the
    // window being on screen. A label that is shown but empty gives an empty text, not none.
    if (!tip || !tip->isVisibleTo(holder)) return std::nullopt;
    return tip->text().toStdString();
}

// A live store (the Qt main executor, a thread pool) with a recorder, and the middlewares a test
// subscribes.
struct LiveStore {
    // Declared first and therefore destroyed last, so the services outlive the store whose state
    // was built from them.
    roottest::FakeServices services;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<testing::RecordingAppMiddleware> recorder;

    // `prepare` edits the state before the store exists. Its changes are simply the starting
    // state, and no action is dispatched for the recorder to see.
    explicit LiveStore(const std::function<void(AppState&)>& prepare = {}) {
        AppState state(services.services());
        if (prepare) prepare(state);
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        // Subscribed after the store is created and before a test can reach it, so the recorder is
        // in place for whatever the test dispatches.
        recorder = unaflow::subscribe<testing::RecordingAppMiddleware>(*store);
    }

    auto state() const { return store->state(); }

    ::testing::AssertionResult pumpUntil(const std::function<bool()>& done) {
        // Returns its result instead of failing by itself, so a caller that needs the condition
        // has to assert it.
        return testsupport::runEventsUntil(done, {main, pool});
    }
    // Until the store's queues and the main loop are quiet.
    void settle() { ASSERT_TRUE(testsupport::settle({main, pool})); }
};

}  // namespace tessaloom::authtest
