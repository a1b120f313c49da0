#pragma once

#include <string>
#include <string_view>

namespace api {

// Checks for addresses that come from the backend. Whatever the client fetches from such an address
// (download links, signed and presigned storage addresses, model files) must be an absolute https
// address with a host; a link the user opens in a browser may also be plain http. Anything else
// (file:, ftp:, javascript:, a relative path, text that is no URL) is refused.
class ServerURL {
public:
    static bool isFetchable(std::string_view address);
    static bool isBrowsable(std::string_view address);

    // The address unchanged, or APIError::Kind::invalidURL.
    static std::string requireFetchable(std::string_view address);
    static std::string requireBrowsable(std::string_view address);
};

}  // namespace api
