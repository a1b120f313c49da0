#pragma once

#include <optional>
#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace basekit {

// A failure that carries the text to show as it stands ("There isn't access to Application Support
// Directory"); without a text its description is the empty text.
class CustomError : public unaflow::LocalizedError {
public:
    explicit CustomError(std::optional<std::string> text = std::nullopt)
        : LocalizedError(text.value_or(std::string())), text_(std::move(text)) {}

    const std::optional<std::string>& text() const { return text_; }
    // Present always: the text, or "" when there is none.
    std::string errorDescription() const { return localizedDescription(); }

private:
    std::optional<std::string> text_;
};

}  // namespace basekit
