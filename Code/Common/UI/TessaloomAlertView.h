#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QFrame>

#include "Code/Common/UIKit/TessaloomActionData.h"
#include "UnaflowCore/store/Binding.h"

class QLabel;

namespace tessaloom {

class StyledButton;

// The application's own alert card: a title, an optional message, a row of action buttons (for an
// actionable alert) and a close cross in the top trailing corner, on a rounded tlBackground panel
// with a soft shadow. The caller lays it over its screen while the flag behind `isPresented` is
// true; the card only ever writes false into it. Texts are shown as passed (already localised).
//
// A destructive button only closes the card: it never runs its closure. Primary and custom buttons
// run their closure and leave the flag alone; such a closure closes the alert itself when it should.
// The cross closes the card.
//
// The keyboard: the default action is the first one not drawn in the warning colour (so never the
// destructive choice); the card passes its focus to it, Return anywhere on the card presses it and
// Return on another focused button presses that one; Esc closes the card as the cross does; Tab goes
// round the action buttons only.
//
// Parts, by objectName: "alertTitle", "alertMessage", "alertCloseButton", and "alertAction<N>" for
// the N-th action (from 0).
class TessaloomAlertView : public QFrame {
public:
    TessaloomAlertView(unaflow::Binding<bool> isPresented, std::string title, std::optional<std::string> message,
                       TessaloomAlertType type, QWidget* parent = nullptr);

    const std::string& title() const { return title_; }
    const TessaloomAlertType& type() const { return type_; }
    // The button Return presses, or nullptr when every action is destructive (or there is none).
    StyledButton* defaultButton() const { return default_; }

    // Between two action buttons, as the kit spaces a row of buttons.
    static constexpr int actionSpacing = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void run(const TessaloomActionData& action);

    unaflow::Binding<bool> isPresented_;
    std::string title_;
    TessaloomAlertType type_;
    QWidget* closeButton_ = nullptr;
    std::vector<StyledButton*> actions_;
    StyledButton* default_ = nullptr;
};

}  // namespace tessaloom
