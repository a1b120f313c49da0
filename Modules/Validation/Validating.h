#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "UnaflowCore/runtime/ObservableObjectPublisher.h"

namespace tessaloom {

// The validation messages of one account screen: one optional message per kind of field, shown under
// the fields. A message changes when its own field is validated again, and every such write notifies
// the observers, also when the message stays the same; a screen clears a field's message (clear) as
// soon as the user edits that field, so no message outlives the text it was about. One object lives
// as long as its screen (TextForm owns it); it is used on the main thread only.
class Validating {
public:
    // What to check: the case picks the rule and the message field, the payload is the typed text.
    // Cases keep their order; it is also their ordinal for hashing.
    class ValidationType {
    public:
        enum class Case { email, firstName, lastName, currentPassword, password, oldPassword, confirmPassword };

        static ValidationType email(std::string text) { return {Case::email, std::move(text)}; }
        // The not-blank rule: a name, or a password that must only have been typed.
        static ValidationType firstName(std::string text) { return {Case::firstName, std::move(text)}; }
        static ValidationType lastName(std::string text) { return {Case::lastName, std::move(text)}; }
        static ValidationType currentPassword(std::string text) { return {Case::currentPassword, std::move(text)}; }
        static ValidationType password(std::string text) { return {Case::password, std::move(text)}; }
        static ValidationType oldPassword(std::string text) { return {Case::oldPassword, std::move(text)}; }
        // The password, then its confirmation (the validator takes them the other way round).
        static ValidationType confirmPassword(std::string password, std::string confirmation) {
            return {Case::confirmPassword, std::move(password), std::move(confirmation)};
        }

        Case kind() const { return kind_; }
        std::size_t ordinal() const { return static_cast<std::size_t>(kind_); }
        // The checked text; for confirmPassword the password.
        const std::string& text() const { return text_; }
        // The confirmation of confirmPassword; empty for every other case.
        const std::string& confirmation() const { return confirmation_; }

        friend bool operator==(const ValidationType&, const ValidationType&) = default;

    private:
        ValidationType(Case kind, std::string text, std::string confirmation = {})
            : kind_(kind), text_(std::move(text)), confirmation_(std::move(confirmation)) {}

        Case kind_;
        std::string text_;
        std::string confirmation_;
    };

    using Message = std::optional<std::string>;

    const Message& emailError() const { return emailError_; }
    const Message& firstNameError() const { return firstNameError_; }
    const Message& lastNameError() const { return lastNameError_; }
    const Message& currentPasswordError() const { return currentPasswordError_; }
    const Message& passwordError() const { return passwordError_; }
    const Message& oldPasswordError() const { return oldPasswordError_; }
    const Message& confirmPasswordError() const { return confirmPasswordError_; }

    // The message field a case writes.
    const Message& message(ValidationType::Case kind) const;

    // Runs the case's rule on its text and writes its field: the error's message, or none.
    void validate(const ValidationType& type);

    // Removes the message of one field, notifying only when there was one.
    void clear(ValidationType::Case kind);

    // Validates the list in order, then answers whether all seven fields are empty, also those this
    // call did not validate (an earlier message still counts).
    bool validate(const std::vector<ValidationType>& types);
    // The same for a braced list: validate({ValidationType::email(text)}) is a list of one, never the
    // single-field overload above.
    bool validate(std::initializer_list<ValidationType> types) { return validate(std::vector<ValidationType>(types)); }

    // Sent after every write of a field, whether or not its message changed, so that a view can read
    // the new messages in its handler.
    unaflow::ObservableObjectPublisher changed;

private:
    Message& field(ValidationType::Case kind);

    Message emailError_;
    Message firstNameError_;
    Message lastNameError_;
    Message currentPasswordError_;
    Message passwordError_;
    Message oldPasswordError_;
    Message confirmPasswordError_;
};

}  // namespace tessaloom

// The ordinal, then the text, then (for confirmPassword) the confirmation.
template <>
struct std::hash<tessaloom::Validating::ValidationType> {
    std::size_t operator()(const tessaloom::Validating::ValidationType& type) const noexcept;
};
