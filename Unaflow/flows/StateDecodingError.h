#pragma once

#include <string>
#include <string_view>

#include "UnaflowCore/errors/LocalizedError.h"

namespace unaflow {

// Reading a framework value (a flow identifier, a page, a paginator) from its JSON form failed: a
// required key is missing, a value has the wrong type or is out of range, or the data contradicts
// itself. Nothing is partly built; the caller gets this error and keeps what it had.
class StateDecodingError : public LocalizedError {
public:
    explicit StateDecodingError(std::string message) : LocalizedError(std::move(message)) {}

    static StateDecodingError keyNotFound(std::string_view type, std::string_view key);
    static StateDecodingError typeMismatch(std::string_view type, std::string_view key, std::string_view expected);
    static StateDecodingError dataCorrupted(std::string_view type, std::string_view key, std::string_view reason);
};

}  // namespace unaflow
