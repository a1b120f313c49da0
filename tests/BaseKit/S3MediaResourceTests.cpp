/*
 * Checks how a media path becomes a CDN address: the path is reduced to a key, put into a small
 * JSON request with the bucket and optional resize edits, encoded as base64 and appended to the
 * CDN base. Configs come from the constructor or from a shared default, and the scale comes from a
 * shared provider, so the fixture resets both around each test. Further tests cover pixel
 * clamping, refused addresses, equality, the stored JSON form and what happens when no configs
 * exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "BaseKit/Base64.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONEncoder.h"
#include "BaseKit/S3MediaResource.h"
#include "Platform/FatalError.h"

namespace {

using basekit::S3MediaResource;
using Case = S3MediaResource::MediaResourceError::Case;

// The base ends in a slash because the encoded request is appended to it directly.
const S3MediaResource::Configs media{"media", "https://cdn.example.com/"};

// Each test starts without defaults and with the 1.0 scale of a machine without a screen.
class S3MediaResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        S3MediaResource::resetDefault();
        S3MediaResource::setScreenScaleProvider({});
    }
    void TearDown() override {
        S3MediaResource::resetDefault();
        S3MediaResource::setScreenScaleProvider({});
    }
};

// Cuts the base off by length alone, so the caller must pass the text the address begins with.
// Undecodable text gives a marker that shows up in the failed comparison.
std::string requestOf(const std::string& url, const std::string& base) {
    const auto bytes = basekit::base64Decoded(url.substr(base.size()));
    return bytes ? basekit::toString(*bytes) : "<not base64>";
}

// nullopt means that an address was built. Only the resource's own error is caught; another
// exception would leave the helper and fail the test.
std::optional<Case> failureOf(const S3MediaResource& resource) {
    try {
        (void)resource.originalImageURL();
    } catch (const S3MediaResource::MediaResourceError& error) {
        return error.errorCase();
    }
    return std::nullopt;
}

TEST_F(S3MediaResourceTest, originalAddressAgainstHandComputedText) {
    // Scheme, host, query and fragment play no part in the key, so this address and the bare path
    // below must give the same result.
    const S3MediaResource absolute({7}, "https://files.example.com/plugins/7/cover.png?v=2#top", media);
    EXPECT_EQ(absolute.originalImageURL(),
              "https://cdn.example.com/eyJidWNrZXQiOiAibWVkaWEiLCJrZXkiOiAicGx1Z2lucy83L2NvdmVyLnBuZyJ9");
    const S3MediaResource relative({7}, "plugins/7/cover.png", media);
    EXPECT_EQ(relative.originalImageURL(), absolute.originalImageURL());
    // Leading, doubled and trailing slashes are dropped, which leaves the same three path parts.
    const S3MediaResource slashes({7}, "/plugins//7/cover.png/", media);
    EXPECT_EQ(slashes.originalImageURL(), absolute.originalImageURL());
}

TEST_F(S3MediaResourceTest, scaledAddressCoversTheSizeInDevicePixels) {
    const S3MediaResource resource({7}, "https://files.example.com/plugins/7/cover.png", media);
    // No screen: factor 1, sides truncated toward zero.
    EXPECT_EQ(resource.scaledImageURL({100.7, 50.2}),
              "https://cdn.example.com/eyJidWNrZXQiOiAibWVkaWEiLCJrZXkiOiAicGx1Z2lucy83L2NvdmVyLnBuZyIsImVkaXRzIjogeyJyZXNpemUiOiB7IndpZHRoIjogMTAwLCJoZWlnaHQiOiA1MCwiZml0IjogImNvdmVyIn19fQ==");
    // Scaling comes before truncation: 100.7 times 2 is 201.4 and gives 201, whereas truncating
    // first would give 200. The height goes from 100.4 to 100.
    S3MediaResource::setScreenScaleProvider([] { return 2.0; });
    const auto url = resource.scaledImageURL({100.7, 50.2});
    EXPECT_EQ(url,
              "https://cdn.example.com/eyJidWNrZXQiOiAibWVkaWEiLCJrZXkiOiAicGx1Z2lucy83L2NvdmVyLnBuZyIsImVkaXRzIjogeyJyZXNpemUiOiB7IndpZHRoIjogMjAxLCJoZWlnaHQiOiAxMDAsImZpdCI6ICJjb3ZlciJ9fX0=");
    EXPECT_EQ(requestOf(url, media.cdnBaseURLPath),
              R"({"bucket": "media","key": "plugins/7/cover.png","edits": {"resize": {"width": 201,"height": 100,"fit": "cover"}}})");
}

TEST_F(S3MediaResourceTest, sizesBeyondTheIntegerRangeAreClampedNotUndefined) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases
    // need a defined answer: NaN becomes 0 and values that are too large stop at the nearest
    // limit.
    EXPECT_EQ(S3MediaResource::pixels(nan, 1), 0);
    EXPECT_EQ(S3MediaResource::pixels(infinity, 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(S3MediaResource::pixels(-infinity, 1), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(S3MediaResource::pixels(1e300, 2), std::numeric_limits<std::int64_t>::max());
    // Truncation goes toward zero, so a negative side moves up to -2 and not down to -3.
    EXPECT_EQ(S3MediaResource::pixels(-2.9, 1), -2);
    const S3MediaResource resource({1}, "a.png", media);
    // Sends the same extremes through the whole address, where the limits must appear as plain
    // integers; JSON has no infinity or NaN.
    EXPECT_NE(requestOf(resource.scaledImageURL({infinity, nan}), media.cdnBaseURLPath)
                  .find(R"("width": 9223372036854775807,"height": 0,)"),
              std::string::npos);
    S3MediaResource::setScreenScaleProvider([] { return nan; });
    // A scale of NaN from the provider is replaced by 1.0, so it cannot turn every side into 0.
    EXPECT_EQ(S3MediaResource::screenScale(), 1.0);
}

TEST_F(S3MediaResourceTest, keysAreDecodedAndEscapedIntoValidJSON) {
    const S3MediaResource spaced({1}, "https://x.example/my%20plugin/cover%20art.png", media);
    EXPECT_EQ(requestOf(spaced.originalImageURL(), media.cdnBaseURLPath),
              R"({"bucket": "media","key": "my plugin/cover art.png"})");
    // Percent decoding yields a real quote and a real backslash in the key, and the bucket holds a
    // quote as well. Each has to be escaped again or the request would stop being JSON.
    const S3MediaResource quoted({1}, "a%22b%5Cc.png", S3MediaResource::Configs{"bu\"cket", "https://cdn.example.com/"});
    // The base of media can be used here because this resource's own configs have the same base
    // text.
    const auto request = requestOf(quoted.originalImageURL(), media.cdnBaseURLPath);
    EXPECT_EQ(request, R"({"bucket": "bu\"cket","key": "a\"b\\c.png"})");
    EXPECT_TRUE(nlohmann::json::accept(request));
}

TEST_F(S3MediaResourceTest, invalidAddressesFail) {
    // The refused paths are an empty one, one with a raw space, one with an escape that is not
    // hexadecimal, and one whose escape decodes to a byte that is not valid UTF-8.
    EXPECT_EQ(failureOf(S3MediaResource({1}, "", media)), Case::invalidMediaURL);
    EXPECT_EQ(failureOf(S3MediaResource({1}, "plugins/my cover.png", media)), Case::invalidMediaURL);
    EXPECT_EQ(failureOf(S3MediaResource({1}, "plugins/%zz.png", media)), Case::invalidMediaURL);
    EXPECT_EQ(failureOf(S3MediaResource({1}, "plugins/%ff.png", media)), Case::invalidMediaURL);
    // The path is valid here, so the failure can come only from the space in the CDN base.
    EXPECT_EQ(failureOf(S3MediaResource({1}, "a.png", S3MediaResource::Configs{"media", "https://cdn example/"})),
              Case::invalidCDNURL);
    const S3MediaResource::MediaResourceError error(Case::invalidCDNURL);
    // The expected text contains a typographic apostrophe, and the comparison is byte for byte.
    EXPECT_EQ(error.localizedDescription(),
              "The operation couldn’t be completed. (BaseKit.S3MediaResource.MediaResourceError error 2.)");
}

TEST_F(S3MediaResourceTest, equalityAndHashIgnoreConfigs) {
    const S3MediaResource a({5}, "a.png", media);
    const S3MediaResource b({5}, "a.png", S3MediaResource::Configs{"other", "https://other.example/"});
    const S3MediaResource c({6}, "a.png", media);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<S3MediaResource>{}(a), std::hash<S3MediaResource>{}(b));
    EXPECT_NE(a, c);
    // The first two are equal and share a hash, so the set keeps one of them beside the one with
    // another id. If configs took part in either, the size would be 3.
    const std::unordered_set<S3MediaResource> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

TEST_F(S3MediaResourceTest, defaultsAreCopiedAtCreation) {
    S3MediaResource::setDefault(media);
    const S3MediaResource first({1}, "a.png");
    // Replacing the default afterwards must not reach the resource already built, which holds its
    // own copy; only the next one sees the new bucket.
    S3MediaResource::setDefault({"later", "https://later.example/"});
    EXPECT_EQ(first.configs, media);
    EXPECT_EQ(S3MediaResource({1}, "a.png").configs.bucketName, "later");
    // Configs passed in win over a default that is set.
    EXPECT_EQ(S3MediaResource({1}, "a.png", media).configs, media);
}

TEST_F(S3MediaResourceTest, storedFormRoundTrip) {
    const S3MediaResource resource({42}, "plugins/42.png", media);
    const auto text = basekit::JSONEncoder::string(resource);
    EXPECT_EQ(text,
              R"({"id":{"value":42},"mediaUrlPath":"plugins/42.png","configs":{"bucketName":"media","cdnBaseURLPath":"https://cdn.example.com/"}})");
    const auto decoded = basekit::JSONDecoder().decode<S3MediaResource>(std::string_view(text));
    EXPECT_EQ(decoded, resource);
    // Checked on its own because equality ignores configs, so the line above would pass even if
    // they were lost.
    EXPECT_EQ(decoded.configs, media);

    // Every member is required, the defaults notwithstanding.
    S3MediaResource::setDefault(media);
    try {
        (void)basekit::JSONDecoder().decode<S3MediaResource>(std::string_view(R"({"id":{"value":1},"mediaUrlPath":"a"})"));
        // Reached only when decoding did not throw, which would mean that the shared default had
        // filled the gap.
        ADD_FAILURE() << "decoded without configs";
    } catch (const basekit::DecodingError& error) {
        EXPECT_EQ(error.kind(), basekit::DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.key(), "configs");
    }
}

TEST_F(S3MediaResourceTest, creationWithoutConfigsOrDefaultsStopsWithTheMessage) {
    struct Stopped : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // Throwing from the handler leaves the constructor before the process is ended, so the message
    // can be read here. The handler lasts only for this scope, so the next test meets the normal
    // behaviour.
    const platform::FatalError::ScopedHandler handler([](const std::string& message) { throw Stopped(message); });
    try {
        S3MediaResource resource({1}, "a.png");
        ADD_FAILURE() << "created without configs";
    } catch (const Stopped& stop) {
        EXPECT_STREQ(stop.what(),
                     "S3MediaResource couldn't be created without `configs`. You must provide `configs` as init "
                     "parameter or set default configs via `S3MediaResource.setDefault(configs:)` method");
    }
}

TEST_F(S3MediaResourceTest, creationWithoutConfigsOrDefaultsEndsTheProcess) {
    // The statement runs in a child process, and the text is matched against what that child
    // writes to standard error.
    EXPECT_DEATH(S3MediaResource({1}, "a.png"), "S3MediaResource couldn't be created without");
}

}  // namespace
