#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "Unaflow/alerts/Alert.h"
#include "Unaflow/alerts/TextProvider.h"
#include "Unaflow/entities/UUID.h"
#include "UnaflowCore/store/AnyHashable.h"

namespace unaflow {

// Alerts are state. A form keeps an AlertStatus (as a rule its field `alert`); showing an alert means
// putting a presented status there, taking it down a dismissed one. Reducers make statuses from
// errors and messages; the view side shows them (AlertModifier, and the Qt presenter) with
// buildAlert().
//
// Alerts whose buttons need the screen (close it, open a link) are registered: the screen registers
// a builder under an identifier of its own when it loads, and its form later raises the alert by
// naming the identifier alone (AlertStatus::registered). The registry is process-wide, never emptied,
// and safe to use from any thread; registering again under an equal identifier replaces the builder.
// Builders run wherever a reducer runs (the store's dispatching thread, not necessarily the main
// thread), so they must not touch widgets: they capture only what stays valid (weak handles, QPointer)
// and leave the widget work to the buttons' actions, which the presenter runs on the main thread.
class AlertBuilder {
public:
    AlertBuilder() = delete;

    // What an alert shows. Its identity is its id alone (new and random for every style made): two
    // styles with the same texts are different alerts, so showing the same text again is a change.
    class AlertStyle {
    public:
        struct ValidationError {
            TextProvider text;
        };
        struct Success {
            TextProvider text;
        };
        struct Failure {
            TextProvider text;
        };
        struct Message {
            TextProvider text;
        };
        struct MessageTitle {
            TextProvider title;
            TextProvider message;
        };
        struct Custom {
            TextProvider title;
            TextProvider text;
            Alert::Button primaryButton;
            Alert::Button secondaryButton;
        };
        struct CustomDismiss {
            TextProvider title;
            TextProvider text;
            Alert::Button dismissButton;
        };
        using AlertType = std::variant<ValidationError, Success, Failure, Message, MessageTitle, Custom, CustomDismiss>;

        // Titled with the localised "Incorrect input".
        static AlertStyle validationError(TextProvider text) { return AlertStyle(ValidationError{std::move(text)}); }
        // Titled with the localised "Success".
        static AlertStyle success(TextProvider text) { return AlertStyle(Success{std::move(text)}); }
        // Titled with the localised "Error".
        static AlertStyle failure(TextProvider text) { return AlertStyle(Failure{std::move(text)}); }
        // No title.
        static AlertStyle message(TextProvider text) { return AlertStyle(Message{std::move(text)}); }
        static AlertStyle messageTitle(TextProvider title, TextProvider message) {
            return AlertStyle(MessageTitle{std::move(title), std::move(message)});
        }
        static AlertStyle custom(TextProvider title, TextProvider text, Alert::Button primaryButton,
                                 Alert::Button secondaryButton) {
            return AlertStyle(Custom{std::move(title), std::move(text), std::move(primaryButton), std::move(secondaryButton)});
        }
        static AlertStyle customDismiss(TextProvider title, TextProvider text, Alert::Button dismissButton) {
            return AlertStyle(CustomDismiss{std::move(title), std::move(text), std::move(dismissButton)});
        }

        UUID id;

        // AlertStyle(id: <uuid>); the texts are not read here.
        std::string description() const;

        friend bool operator==(const AlertStyle& a, const AlertStyle& b) { return a.id == b.id; }

    private:
        friend class AlertBuilder;
        explicit AlertStyle(AlertType alertType) : type_(std::move(alertType)) {}

        AlertType type_;
    };

    // The alert state a form holds: presented with a style, or dismissed.
    //
    // Equal when both are dismissed with equal ids, or both presented with equal style ids and equal
    // ids. A status equals its copy; statuses made separately never equal each other, because each
    // construction draws new ids.
    class AlertStatus {
    public:
        class Status {
        public:
            static Status presented(AlertStyle style) { return Status(std::move(style)); }
            static Status dismissed() { return Status(std::nullopt); }

            bool isPresented() const { return style_.has_value(); }
            bool isDismissed() const { return !style_.has_value(); }
            // The style shown, or nullptr when dismissed.
            const AlertStyle* style() const { return style_ ? &*style_ : nullptr; }

            // presented(AlertStyle(id: ...)) or dismissed
            std::string description() const;

            // Two dismissed are equal; two presented when their styles' ids are.
            friend bool operator==(const Status&, const Status&) = default;

        private:
            explicit Status(std::optional<AlertStyle> style) : style_(std::move(style)) {}
            std::optional<AlertStyle> style_;
        };

        // Dismissed, with a new id.
        AlertStatus() : status(Status::dismissed()) {}
        // Presented with `style`; the status takes the style's id.
        explicit AlertStatus(AlertStyle style) : id(style.id), status(Status::presented(std::move(style))) {}

        // Dismissed, with a new id on every call.
        static AlertStatus dismissed() { return AlertStatus(); }
        // A failure alert with `text`; dismissed when the text is absent or empty.
        static AlertStatus error(const std::optional<std::string>& text);
        // A message alert (no title) with `text`; dismissed when the text is absent or empty.
        static AlertStatus message(const std::optional<std::string>& text);
        // A titled message; dismissed when the message is absent or empty: a title alone raises nothing.
        static AlertStatus messageTitle(const std::string& title, const std::optional<std::string>& message);
        // The alert registered under `id` (its builder runs once now), or dismissed when none is. The
        // identifier's type is part of it: an enumeration case does not find its text form.
        static AlertStatus registered(const AnyHashable& id);

        bool isPresented() const { return status.isPresented(); }

        UUID id;
        Status status;

        // AlertStatus(id: <uuid>, status: presented(AlertStyle(id: <uuid>)))
        std::string description() const;

        friend bool operator==(const AlertStatus& a, const AlertStatus& b) { return a.id == b.id && a.status == b.status; }
    };

    using Builder = std::function<AlertStyle()>;

    // Stores `builder` under `id` (type and value), replacing a builder stored under an equal key.
    static void registerAlert(const AnyHashable& id, Builder builder);

    // The alert for `style`. Texts from providers are shown as they are; the fixed titles ("Incorrect
    // input", "Success", "Error") and the "Ok" button are localisation keys, shown as the key itself
    // when the table lacks them. Each provider is called exactly once, the title before the text.
    static Alert buildAlert(const AlertStyle& style);
};

}  // namespace unaflow
