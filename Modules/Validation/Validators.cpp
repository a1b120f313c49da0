/*
 * Checks typed text rule by rule and returns at the first broken one; nullopt means the text
 * passed. Messages come from the localizer by key, the two length messages are also filled with
 * their limit, and the confirmation check reuses the password check.
 */
#include "Modules/Validation/Validators.h"

#include "BaseKit/StringFormat.h"
#include "BaseKit/StringUtilities.h"
#include "BaseKit/UnicodeText.h"
#include "Platform/Localizer.h"

namespace tessaloom {

namespace {

ValidationError failedWith(std::string_view key) { return ValidationError::notValid(platform::Localizer::localized(key)); }

}  // namespace

std::string detail::lengthMessage(std::string_view tableText, int limit) { return basekit::format(tableText, limit); }

std::optional<ValidationError> validateEmail(std::string_view text) {
    if (text.empty()) return failedWith("validation_blank");
    if (!basekit::evaluate(text, emailPattern)) return failedWith("validation_emailNotValid");
    return std::nullopt;
}

std::optional<ValidationError> validatePassword(std::string_view text) {
    if (text.empty()) return failedWith("validation_blank");
    const std::size_t length = basekit::graphemeCount(text);
    // Both limits are inclusive: 8 and 256 characters pass, 7 and 257 fail.
    if (length < static_cast<std::size_t>(passwordMinimumLength)) {
        return ValidationError::notValid(detail::lengthMessage(
            platform::Localizer::localized("validation_passwordTooShortFormat"), passwordMinimumLength));
    }
    if (length > static_cast<std::size_t>(passwordMaximumLength)) {
        return ValidationError::notValid(detail::lengthMessage(
            platform::Localizer::localized("validation_passwordTooLongFormat"), passwordMaximumLength));
    }
    return std::nullopt;
}

std::optional<ValidationError> validateConfirmPassword(std::string_view confirmation, std::string_view password) {
    if (confirmation.empty()) return failedWith("validation_blank");
    // This comes before the comparison, so a 5-character password repeated correctly still gets
    // the too-short message instead of passing.
    if (auto passwordError = validatePassword(password)) return passwordError;
    if (confirmation == password) return std::nullopt;
    return failedWith("validation_passwordDifferent");
}

}  // namespace tessaloom
