#include "UnaflowCore/store/RecordDescription.h"

#include <algorithm>
#include <array>

namespace unaflow {

bool RecordDescription::isSecretName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    // Personal data goes the way of secrets: the console is no place for it either.
    static constexpr std::array<std::string_view, 6> markers{"password", "token", "email", "firstname", "lastname",
                                                            "fullname"};
    return std::any_of(markers.begin(), markers.end(),
                       [&](std::string_view marker) { return lower.find(marker) != std::string::npos; });
}

}  // namespace unaflow
