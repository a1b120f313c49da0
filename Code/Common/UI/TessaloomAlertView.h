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
// Parts, by objectName: "alertTitle", "alertMessage", "alertCloseButton", and "alertAction<N>" for
// the N-th action (from 0).
class TessaloomAlertView : public QFrame {
public:
    TessaloomAlertView(unaflow::Binding<bool> isPresented, std::string title, std::optional<std::string> message,
                       TessaloomAlertType type, QWidget* parent = nullptr);

    const std::string& title() const { return title_; }
    const TessaloomAlertType& type() const { return type_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void run(const TessaloomActionData& action);

    unaflow::Binding<bool> isPresented_;
    std::string title_;
    TessaloomAlertType type_;
    QWidget* closeButton_ = nullptr;
};

}  // namespace tessaloom
