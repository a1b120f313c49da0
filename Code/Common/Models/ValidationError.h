#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

// A failed check of a form field. The reason is already localised and is shown as it stands.
class ValidationError : public unaflow::LocalizedError {
public:
    static ValidationError notValid(std::string reason) { return ValidationError(std::move(reason)); }

    const std::string& reason() const { return reason_; }

    friend bool operator==(const ValidationError& a, const ValidationError& b) { return a.reason_ == b.reason_; }

private:
    explicit ValidationError(std::string reason) : LocalizedError(reason), reason_(std::move(reason)) {}

    std::string reason_;
};

// The "validation_blank" error for a value with no characters at all; a value of spaces is not
// blank, and nothing is trimmed.
std::optional<ValidationError> validateNotBlank(std::string_view value);

}  // namespace tessaloom
