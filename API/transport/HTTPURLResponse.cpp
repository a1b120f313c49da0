/*
 * Finds a header field by scanning the stored list in order, letter case ignored.
 */
#include "API/transport/HTTPURLResponse.h"

#include <algorithm>
#include <cctype>

namespace api {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // The parameters are unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

std::optional<std::string> HTTPURLResponse::value(std::string_view field) const {
    for (const auto& [name, value] : headerFields) {
        if (sameName(name, field)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace api
