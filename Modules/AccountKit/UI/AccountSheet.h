#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "Code/Common/UI/AuthTextField.h"
#include "Modules/Validation/Validating.h"
#include "Unaflow/alerts/AlertBuilder.h"
#include "UnaflowCore/runtime/Cancellable.h"
#include "UnaflowCore/runtime/Executor.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;
class QLineEdit;

namespace unaflow {
class AlertPresenter;
}  // namespace unaflow

namespace tessaloom {

class CloseButton;
class StyledButton;
class TextForm;

// The frame of the sheets that edit the signed-in user's account: on the kit's background, the title
// and under it a column exactly fieldsWidth wide holding the fields and the save button, inset by 50
// and centred; the close button over the top-leading corner, inset by 20. Esc, in a field or anywhere
// on the sheet, and the close button run the dismiss action; the sheet's alert follows the bound
// status. The first field has the focus when the sheet is shown, and again after an alert (or the
// first field showing a message); typing in a field removes its message.
//
// A sheet adds its fields in order (the index of a field is its place), keeps what the user types,
// and says what each field shows (fieldProps), what Return in a field does and what saving does.
class AccountSheet : public QWidget {
public:
    using AlertStatus = unaflow::AlertBuilder::AlertStatus;

    static constexpr int fieldsWidth = 320;
    static constexpr int spacing = 24;
    static constexpr int inset = 50;
    static constexpr int closeInset = 20;

    ~AccountSheet() override;

    // At least minimumSheetSize, and as large as the fields with their messages need: the sheet
    // grows rather than squash them.
    QSize minimumSizeHint() const override;
    static constexpr QSize minimumSheetSize{560, 360};

    // The place of the field that has the focus, as the sheet's focus state says.
    const std::optional<int>& focusedFieldIndex() const { return focused_; }
    TextForm* textForm() const { return form_; }
    unaflow::AlertPresenter* alertPresenter() const { return alert_.get(); }

protected:
    explicit AccountSheet(const std::string& titleKey);

    QLabel* titleLabel() const { return title_; }
    StyledButton* saveButton() const { return save_; }
    CloseButton* closeButton() const { return close_; }

    // A new field under the earlier ones, above the save button.
    AuthTextField* addField();

    // What every sheet's props give the frame; call it from setProps.
    void setFrameProps(std::function<void()> dismiss, unaflow::Binding<AlertStatus> alert, std::shared_ptr<unaflow::Executor> main,
                       bool isLoading);

    // The props of the field at `index` before the sheet fills in its texts: focused as the focus
    // state says, the eye button shown, focus changes reported back into the focus state.
    AuthTextField::Props baseFieldProps(int index);
    virtual AuthTextField::Props fieldProps(int index) = 0;
    // Return in the field at `index`; nothing unless the sheet says so.
    virtual void returnPressed(int index);
    // The save button's action.
    virtual void save() = 0;

    // Shows every field's props again (after a change of the texts, messages or focus).
    void refreshFields();
    // Moves the focus state, and the keyboard focus with it, to the field at `index`, or clears both.
    void focus(std::optional<int> index);
    Validating& validating();
    // Validates the list with the messages fading in.
    bool validate(const std::vector<Validating::ValidationType>& types);

    // A binding to one of the sheet's own texts.
    static unaflow::Binding<std::string> localText(std::string& text);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dismiss();
    // The first field showing a message, else the first field.
    int fieldInNeed() const;

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once the destructor has begun
    std::function<void()> dismiss_;
    std::optional<int> focused_;
    TextForm* form_ = nullptr;
    QWidget* fieldsBox_ = nullptr;
    QLabel* title_ = nullptr;
    StyledButton* save_ = nullptr;
    CloseButton* close_ = nullptr;
    std::vector<AuthTextField*> fields_;
    std::vector<QLineEdit*> inputs_;
    std::unique_ptr<unaflow::AlertPresenter> alert_;
    unaflow::Cancellable messages_;  // the fields follow the validation messages
};

}  // namespace tessaloom
