/*
 * Turns alert requests into statuses and, later, into alerts ready to show. The status factories
 * yield a dismissed status when there is nothing to say, otherwise one holding a style. A style
 * can also come from a builder registered under an identifier, kept in one process-wide table.
 * buildAlert() is the last step: it asks the style's providers for their text and picks the
 * buttons. A builder must be registered before its status is requested, since a lookup that finds
 * none gives a dismissed status.
 */
#include "Unaflow/alerts/AlertBuilder.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "Platform/Localizer.h"

namespace unaflow {

namespace {

// Screens register from their load hooks on the main thread while reducers look builders up on the
// store's dispatching threads, so the table has its own lock. A builder runs outside it: it may make
// statuses, or even register, without deadlocking.
class AlertRegistry {
public:
    static AlertRegistry& shared() {
        static AlertRegistry* registry = new AlertRegistry();  // never destroyed: usable until exit
        return *registry;
    }

    void add(const AnyHashable& id, AlertBuilder::Builder builder) {
        auto stored = std::make_shared<const AlertBuilder::Builder>(std::move(builder));
        std::lock_guard lock(mutex_);
        // find + emplace: operator[], try_emplace and insert_or_assign do not compile with an
        // AnyHashable key (its converting constructor recurses through std::tuple's constraints).
        const auto found = builders_.find(id);
        // A second registration under the same identifier replaces the first; callers that already
        // fetched the old builder keep it.
        if (found != builders_.end()) found->second = std::move(stored);
        else builders_.emplace(id, std::move(stored));
    }

    // Hands out shared ownership, so a builder that is replaced while another thread is running it
    // stays alive until that call returns.
    std::shared_ptr<const AlertBuilder::Builder> find(const AnyHashable& id) const {
        std::lock_guard lock(mutex_);
        const auto found = builders_.find(id);
        return found == builders_.end() ? nullptr : found->second;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<AnyHashable, std::shared_ptr<const AlertBuilder::Builder>> builders_;
};

bool hasText(const std::optional<std::string>& text) { return text.has_value() && !text->empty(); }

Alert::Button okButton() { return Alert::Button::standard(platform::Localizer::localized("Ok")); }

// The three fixed titles: localised first, then the text provider is asked.
Alert titled(std::string_view titleKey, const TextProvider& text) {
    Alert alert;
    alert.title = platform::Localizer::localized(titleKey);
    alert.message = text();
    alert.buttons.push_back(okButton());
    return alert;
}

}  // namespace

std::string AlertBuilder::AlertStyle::description() const { return "AlertStyle(id: " + id.uuidString() + ")"; }

// A status without a style is the dismissed state; there is no separate flag to keep in step.
std::string AlertBuilder::AlertStatus::Status::description() const {
    return style_ ? "presented(" + style_->description() + ")" : std::string("dismissed");
}

std::string AlertBuilder::AlertStatus::description() const {
    return "AlertStatus(id: " + id.uuidString() + ", status: " + status.description() + ")";
}

// Absent and empty text both dismiss, so passing on an error that has no text closes the alert
// instead of presenting a blank one.
AlertBuilder::AlertStatus AlertBuilder::AlertStatus::error(const std::optional<std::string>& text) {
    if (!hasText(text)) return dismissed();
    return AlertStatus(AlertStyle::failure(*text));
}

AlertBuilder::AlertStatus AlertBuilder::AlertStatus::message(const std::optional<std::string>& text) {
    if (!hasText(text)) return dismissed();
    return AlertStatus(AlertStyle::message(*text));
}

// Only the message decides: a title with an absent or empty message still gives a dismissed
// status.
AlertBuilder::AlertStatus AlertBuilder::AlertStatus::messageTitle(const std::string& title,
                                                                  const std::optional<std::string>& message) {
    if (!hasText(message)) return dismissed();
    return AlertStatus(AlertStyle::messageTitle(title, *message));
}

AlertBuilder::AlertStatus AlertBuilder::AlertStatus::registered(const AnyHashable& id) {
    const auto builder = AlertRegistry::shared().find(id);
    // Two cases end here: no entry under the identifier, and an entry holding an empty
    // std::function, which would throw std::bad_function_call if called.
    if (!builder || !*builder) return dismissed();
    // The builder runs on the calling thread, once per request, and an exception it throws reaches
    // the caller.
    return AlertStatus((*builder)());
}

void AlertBuilder::registerAlert(const AnyHashable& id, Builder builder) { AlertRegistry::shared().add(id, std::move(builder)); }

// Providers are called here, not when the style was made, so each call reads their text afresh and
// two calls for one style may differ.
Alert AlertBuilder::buildAlert(const AlertStyle& style) {
    struct Visitor {
        Alert operator()(const AlertStyle::ValidationError& type) const { return titled("Incorrect input", type.text); }
        Alert operator()(const AlertStyle::Success& type) const { return titled("Success", type.text); }
        Alert operator()(const AlertStyle::Failure& type) const { return titled("Error", type.text); }
        Alert operator()(const AlertStyle::Message& type) const {
            // The title is left empty and the text goes into the message; only the "Ok" button is
            // offered.
            return Alert{std::string(), type.text(), {okButton()}};
        }
        Alert operator()(const AlertStyle::MessageTitle& type) const {
            std::string title = type.title();
            return Alert{std::move(title), type.message(), {okButton()}};
        }
        Alert operator()(const AlertStyle::Custom& type) const {
            std::string title = type.title();
            // The primary button must come first, because the position in the list is what tells
            // it from the secondary one.
            return Alert{std::move(title), type.text(), {type.primaryButton, type.secondaryButton}};
        }
        Alert operator()(const AlertStyle::CustomDismiss& type) const {
            std::string title = type.title();
            return Alert{std::move(title), type.text(), {type.dismissButton}};
        }
    };
    // The visitor has no catch-all overload, so a new kind of style does not compile until it is
    // handled above.
    return std::visit(Visitor{}, style.type_);
}

}  // namespace unaflow
