#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "Unaflow/alerts/AlertModifier.h"
#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/runtime/Executor.h"

class QMessageBox;
class QWidget;

namespace unaflow {

// The message boxes' narrowest width, in logical pixels.
inline constexpr int messageBoxMinimumWidth = 360;

// The look of every message box the presenters below open: a Qt style sheet the application sets
// once at start (its button styles). Each button carries the property "alertKind" ("primary",
// "cancel" or "destructive") for the sheet to select on. Empty: the style's own look.
void setMessageBoxStyleSheet(const QString& sheet);

// Shows a screen's alert status as a window-modal QMessageBox over `host`. AlertModifier decides what
// is on screen; this class only turns its item into a message box and the user's closing into
// setItem(nullopt), which writes one fresh dismissed status back. Call reconcile() whenever the bound
// status may have changed (with every new props). The box is opened, never exec()'d, so the event
// loop and the store keep running under it. A button's action runs after the box closed.
class AlertPresenter : public QObject {
public:
    using AlertStatus = AlertModifier::AlertStatus;

    AlertPresenter(QWidget* host, Binding<AlertStatus> status, std::shared_ptr<Executor> main);
    ~AlertPresenter() override;

    void reconcile();

    // The box on screen, or nullptr.
    QMessageBox* messageBox() const;
    const AlertModifier& modifier() const { return *modifier_; }
    // Runs after the user closed a box (and after its button's action): where the screen puts the
    // keyboard back, e.g. into the field the alert was about.
    void setOnClosed(std::function<void()> onClosed) { onClosed_ = std::move(onClosed); }

private:
    void showItem();
    void closeBoxQuietly();
    void userClosed(QMessageBox* box);

    QPointer<QWidget> host_;
    std::unique_ptr<AlertModifier> modifier_;
    QPointer<QMessageBox> box_;
    std::optional<AlertStatus> shown_;
    std::function<void()> onClosed_;
};

// The two alerts driven by an optional text: shown while the text is present (keyed by the text),
// title and message and one default button as given, not looked up in the localisation table.
// Closing the box clears the binding. Both behave the same; the names tell the reader which it is.
class TextAlertPresenter : public QObject {
public:
    TextAlertPresenter(QWidget* host, Binding<std::optional<std::string>> text, std::string title,
                       std::string dismissButtonTitle);
    ~TextAlertPresenter() override;

    // Call whenever the bound text may have changed.
    void reconcile();
    QMessageBox* messageBox() const;

private:
    void closeBoxQuietly();

    QPointer<QWidget> host_;
    Binding<std::optional<std::string>> text_;
    std::string title_;
    std::string dismissButtonTitle_;
    QPointer<QMessageBox> box_;
    std::optional<std::string> shown_;
};

std::unique_ptr<TextAlertPresenter> errorAlert(QWidget* host, Binding<std::optional<std::string>> error,
                                               std::string title, std::string dismissButtonTitle);
std::unique_ptr<TextAlertPresenter> messageAlert(QWidget* host, Binding<std::optional<std::string>> message,
                                                 std::string title, std::string dismissButtonTitle);

}  // namespace unaflow
