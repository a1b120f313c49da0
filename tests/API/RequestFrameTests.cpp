/*
 * Checks the parts of a backend request before anything is sent: endpoint paths, parameter names,
 * configured addresses, the assembled URL with its fields and body, and the timestamp text. An
 * endpoint's path and the configured host meet in URLRequest, so the URL tests compare whole
 * strings. The host is shared state written by setAPI, so each test that builds a request from an
 * endpoint sets it first and does not depend on test order. The time zone is process-wide too, and
 * its fixture puts it back after each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "API/transport/APIConfiguration.h"
#include "API/transport/APIEndpoint.h"
#include "API/transport/APIParameterKey.h"
#include "API/transport/URLRequest.h"

namespace {

using namespace api;

// The paths start at /v1; URLRequest puts /api in front, as the session test below shows with
// /api/v1/auth/session. Ids are written as plain decimals without a range check: 1234567 gets no
// separators, -1 keeps its sign and the largest signed 64-bit value comes through whole.
TEST(APIEndpointTest, PathsFollowTheBackendTable) {
    // Mind which id a call takes: pluginPreviews(12) puts its number behind
    // plugin_preview_sections, so it expects a section id, whereas pluginPreviewSections(7)
    // expects a plugin id.
    const std::pair<APIEndpoint, std::string> cases[] = {
        {APIEndpoint::session(), "/v1/auth/session"},
        {APIEndpoint::oauth(), "/v1/auth/oauth"},
        {APIEndpoint::registration(), "/v1/auth/registration"},
        {APIEndpoint::passwordReset(), "/v1/auth/password_reset"},
        {APIEndpoint::email(), "/v1/auth/email"},
        {APIEndpoint::password(), "/v1/auth/password"},
        {APIEndpoint::user(42), "/v1/users/42"},
        {APIEndpoint::user(-1), "/v1/users/-1"},
        {APIEndpoint::userPlugins(7), "/v1/users/7/plugins"},
        {APIEndpoint::plugins(), "/v1/plugins"},
        {APIEndpoint::plugin(1234567), "/v1/plugins/1234567"},
        {APIEndpoint::recommendations(3), "/v1/plugins/3/recommendations"},
        {APIEndpoint::download(3), "/v1/plugins/3/download"},
        {APIEndpoint::pluginPreviewSections(7), "/v1/plugins/7/plugin_preview_sections"},
        {APIEndpoint::pluginPreviews(12), "/v1/plugin_preview_sections/12/plugin_previews"},
        {APIEndpoint::categories(), "/v1/categories"},
        {APIEndpoint::categoryPlugins(4), "/v1/categories/4/plugins"},
        {APIEndpoint::sections(), "/v1/sections"},
        {APIEndpoint::sectionItems(12), "/v1/sections/12/items"},
        {APIEndpoint::settingsLinks(), "/v1/settings_links"},
        {APIEndpoint::tempAttachments(), "/v1/temp_attachments"},
        {APIEndpoint::subtitlesJobs(), "/v1/subtitles_jobs"},
        {APIEndpoint::subtitlesJob(9223372036854775807), "/v1/subtitles_jobs/9223372036854775807"},
    };
    for (const auto& [endpoint, path] : cases) {
        EXPECT_EQ(endpoint.path(), path);
    }
}

TEST(APIParameterKeyTest, KeysAreTheBackendsSnakeCaseNames) {
    EXPECT_EQ(rawValue(APIParameterKey::passwordConfirmation), "password_confirmation");
    EXPECT_EQ(rawValue(APIParameterKey::currentDatetime), "current_datetime");
    EXPECT_EQ(rawValue(APIParameterKey::itemsLimit), "items_limit");
    EXPECT_EQ(rawValue(APIParameterKey::nameQuery), "name_query");
    EXPECT_EQ(rawValue(APIParameterKey::transcribeByWord), "transcribe_by_word");
    EXPECT_EQ(rawValue(APIParameterKey::accessKey), "access_key");
}

TEST(APIConfigurationTest, SettersPrefixTheSchemeAndOnlyAssign) {
    setAPI("api.example.com");
    setCDN("cdn.example.com");
    setS3Backet("media-bucket");
    EXPECT_EQ(kBaseURLPath(), "https://api.example.com");
    EXPECT_EQ(kCDNBaseURLPath(), "https://cdn.example.com/");
    EXPECT_EQ(kS3BucketMainName(), "media-bucket");
}

// Building from an endpoint and a method fills in the timeout and the fixed fields. Authorization
// and the body stay unset until the caller adds them.
TEST(APIURLRequestTest, BackendRequestCarriesTheFrameFields) {
    setAPI("api.example.com");
    const URLRequest request(APIEndpoint::session(), "GET");
    EXPECT_EQ(request.url(), "https://api.example.com/api/v1/auth/session");
    EXPECT_EQ(request.httpMethod(), "GET");
    EXPECT_EQ(request.timeoutInterval(), std::chrono::seconds(10));
    EXPECT_EQ(request.value("Content-Type"), "application/json");
    EXPECT_EQ(request.value("cache-control"), "no-cache");
    // Only its presence is checked, since the value depends on the clock; the format is covered by
    // APICurrentDatetimeTest.
    ASSERT_TRUE(request.value("current_datetime"));
    EXPECT_FALSE(request.value("Authorization"));
    EXPECT_FALSE(request.httpBody());
}

// No value and an empty value are written differently: flag with nullopt becomes a bare "flag",
// while sort_by with empty text becomes "sort_by=". Items keep the order of the table.
TEST(APIURLRequestTest, QueryItemsFollowTheTableAndAnEmptyTableAddsNoQuestionMark) {
    setAPI("api.example.com");
    EXPECT_EQ(URLRequest(APIEndpoint::plugins(), "GET", {}).url(), "https://api.example.com/api/v1/plugins");
    EXPECT_EQ(URLRequest(APIEndpoint::plugins(), "GET", {{"page", "1"}, {"per_page", "20"}}).url(),
              "https://api.example.com/api/v1/plugins?page=1&per_page=20");
    EXPECT_EQ(URLRequest(APIEndpoint::plugins(), "GET", {{"flag", std::nullopt}, {"sort_by", ""}}).url(),
              "https://api.example.com/api/v1/plugins?flag&sort_by=");
}

// The characters & = + # and / are all escaped inside a value, so one value stays one item.
// Writing + as %2B and a space as %20 also keeps the two apart for a server that reads + as a
// space. The letter é goes out as its two UTF-8 bytes, %C3%A9.
TEST(APIURLRequestTest, QueryValuesCannotAddItemsOrEndTheQuery) {
    setAPI("api.example.com");
    const URLRequest request(APIEndpoint::plugins(), "GET", {{"name_query", "a&b=c+d é#x/y"}});
    EXPECT_EQ(request.url(), "https://api.example.com/api/v1/plugins?name_query=a%26b%3Dc%2Bd%20%C3%A9%23x%2Fy");
}

// This works on a whole address, so the separators : / ? = and & pass through, unlike in a query
// value. A space, é, # and a lone % are still escaped.
TEST(APIURLRequestTest, TheAddressTextIsPercentEncodedWithTheQueryAllowedSet) {
    EXPECT_EQ(percentEncodeURLText("https://h:8443/api/v1/x?a=b&c"), "https://h:8443/api/v1/x?a=b&c");
    EXPECT_EQ(percentEncodeURLText("https://bad host/é#%"), "https://bad%20host/%C3%A9%23%25");
}

// Field names are compared without regard to case, as in HTTP, so the second call replaces the
// first value and the request does not carry two Authorization fields.
TEST(APIURLRequestTest, SettingAFieldReplacesOneOfTheSameNameWhateverItsCase) {
    URLRequest request("https://example.com/");
    request.setValue("a", "Authorization");
    request.setValue("b", "authorization");
    ASSERT_EQ(request.allHTTPHeaderFields().size(), 1u);
    EXPECT_EQ(request.value("AUTHORIZATION"), "b");
}

// A request made from an address text gets none of the backend's fields. The transcription tests
// check the same for the PUT to storage.
TEST(APIURLRequestTest, PlainRequestHasNoFieldsAtAll) {
    const URLRequest request("https://storage.example.com/put-here", std::chrono::seconds(60));
    EXPECT_TRUE(request.allHTTPHeaderFields().empty());
    EXPECT_EQ(request.timeoutInterval(), std::chrono::seconds(60));
}

// Comparing the whole text fixes three things: members keep the order given (sorted by key,
// missing would come before transcribe_by_word), false stays a boolean, and a null member is
// written, not dropped.
TEST(APIURLRequestTest, JSONBodyIsOneCompactObjectWithItsTypes) {
    URLRequest request("https://example.com/");
    request.setJSONBody({{"audio_url", "https://x/a.mp3"}, {"transcribe_by_word", false}, {"missing", nullptr}});
    ASSERT_TRUE(request.httpBody());
    EXPECT_EQ(*request.httpBody(), R"({"audio_url":"https://x/a.mp3","transcribe_by_word":false,"missing":null})");
}

// By default nlohmann::json throws when it writes text that is not UTF-8. Here the byte 0xFF is
// replaced by U+FFFD, which is EF BF BD in UTF-8, so a file with an odd name can still be
// announced.
TEST(APIURLRequestTest, BodyTextThatIsNotUTF8IsStillSent) {
    URLRequest request("https://example.com/");
    // The escape \xff ends at the dot; a hexadecimal digit in that place would be read as part of
    // it.
    request.setJSONBody({{"filename", std::string("take\xff.mov")}});
    ASSERT_TRUE(request.httpBody());
    const auto body = nlohmann::json::parse(*request.httpBody());
    EXPECT_EQ(body["filename"], "take\xEF\xBF\xBD.mov");
}

// Saves TZ and restores it around each test. saved_ stays empty when the variable was not set, so
// that TearDown removes it again; an empty TZ is not the same setting as none.
class APICurrentDatetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* zone = getenv("TZ")) saved_ = zone;
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // tzset makes the C library read the changed variable, which setenv alone does not guarantee.
    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

// The +0000 is fixed text and not the zone's offset: two hours ahead of UTC, the same instant
// reads 09:03:07+0000. Ten hours behind, 07:03:07 falls on the day before, which shows that the
// date moves along with the time.
TEST_F(APICurrentDatetimeTest, WritesLocalWallClockTimeWithALiteralZeroOffset) {
    using namespace std::chrono;
    // 5 March 2025, 07:03:07 UTC.
    const auto instant = sys_days{year{2025} / March / 5} + hours{7} + minutes{3} + seconds{7};
    useZone("UTC0");
    EXPECT_EQ(currentDatetimeValue(instant), "2025-03-05T07:03:07+0000");
    useZone("XYZ-2");  // two hours ahead of UTC (POSIX zones count westwards)
    EXPECT_EQ(currentDatetimeValue(instant), "2025-03-05T09:03:07+0000");
    useZone("ABC+10");
    EXPECT_EQ(currentDatetimeValue(instant), "2025-03-04T21:03:07+0000");
}

}  // namespace
