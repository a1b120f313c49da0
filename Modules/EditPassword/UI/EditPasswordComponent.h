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

// The edit-password sheet: the current password, the new one and its confirmation, all masked, all
// empty in every new sheet, and the save button. Return moves from the current password to the new
// one, from there to the confirmation, and in the confirmation saves. Saving checks the current and
// the new password with the password rule and the confirmation against the new one. Valid: the focus
// is cleared and updatePasswordAction runs with the three texts. Invalid: the focus moves to the
// current password when it is in error, else to the new one when it is; a confirmation alone in error
// leaves the focus where it is; nothing runs.
class EditPasswordComponent final : public AccountSheet {
public:
    enum class Field { currentPassword, newPassword, confirmPassword };

    struct Props {
        std::function<void(const std::string& current, const std::string& newPassword, const std::string& confirmation)>
            updatePasswordAction;
        std::function<void()> dismissAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        bool isLoaderPresented = false;
        // Where the alert's dismissal is written from (the store's main executor).
        std::shared_ptr<unaflow::Executor> main;
        // What the alert binding read when the props were made: props are new when it differs.
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.isLoaderPresented == b.isLoaderPresented && a.alertStatusValue == b.alertStatusValue;
        }
    };

    EditPasswordComponent();

    void setProps(const Props& props);

    std::optional<Field> focusedField() const;

protected:
    AuthTextField::Props fieldProps(int index) override;
    void returnPressed(int index) override;
    void save() override;

private:
    std::optional<Props> props_;
    std::string currentPassword_;
    std::string newPassword_;
    std::string confirmPassword_;
};

}  // namespace tessaloom
