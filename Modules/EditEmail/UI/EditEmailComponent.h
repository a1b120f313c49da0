#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Modules/AccountKit/UI/AccountSheet.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

namespace tessaloom {

// The edit-e-mail sheet: the address (starting with the current account's) and the password, and the
// save button; Return does nothing. Saving checks the address with the e-mail rule and the password
// only for being non-empty (its message is the first-name one). Valid: the focus is cleared and
// updateEmailAction runs with both texts. Invalid: the focus moves to the address when it is in error,
// else to the password, and nothing runs. The password starts empty in every new sheet.
class EditEmailComponent final : public AccountSheet {
public:
    enum class Field { email, password };

    struct Props {
        std::string email;
        std::function<void(const std::string& email, const std::string& password)> updateEmailAction;
        std::function<void()> dismissAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        bool isLoaderPresented = false;
        // Where the alert's dismissal is written from (the store's main executor).
        std::shared_ptr<unaflow::Executor> main;
        // What the alert binding read when the props were made: props are new when it differs.
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.email == b.email && a.isLoaderPresented == b.isLoaderPresented && a.alertStatusValue == b.alertStatusValue;
        }
    };

    EditEmailComponent();

    void setProps(const Props& props);

    std::optional<Field> focusedField() const;

protected:
    AuthTextField::Props fieldProps(int index) override;
    void save() override;

private:
    std::optional<Props> props_;
    std::string email_;
    std::string password_;
};

}  // namespace tessaloom
