#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QWidget>

#include "UnaflowCore/store/Binding.h"

class QLabel;
class QLineEdit;

namespace tessaloom {

class StyledButton;

// The kind of value a field holds. Only `password` changes anything: it selects the masked layout
// with the eye button; every other kind, or none, gives the plain field.
enum class TextContentType { username, emailAddress, password, newPassword, givenName, familyName };

// The labelled single-line field of the account screens: a title over a rounded box, and under it,
// while the caller passes an error, the error as a tip in Poppins footnote. With an error the title,
// the border and the tip are drawn in "warning"; without one the border shows tetriary while focused
// and is invisible otherwise. The text follows the focus one event-loop turn later.
//
// The password layout masks the text until the eye button ("authTextFieldEye") is pressed; the same
// line edit switches its echo mode, so the text survives every switch.
//
// Parts, by objectName: "authTextFieldTitle", "authTextFieldBox", "authTextFieldInput",
// "authTextFieldEye", "authTextFieldTip".
class AuthTextField : public QWidget {
public:
    struct Props {
        std::string title;
        unaflow::Binding<std::string> text = unaflow::Binding<std::string>::constant({});
        std::string placeholder;
        std::optional<std::string> error;  // present (even empty) puts the field in the error state
        std::optional<TextContentType> contentType;
        bool isFocused = false;  // the caller's focus state points at this field
        bool eyeButtonHidden = false;
        // Reports focus entering (true) and leaving (false) the field, for the caller's focus state.
        std::function<void(bool)> onFocusChange;
    };

    explicit AuthTextField(Props props, QWidget* parent = nullptr);

    // Takes new props; the shown text is refreshed from the binding without echoing back into it.
    void setProps(Props props);

    bool isTextHidden() const { return isHidden_; }
    bool isPasswordLayout() const;
    // The focus the text colour follows (lags the props' isFocused by one turn).
    bool animatedFocus() const { return animatedFocus_; }
    QColor borderColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void refreshEye();

    Props props_;
    bool isHidden_ = true;
    bool animatedFocus_ = false;
    QLabel* title_ = nullptr;
    QWidget* box_ = nullptr;
    QLineEdit* input_ = nullptr;
    StyledButton* eye_ = nullptr;
    QLabel* tip_ = nullptr;
};

}  // namespace tessaloom
