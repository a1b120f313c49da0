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

// The edit-name sheet: one field that starts with the stored first name, and the save button. Saving
// (the button, or Return in the field) checks only that the name is not empty (a name of spaces is
// a name), then runs updateNameAction with it; either way the field loses the focus afterwards. The
// button spins while isLoaderPresented and stays enabled.
class EditNameComponent final : public AccountSheet {
public:
    enum class Field { name };

    struct Props {
        std::string name;
        std::function<void(const std::string&)> updateNameAction;
        unaflow::Binding<AlertStatus> alertStatus = unaflow::Binding<AlertStatus>::constant(AlertStatus::dismissed());
        bool isLoaderPresented = false;
        std::function<void()> dismissAction;
        // Where the alert's dismissal is written from (the store's main executor).
        std::shared_ptr<unaflow::Executor> main;
        // What the alert binding read when the props were made: props are new when it differs.
        AlertStatus alertStatusValue;

        friend bool operator==(const Props& a, const Props& b) {
            return a.name == b.name && a.isLoaderPresented == b.isLoaderPresented && a.alertStatusValue == b.alertStatusValue;
        }
    };

    EditNameComponent();

    void setProps(const Props& props);

    std::optional<Field> focusedField() const;

protected:
    AuthTextField::Props fieldProps(int index) override;
    void returnPressed(int index) override;
    void save() override;

private:
    std::optional<Props> props_;
    std::string name_;
};

}  // namespace tessaloom
