/*
 * Checks the path from a video link to what the player loads. videoIdentifier extracts the
 * identifier from a link on one of the configured hosts, videoEmbedAddress builds the player
 * address from it, and videoLoad joins the two and yields either an address or an error page. The
 * hosts are passed in as VideoHosts, which videoHosts reads from the bundle, so most tests use
 * made-up hosts and do not depend on the build's configuration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Code/Common/CustomViews/VideoLinks.h"
#include "Platform/BundleInfo.h"

namespace tessaloom {
namespace {

// In order: the host that serves the player, the domain of full links and the domain of short
// links.
const VideoHosts testHosts{"embed.example.org", "videos.example", "vid.example"};

// There are two kinds of empty result. No value means that the link is not recognised, while a
// short link without a path is recognised and gives an empty identifier.
TEST(VideoLinksTest, IdentifierFromEachKindOfLink) {
    const struct {
        const char* link;
        std::optional<std::string> identifier;
    } cases[] = {
        {"https://www.videos.example/watch?v=abc123", "abc123"},
        {"https://www.videos.example/watch?list=L1&v=abc123&t=20", "abc123"},  // "v" among other items
        {"https://www.videos.example/watch?v=first&v=second", "first"},
        {"https://www.videos.example/embed/xyz789", "xyz789"},
        {"https://m.videos.example/watch?v=sub1", "sub1"},  // a subdomain counts
        {"https://www.videos.example/watch?vv=abc&V=abc", std::nullopt},  // the name is exactly "v"
        {"https://www.videos.example/watch?v=", std::nullopt},
        {"https://www.videos.example/watch?v", std::nullopt},
        {"https://www.videos.example/watch", std::nullopt},
        // neither an embed path nor "v": never falls through to the short-link rule
        {"https://vid.example.videos.example/abc", std::nullopt},
        {"https://vid.example/short42", "short42"},
        {"https://vid.example/", ""},
        {"https://vid.example", ""},
        {"https://elsewhere.example/watch?v=abc", std::nullopt},
        {"/watch?v=abc", std::nullopt},  // no host
        {"", std::nullopt},
        {"http://[::1", std::nullopt},  // does not parse
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(videoIdentifier(c.link, testHosts), c.identifier) << c.link;
    }
}

// An empty text is contained in every host name, so a plain suffix or substring check would accept
// every link. A missing setting must switch its rule off instead, as the last row shows with an
// unrelated host.
TEST(VideoLinksTest, AnEmptyHostSettingMatchesNoLink) {
    const struct {
        VideoHosts hosts;
        const char* link;
    } cases[] = {
        {{"embed.example.org", "", "vid.example"}, "https://www.videos.example/watch?v=abc"},
        {{"embed.example.org", "videos.example", ""}, "https://vid.example/short42"},
        {{"embed.example.org", "", ""}, "https://anything.example/embed/abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(videoIdentifier(c.link, c.hosts), std::nullopt) << c.link;
    }
    // Without an embed host no address can be built, even for a good identifier.
    EXPECT_EQ(videoEmbedAddress("abc", false, false, {"", "videos.example", "vid.example"}), std::nullopt);
}

TEST(VideoLinksTest, HostsComeFromTheBundleAndAreEmptyWhenMissing) {
    using platform::InfoValue;
    // One entry is right, one holds a number and the embed host is left out, so a wrong type and a
    // missing key are both covered and both read as empty.
    InfoValue::Dictionary entries;
    entries.emplace_back("VIDEO_LINK_DOMAIN", InfoValue(std::string("videos.example")));
    entries.emplace_back("VIDEO_SHORT_LINK_DOMAIN", InfoValue(std::int64_t{7}));  // not a text
    const VideoHosts hosts = videoHosts(platform::BundleInfo(std::move(entries)));
    EXPECT_EQ(hosts.embedHost, "");
    EXPECT_EQ(hosts.linkDomain, "videos.example");
    EXPECT_EQ(hosts.shortLinkDomain, "");
    // The build embeds the three entries, empty unless configured.
    for (const char* key : {"VIDEO_EMBED_HOST", "VIDEO_LINK_DOMAIN", "VIDEO_SHORT_LINK_DOMAIN"}) {
        // Only the presence of the key is checked, since its value depends on how the build was
        // configured.
        EXPECT_TRUE(platform::BundleInfo::embedded().string(key).has_value()) << key;
    }
}

TEST(VideoLinksTest, EmbedAddressCarriesThePlayerOptionsInOrder) {
    const struct {
        bool autoplay;
        bool muted;
        const char* query;
    } cases[] = {
        {false, false, "autoplay=0&mute=0"},
        {true, false, "autoplay=1&mute=0"},
        {false, true, "autoplay=0&mute=1"},
        {true, true, "autoplay=1&mute=1"},
    };
    for (const auto& c : cases) {
        // The whole address is compared as text, so the order of the options is fixed too. Only
        // autoplay and mute vary; the tail stays constant.
        EXPECT_EQ(videoEmbedAddress("abc123", c.autoplay, c.muted, testHosts),
                  std::string("https://embed.example.org/embed/abc123?") + c.query + "&controls=1&rel=0&modestbranding=1");
    }
}

TEST(VideoLinksTest, EachUnusableLinkLoadsItsErrorPageAndNoAddress) {
    // The host is right but the link has no identifier, so it fails at the first step and gets the
    // "Invalid" page.
    const VideoLoad invalid = videoLoad("https://www.videos.example/watch", true, true, testHosts);
    EXPECT_FALSE(invalid.address);
    EXPECT_EQ(invalid.errorPage,
              "<html><head><style>body{background:black;color:white;text-align:center;margin-top:40%;"
              "font-family:sans-serif;}</style></head><body><h3>Invalid video URL</h3></body></html>");

    // An identifier taken as it comes can break the address.
    for (const char* link : {"https://vid.example/bad%25zz", "https://www.videos.example/watch?v=a%20b"}) {
        // These fail one step later: an identifier is found, but decoding turns %25 into a percent
        // sign, leaving "bad%zz" with a broken escape, and %20 into a space. Hence the other
        // message.
        const VideoLoad broken = videoLoad(link, false, false, testHosts);
        EXPECT_FALSE(broken.address) << link;
        EXPECT_NE(broken.errorPage.find("<h3>Could not construct video URL</h3>"), std::string::npos) << link;
    }

    const VideoLoad good = videoLoad("https://vid.example/short42", false, false, testHosts);
    EXPECT_EQ(good.address, "https://embed.example.org/embed/short42?autoplay=0&mute=0&controls=1&rel=0&modestbranding=1");
    // A caller can tell the outcomes apart by either member: a usable link has an address and an
    // empty error page.
    EXPECT_TRUE(good.errorPage.empty());
}

}  // namespace
}  // namespace tessaloom
