#pragma once

#include <string>
#include <string_view>

#include "UnaflowCore/store/TextForm.h"

namespace unaflow {

// Builds the description of a record in the form `Name(field: value, other: value)`, for actions and
// values that want their fields in the log:
//
//     std::string description() const {
//         return RecordDescription("SignIn").field("email", email).secret("password").str();
//     }
//
// Secrets and personal data never reach the text: `secret(name)` prints `<redacted>`, and so does
// `field` for any field whose name says it holds one (it contains "password", "token", "email",
// "firstName", "lastName" or "fullName", in any letter case), so that a forgotten marking fails safe.
class RecordDescription {
public:
    explicit RecordDescription(std::string_view name) : text_(name) { text_.push_back('('); }

    template <class T>
    RecordDescription& field(std::string_view name, const T& value) {
        if (isSecretName(name)) return secret(name);
        appendName(name);
        text_ += textForm(value);
        return *this;
    }

    RecordDescription& secret(std::string_view name) {
        appendName(name);
        text_ += redacted;
        return *this;
    }

    std::string str() const { return text_ + ")"; }

    // What a redacted value prints as.
    static constexpr std::string_view redacted = "<redacted>";

    // True for names that hold secrets or personal data by the system's naming: they contain
    // "password", "token", "email", "firstname", "lastname" or "fullname", ignoring letter case
    // ("password", "confirmPassword", "accessToken", "newEmail", "firstName").
    static bool isSecretName(std::string_view name);

private:
    void appendName(std::string_view name) {
        if (!first_) text_ += ", ";
        first_ = false;
        text_ += name;
        text_ += ": ";
    }

    std::string text_;
    bool first_ = true;
};

}  // namespace unaflow
