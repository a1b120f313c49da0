#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Code/Common/Models/ValidationError.h"

namespace tessaloom {

// The checks of the account screens' fields. Each takes the text exactly as typed (nothing is trimmed,
// folded or normalised), answers the first rule it breaks with a localised message, and has no side
// effects. Lengths are user-perceived characters (grapheme clusters), so "é" written as e and a
// combining accent, or an emoji joined by ZWJ, counts once.

// The e-mail rule, matched against the whole text with ICU semantics: "\w" is Unicode-aware, so letters
// of any script are allowed before the "@", while the domain stays ASCII.
inline constexpr std::string_view emailPattern = R"(^[+\w\.\-']+@[a-zA-Z0-9-]+(\.[a-zA-Z0-9-]+)*(\.[a-zA-Z]{2,})+$)";

inline constexpr int passwordMinimumLength = 8;
inline constexpr int passwordMaximumLength = 256;

// Empty: "validation_blank"; not matching emailPattern: "validation_emailNotValid".
std::optional<ValidationError> validateEmail(std::string_view text);

// Empty: "validation_blank"; fewer than 8 characters: "validation_passwordTooShortFormat" with 8; more than
// 256: "validation_passwordTooLongFormat" with 256. Nothing is asked of the content.
std::optional<ValidationError> validatePassword(std::string_view text);

// The confirmation first, the password second. Empty confirmation: "validation_blank"; then the
// password's own error, so the confirmation field explains why the password is refused; then
// "validation_passwordDifferent" unless both are equal byte for byte.
std::optional<ValidationError> validateConfirmPassword(std::string_view confirmation, std::string_view password);

namespace detail {

// A length message from a table text and its limit. The text is a translation, so it is filled through
// basekit::format (never printf): a text without a placeholder comes out unchanged, one with "%s" or
// "%@" shows the number, and a malformed one shows a wrong text rather than crashing.
std::string lengthMessage(std::string_view tableText, int limit);

}  // namespace detail

}  // namespace tessaloom
