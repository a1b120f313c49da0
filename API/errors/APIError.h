#pragma once

#include <memory>
#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace api {

// The failure of a backend call that got an answer it cannot accept.
//
// Kind::statusCode: the status lay outside 200 to 299; error() is what the body said, a ServerError
// for a JSON object body and a SomeError otherwise, and the description is that error's. Features
// compare statusCode() with 401 to sign the user out and show the description otherwise.
// Kind::invalidResponse: the answer was no HTTP response. Kind::invalidURL: an address the backend
// handed out cannot be used (not a URL, or not https where something is fetched from it).
// invalidBody, emptyData and invalidJSON are part of the vocabulary but raised by no call.
// Every kind but statusCode has an empty description.
class APIError : public unaflow::LocalizedError {
public:
    enum class Kind { statusCode, invalidBody, emptyData, invalidJSON, invalidResponse, invalidURL };

    // A failed answer with this status and what its body said.
    APIError(int statusCode, std::shared_ptr<const unaflow::LocalizedError> error);
    // Any kind but statusCode (which needs a status).
    explicit APIError(Kind kind);

    Kind kind() const { return kind_; }
    // The status of a statusCode error, 0 for every other kind.
    int statusCode() const { return statusCode_; }
    // What the body said (statusCode only; null otherwise).
    const std::shared_ptr<const unaflow::LocalizedError>& error() const { return error_; }

    // Present always: the carried error's description, or "" for every other kind.
    std::string errorDescription() const { return localizedDescription(); }

private:
    Kind kind_;
    int statusCode_ = 0;
    std::shared_ptr<const unaflow::LocalizedError> error_;
};

}  // namespace api
