#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

// One request as the test backend received it, so a test can check what the client really sent.
struct RecordedRequest {
    std::string method;
    std::string path;    // decoded, without the query
    std::string target;  // path and query exactly as they arrived on the wire
    std::vector<std::pair<std::string, std::string>> query;    // decoded, in the order sent
    // As received, except fields with an empty value: the HTTP library leaves those out.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Header names compare without regard to case, as HTTP says.
    std::optional<std::string> header(std::string_view name) const;
    std::optional<std::string> queryValue(std::string_view name) const;
    bool hasQuery() const { return target.find('?') != std::string::npos; }
};

}  // namespace testsupport
