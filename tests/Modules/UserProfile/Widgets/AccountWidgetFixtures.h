/*
 * Builds the props that the widget tests feed to the components, and finds widgets by object name.
 * Each props() call reads the model's plain values at that moment, so after changing one a test
 * has to call props() again and pass the result to setProps(). The lambdas work the other way:
 * button presses and alert changes are written into the model at once. They capture `this`, so a
 * model must outlive the component that uses its props and must not be moved or copied in the
 * meantime.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "Modules/EditEmail/UI/EditEmailComponent.h"
#include "Modules/EditName/UI/EditNameComponent.h"
#include "Modules/EditPassword/UI/EditPasswordComponent.h"
#include "Modules/UserProfile/UI/UserProfileComponent.h"
#include "Unaflow/Qt/QtMainExecutor.h"

// Props for the profile and its sheets without a store: each model holds what the props read and
// write, and records every call the component makes through them, in order.
namespace tessaloom::profiletest {

using AlertStatus = unaflow::AlertBuilder::AlertStatus;

// The part that all the models share. `alert` goes into their props twice, as a live binding and
// as its value at the time of the call.
struct SheetModel {
    bool loading = false;
    AlertStatus alert;
    std::vector<std::string> calls;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();

    // A component that raises or clears an alert changes the model directly, so a test can read
    // `alert` right after a click; the separate alertStatusValue follows only with the next
    // props().
    unaflow::Binding<AlertStatus> alertBinding() {
        return {[this] { return alert; }, [this](const AlertStatus& value) { alert = value; }};
    }
    // Only records the request. Nothing here closes the widget, so a test can go on inspecting it.
    std::function<void()> dismiss() {
        return [this] { calls.push_back("dismiss"); };
    }
};

struct EditNameModel : SheetModel {
    std::string name = "Ann";
    EditNameComponent::Props props() {
        // Designated initialisers must follow the order in which Props declares its members, so
        // reordering them there means reordering them here.
        return {.name = name,
                .updateNameAction = [this](const std::string& value) { calls.push_back("updateName=" + value); },
                .alertStatus = alertBinding(),
                .isLoaderPresented = loading,
                .dismissAction = dismiss(),
                .main = main,
                .alertStatusValue = alert};
    }
};

struct EditEmailModel : SheetModel {
    std::string email = "ann@example.com";
    EditEmailComponent::Props props() {
        return {.email = email,
                .updateEmailAction = [this](const std::string& address, const std::string& password) {
                    calls.push_back("updateEmail=" + address + "," + password);
                },
                .dismissAction = dismiss(),
                .alertStatus = alertBinding(),
                .isLoaderPresented = loading,
                .main = main,
                .alertStatusValue = alert};
    }
};

struct EditPasswordModel : SheetModel {
    // The sheet gets no starting texts from here; whatever reaches the action was typed in the
    // test.
    EditPasswordComponent::Props props() {
        return {.updatePasswordAction = [this](const std::string& current, const std::string& next, const std::string& confirmation) {
                    calls.push_back("updatePassword=" + current + "," + next + "," + confirmation);
                },
                .dismissAction = dismiss(),
                .alertStatus = alertBinding(),
                .isLoaderPresented = loading,
                .main = main,
                .alertStatusValue = alert};
    }
};

// The profile's sheets are labels naming their route, so a test sees which one opened.
struct ProfileModel : SheetModel {
    // The last `true` marks the account as the current one, whose address the profile shows.
    User user = User(std::string("token"), User::Id{1}, "Ann", {Account{Account::Id{11}, "ann@example.com", AuthProvider::email, true}});
    UserProfileComponent::Props props() {
        auto router = unaflow::Router<UserProfileRoutingViews>(UserProfileRoutingViews{}, [](const UserProfileRouting::Route& route) {
            static const char* names[] = {"updateName", "updateEmail", "updatePassword"};
            // The route's enum value is the index, so `names` must keep the order of Route and
            // needs an entry for each new route.
            auto label = std::make_unique<QLabel>(QString::fromLatin1(names[static_cast<int>(route)]));
            label->setObjectName(QStringLiteral("sheetContent"));
            // Converts to the base type here, so that the lambda returns a unique_ptr<QWidget> and
            // not one to QLabel.
            return std::unique_ptr<QWidget>(std::move(label));
        });
        return {.router = std::move(router),
                .user = user,
                .deleteAction = [this] { calls.push_back("delete"); },
                .logoutAction = [this] { calls.push_back("logout"); },
                .alertStatus = alertBinding(),
                .main = main,
                .alertStatusValue = alert};
    }
};

// The line edit inside the AuthTextField named `field`.
inline QLineEdit* inputOf(const QWidget& screen, const char* field) {
    // Two steps are needed because the inner edit has the same object name in each text field;
    // only the holder's name tells them apart. The result is null if either is missing.
    auto* holder = screen.findChild<QWidget*>(QString::fromLatin1(field));
    return holder ? holder->findChild<QLineEdit*>(QStringLiteral("authTextFieldInput")) : nullptr;
}

inline QAbstractButton* buttonOf(const QWidget& screen, const char* name) {
    return screen.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// The message under the AuthTextField named `field`, or none.
inline std::optional<std::string> messageUnder(const QWidget& screen, const char* field) {
    auto* holder = screen.findChild<QWidget*>(QString::fromLatin1(field));
    auto* tip = holder ? holder->findChild<QLabel*>(QStringLiteral("authTextFieldTip")) : nullptr;
    // isVisibleTo() asks whether the label would show once its holder does, so this also works for
    // a sheet that was never shown, where isVisible() would be false.
    if (!tip || !tip->isVisibleTo(holder)) return std::nullopt;
    return tip->text().toStdString();
}

}  // namespace tessaloom::profiletest
