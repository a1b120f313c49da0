#pragma once

// Shared by the client namespaces' sources; not part of the client's interface.

#include <charconv>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "API/transport/APIEndpoint.h"
#include "API/transport/AnswerBounds.h"
#include "API/transport/APIParameterKey.h"
#include "API/transport/URLRequest.h"
#include "BaseKit/DateDecodingStrategy.h"
#include "BaseKit/UnicodeText.h"

namespace api::detail {

inline std::string decimal(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The parameter's name as a query item, body member or header field takes it.
inline std::string key(APIParameterKey parameter) { return std::string(rawValue(parameter)); }

// A query item with a number, written as decimal() writes it.
inline URLRequest::QueryTable::value_type item(APIParameterKey parameter, std::int64_t value) {
    return {key(parameter), decimal(value)};
}

// A backend request with the bare token as "Authorization" when the operation has one (an empty
// token is still sent: the backend decides what it means).
inline URLRequest request(const APIEndpoint& endpoint, std::string method, const URLRequest::QueryTable& query,
                          std::optional<std::string_view> token) {
    URLRequest request(endpoint, std::move(method), query);
    if (token) {
        request.setValue(std::string(*token), "Authorization");
    }
    return request;
}

// A page request: its answer keeps at most `perPage` records of its payload list, and at most the
// given number of elements of each list named in `nested` inside them (a section's first items).
inline URLRequest paged(URLRequest request, std::int64_t perPage,
                        std::vector<std::pair<std::string, std::int64_t>> nested = {}) {
    request.setAnswerBounds(AnswerBounds::page(perPage, std::move(nested)));
    return request;
}

// Sends, checks and decodes T from the member `payloadKey` of the answer, dates in ISO 8601.
template <class T>
T loadPayload(const URLRequest& request, std::string_view payloadKey, std::stop_token stop) {
    return request.loadValidResult<T>(payloadKey, basekit::DateDecodingStrategy::iso8601, std::move(stop));
}

// Full Unicode lower case, as e-mail addresses and file names are sent.
using basekit::lowercased;

}  // namespace api::detail
