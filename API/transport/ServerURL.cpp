/*
 * Decides whether an address may be fetched or opened in a browser. Both checks rest on
 * schemeOfAbsoluteAddress, which lets libcurl parse the text and yields a scheme only when there
 * is a host too; they then compare it with the schemes they allow. The require functions turn a
 * refusal into an exception.
 */
#include "API/transport/ServerURL.h"

#include <curl/curl.h>

#include <memory>
#include <optional>

#include "API/errors/APIError.h"

namespace api {

namespace {

struct URLDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct PartDeleter {
    void operator()(char* part) const { curl_free(part); }
};

// The scheme of an absolute address with a host, in lower case; nothing for anything else.
std::optional<std::string> schemeOfAbsoluteAddress(std::string_view address) {
    // c_str() below ends at the first NUL, so libcurl would judge only the part before it while
    // the caller went on with the whole text.
    if (address.empty() || address.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    std::unique_ptr<CURLU, URLDeleter> url(curl_url());
    // The flag lets schemes that libcurl cannot transfer parse as well; the callers' comparison
    // refuses them.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    const bool haveScheme = curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    // curl_url_get allocates the part, so it gets an owner at once and the early returns free it.
    std::unique_ptr<char, PartDeleter> schemePart(scheme);
    const bool haveHost = curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
    std::unique_ptr<char, PartDeleter> hostPart(host);
    if (!haveScheme || !haveHost || host == nullptr || *host == '\0') {
        return std::nullopt;
    }
    // The text must itself start with the scheme: libcurl would guess one for "example.com/x".
    std::string lowered;
    for (const char c : address.substr(0, address.find(':'))) {
        lowered.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    if (lowered != scheme) {
        return std::nullopt;
    }
    return lowered;
}

}  // namespace

// An empty optional never equals "https", so an address that fails to parse gives false.
bool ServerURL::isFetchable(std::string_view address) { return schemeOfAbsoluteAddress(address) == "https"; }

bool ServerURL::isBrowsable(std::string_view address) {
    const auto scheme = schemeOfAbsoluteAddress(address);
    return scheme == "https" || scheme == "http";
}

std::string ServerURL::requireFetchable(std::string_view address) {
    if (!isFetchable(address)) {
        throw APIError(APIError::Kind::invalidURL);
    }
    return std::string(address);
}

std::string ServerURL::requireBrowsable(std::string_view address) {
    if (!isBrowsable(address)) {
        throw APIError(APIError::Kind::invalidURL);
    }
    return std::string(address);
}

}  // namespace api
