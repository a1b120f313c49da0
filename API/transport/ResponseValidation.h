#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "API/transport/HTTPURLResponse.h"
#include "BaseKit/Bytes.h"

namespace api {

// Checks an answer: a status from 200 to 299 passes its bytes on unchanged (an empty body included).
// Any other status throws APIError with the status and what the body said: a ServerError built from a
// JSON object body (serverErrorText), a SomeError for anything else. A null response (an answer that
// is no HTTP response) throws APIError::Kind::invalidResponse.
const basekit::Bytes& validateResponse(const basekit::Bytes& data, const HTTPURLResponse* response);

// The error text of a JSON object: one line per member, in the object's order. A text member gives
// "key - text", an array of texts "key - a,b" (an empty array "key - "), a nested object its own text
// (without its key; an empty one still counts as an element of the join); other members give
// nothing. The lines are joined with "\n".
std::string serverErrorText(const nlohmann::ordered_json& object);

// The value under `key` of a JSON object body, written back as JSON text on its own (a text becomes
// a quoted JSON text); the bytes unchanged when the body is no JSON object with that member.
basekit::Bytes unwrapData(std::string_view key, const basekit::Bytes& data);

}  // namespace api
