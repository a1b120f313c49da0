/*
 * Shared helpers for testing the sign-in component without a store. PropsModel holds plain values
 * and hands out props whose bindings read and write them, while inputOf finds the line edit to
 * type into. A test changes the model, calls props() again and passes the result to the component.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QWidget>

#include "Modules/SignIn/UI/SignInComponent.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom::signintest {

// The state a component's props read and write, without a store, and every call the component makes
// through them, in order ("email=...", "password=...", "signIn", "signUp", "forgot", "dismiss").
struct PropsModel {
    std::string email;
    std::string password;
    bool loading = false;
    SignInComponent::AlertStatus alert;
    std::vector<std::string> calls;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();

    // The callbacks capture this, so the model must stay at the same address and outlive every
    // component that holds the props. Moving or copying the model would leave them pointing at the
    // old object.
    SignInComponent::Props props() {
        SignInComponent::Props props;
        props.email = {[this] { return email; }, [this](const std::string& value) {
                           email = value;
                           calls.push_back("email=" + value);
                       }};
        props.password = {[this] { return password; }, [this](const std::string& value) {
                              password = value;
                              calls.push_back("password=" + value);
                          }};
        // Read only: the component can ask whether the loader is shown but cannot change it, so
        // only the test sets loading.
        props.isLoaderPresented = unaflow::Binding<bool>::readOnly([this] { return loading; });
        props.signInAction = [this] { calls.push_back("signIn"); };
        props.signUpAction = [this] { calls.push_back("signUp"); };
        props.forgotAction = [this] { calls.push_back("forgot"); };
        props.dismissAction = [this] { calls.push_back("dismiss"); };
        // A write replaces the model's alert and adds no entry to calls; a test that cares about
        // it has to look at alert.
        props.alertStatus = {[this] { return alert; }, [this](const SignInComponent::AlertStatus& value) { alert = value; }};
        props.main = main;
        // These two are copies taken now, whereas the bindings above read the model each time.
        // After loading turns true, the binding gives true at once but an earlier Props still
        // carries false here.
        props.isLoaderPresentedValue = loading;
        props.alertStatusValue = alert;
        return props;
    }
};

// The line edit inside the AuthTextField named `field`.
inline QLineEdit* inputOf(const QWidget& screen, const char* field) {
    // Looks up the named holder first because the inner edit has the same object name in every
    // field. The result is null when either is not found.
    auto* holder = screen.findChild<QWidget*>(QString::fromLatin1(field));
    return holder ? holder->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput")) : nullptr;
}

}  // namespace tessaloom::signintest
