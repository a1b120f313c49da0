#include <optional>
#include <string>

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

}  // namespace
}  // namespace tessaloom
