#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace api {

// The head of an HTTP answer: status, header fields and the address that answered (after redirects).
struct HTTPURLResponse {
    int statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headerFields;  // in the order received
    std::string url;
    std::int64_t expectedContentLength = -1;  // -1 when the answer announced no length

    // The field's value; names compare without regard to case, as HTTP says (and HTTP/2 delivers
    // them in lower case). With repeated fields, the first.
    std::optional<std::string> value(std::string_view field) const;
};

}  // namespace api
