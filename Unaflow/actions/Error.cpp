/*
 * Builds the error value from its optional text and derives a code when the caller gives none.
 */
#include "Unaflow/actions/Error.h"

#include <functional>

#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow::Actions {

namespace {

std::int64_t derivedCode(const std::optional<std::string>& text) {
    if (!text) return Error::codeWithoutText;
    // Two's-complement wrap into the signed range, as the platform's signed hash values are.
    return static_cast<std::int64_t>(std::hash<std::string>{}(*text));
}

std::optional<std::string> storedText(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

}  // namespace

// The text is read twice before it is given away: by the base class and by derivedCode(). That is
// why `error` starts empty and takes the text in the body; moving it in the initialiser of
// `error`, which runs before that of `code`, would hash a moved-from string.
Error::Error(std::optional<std::string> errorText, unaflow::AnyHashable identifier, std::optional<std::int64_t> errorCode,
             std::optional<Meta> metadata)
    : unaflow::LocalizedError(errorText.value_or(std::string())),
      error(),
      id(std::move(identifier)),
      code(errorCode ? *errorCode : derivedCode(errorText)),
      meta(std::move(metadata)) {
    error = storedText(std::move(errorText));
}

std::string Error::description() const {
    return unaflow::RecordDescription("Error").field("error", error).field("id", id).field("code", code).str();
}

}  // namespace unaflow::Actions
