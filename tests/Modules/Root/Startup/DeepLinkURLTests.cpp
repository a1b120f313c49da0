#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Modules/Root/DeepLinkURL.h"

namespace tessaloom {
namespace {

struct Case {
    const char* url;
    std::optional<std::int64_t> id;
};

TEST(DeepLinkURL, ReadsThePluginIdentifierOfBothShapesStrictly) {
    const Case cases[] = {
        // host "plugin": last path component, last piece after "-"
        {"com.norlith.tessaloom://plugin/glitch-title-42", 42},
        {"com.norlith.tessaloom://plugin/42", 42},
        {"com.norlith.tessaloom://plugin/a/b/name-+7", 7},
        {"com.norlith.tessaloom://plugin/glitch-9223372036854775807", INT64_MAX},
        {"com.norlith.tessaloom://plugin/glitch-9223372036854775808", std::nullopt},  // overflow
        {"com.norlith.tessaloom://plugin/12345678901234567890", std::nullopt},       // twenty digits
        {"com.norlith.tessaloom://plugin", std::nullopt},                            // no path
        {"com.norlith.tessaloom://plugin/", std::nullopt},
        {"com.norlith.tessaloom://plugin/glitch-", std::nullopt},  // empty last piece
        {"com.norlith.tessaloom://plugin/4a2", std::nullopt},
        {"com.norlith.tessaloom://plugin/name-4%202", std::nullopt},  // decoded space
        {"com.norlith.tessaloom://plugin/name-%2B5", 5},               // decoded "+"
        {"com.norlith.tessaloom://plugin/name-++5", std::nullopt},
        {"com.norlith.tessaloom://plugin/name- 5", std::nullopt},      // not an address at all
        {"com.norlith.tessaloom://Plugin/42", std::nullopt},           // host is case-sensitive
        {"com.norlith.tessaloom://plugin:8080/name-3", 3},
        // other hosts: a "plugin" path component and plugin_name
        {"https://tessaloom.example/x/plugin?plugin_name=a-b-7", 7},
        {"https://tessaloom.example/plugin/?other=1&plugin_name=glow-%2B8", 8},
        {"https://tessaloom.example/plugin?plugin_name=7&plugin_name=glow-9", 9},  // the last value
        {"https://tessaloom.example/x/plugins?plugin_name=a-b-7", std::nullopt},
        {"https://tessaloom.example/x/plugin?name=a-b-7", std::nullopt},
        {"https://tessaloom.example/x/plugin?plugin_name", std::nullopt},
        {"https://tessaloom.example/x/plugin?plugin_name=a-b-", std::nullopt},
        {"https://tessaloom.example/x/PLUGIN?plugin_name=a-7", std::nullopt},
        // no host
        {"file:///plugin/42", std::nullopt},
        {"plugin/42", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.url);
        const auto id = pluginIdFromDeepLink(test.url);
        if (test.id) {
            ASSERT_TRUE(id.has_value());
            EXPECT_EQ(id->value, *test.id);
        } else {
            EXPECT_FALSE(id.has_value());
        }
    }
}

// Authorities that are not well formed open nothing, whatever the rest of the link says; each is
// made from a link that does open a plugin.
TEST(DeepLinkURL, ALinkWithAMalformedAuthorityOpensNothing) {
    const std::string path = "/plugin?plugin_name=a-3";
    const std::vector<std::string> wellFormed = {"[::1]", "[::1]:8080", "host:", "user:pw@host", "[v1.x]", "h%41st",
                                                 "[2001:db8::7]"};
    for (const auto& authority : wellFormed) {
        SCOPED_TRACE(authority);
        const auto id = pluginIdFromDeepLink("com.norlith.tessaloom://" + authority + path);
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(id->value, 3);
    }
    // Every cut of a bracketed address short of its "]", and every character no host holds put
    // into the middle of a plain host.
    std::vector<std::string> malformed = {"[::1]x", "[::1]:80a", "[::g]", "[]", "[v.x]", "[1.2.3.4]", "host:8o",
                                          "a@b@host", "h%4", "h%zz", "[::1]]", "us[er@host"};
    const std::string address = "[2001:db8::7]";
    for (std::size_t length = 1; length < address.size(); ++length) malformed.push_back(address.substr(0, length));
    for (const char c : std::string("\"<>\\^`{|}[]% ")) malformed.push_back(std::string("plu") + c + "gin");
    for (const auto& authority : malformed) {
        SCOPED_TRACE(authority);
        EXPECT_FALSE(pluginIdFromDeepLink("com.norlith.tessaloom://" + authority + path).has_value());
    }
    EXPECT_FALSE(pluginIdFromDeepLink("com.norlith.tessaloom://[::1/plugin?plugin_name=a-3").has_value());
}

}  // namespace
}  // namespace tessaloom
