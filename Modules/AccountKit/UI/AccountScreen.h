#pragma once

#include <initializer_list>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLineEdit;

namespace unaflow {
class AlertPresenter;
}  // namespace unaflow

namespace tessaloom {

class TextForm;

// What every account screen's component does the same way: it draws on "tlBackground" with its
// content (buildContent) centred in a TextForm, and refreshes its fields (refreshFields) whenever a
// validation message changes; Esc on the screen or in one of its fields closes it (dismiss); the
// first field takes the keyboard when it appears, and after an alert or a failed check the keyboard
// goes to the first field showing a message (else the first field); typing in a field removes its
// message; its form's alert is shown as a window-modal message box.
//
// A screen calls buildForm() at the end of its constructor (the content needs the screen's own
// members), watchInputs() with its line edits, and presentAlert() with every new props.
class AccountScreen : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;

    TextForm* textForm() const { return form_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

protected:
    AccountScreen();
    ~AccountScreen() override;

    void buildForm();
    virtual QWidget* buildContent() = 0;
    virtual void refreshFields() = 0;
    // Forgets which field has the focus (the screen's focus state, not Qt's).
    virtual void resetFocusedField() = 0;
    virtual void dismiss() = 0;

    // The screen's line edits in the order they stand, which is also the order it validates them in.
    void watchInputs(std::initializer_list<QLineEdit*> inputs);
    // Shows `status` (the first call makes the presenter; `main` writes the dismissal back).
    void presentAlert(const unaflow::Binding<AlertStatus>& status, const std::shared_ptr<unaflow::Executor>& main);
    // Ends text editing one main-loop turn later, as a click elsewhere would end it.
    void endEditingLater();

    // An AuthTextField's focus report for `field`: the screen's focus state `focused` follows it.
    template <class Field>
    std::function<void(bool)> followFocus(std::optional<Field>& focused, Field field) {
        // A field may report losing the focus while QWidget's destructor deletes it, when this screen
        // is no longer one: `alive` says whether it may still be used.
        return [alive = std::weak_ptr<bool>(alive_), self = this, &focused, field](bool entered) {
            const auto screen = alive.lock();
            if (!screen || !*screen) return;
            if (entered) {
                focused = field;
            } else if (focused == field) {
                focused.reset();
            }
            self->refreshFields();
        };
    }

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* flaggedInput() const;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once the destructor has begun
    void focusFieldInNeed();

    TextForm* form_ = nullptr;
    std::vector<QLineEdit*> inputs_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
    unaflow::Cancellable messages_;  // the fields follow the validation messages
};

}  // namespace tessaloom
