/*
 * Checks the two address rules side by side: an address to be fetched must be https, a browsable
 * one may also be http, and requireFetchable turns a refusal into an APIError.
 */
#include <gtest/gtest.h>

#include "API/errors/APIError.h"
#include "API/transport/ServerURL.h"

namespace {

using namespace api;

struct AddressCase {
    const char* address;
    bool fetchable;
    bool browsable;
};

TEST(APIServerURLTest, FetchedAddressesMustBeHttpsAndLinksMayBeHttp) {
    const AddressCase cases[] = {
        {"https://cdn.example.com/a/b.zip?sig=1", true, true},
        {"HTTPS://cdn.example.com/a.zip", true, true},
        {"https://127.0.0.1:8443/files/x.srt", true, true},
        {"http://www.example.com/contact", false, true},
        {"file:///etc/passwd", false, false},
        {"ftp://example.com/a.zip", false, false},
        {"javascript:alert(1)", false, false},
        {"mailto:support@example.com", false, false},
        {"cdn.example.com/a.zip", false, false},
        {"/relative/path", false, false},
        {"https://", false, false},
        {"", false, false},
        {"not a url at all", false, false},
    };
    for (const auto& [address, fetchable, browsable] : cases) {
        EXPECT_EQ(ServerURL::isFetchable(address), fetchable) << address;
        EXPECT_EQ(ServerURL::isBrowsable(address), browsable) << address;
    }
}

TEST(APIServerURLTest, RefusalIsInvalidURL) {
    // An accepted address is returned unchanged, so the check can stand where the address is used.
    EXPECT_EQ(ServerURL::requireFetchable("https://x.example/a"), "https://x.example/a");
    try {
        ServerURL::requireFetchable("http://x.example/a");
        FAIL() << "accepted";
    } catch (const APIError& error) {
        EXPECT_EQ(error.kind(), APIError::Kind::invalidURL);
    }
}

}  // namespace
