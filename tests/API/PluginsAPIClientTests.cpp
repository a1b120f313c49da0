/*
 * Runs the static calls of PluginsAPIClient against the backend that BackendTestCase supplies and
 * checks both directions: the request that backend recorded, and the value or exception the caller
 * got back. The recorded request is read right after the call under test, so another call placed
 * between the two would change what is compared. Answers that the backend's own data does not
 * produce are injected for one method and path before the call. The expected ids, names and links
 * come from the backend's stock of plugins, so a change to that stock means a change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>

#include <nlohmann/json.hpp>

#include "API/errors/APIError.h"
#include "API/clients/PluginsAPIClient.h"
#include "BaseKit/DecodingError.h"
#include "tests/API/BackendTestCase.h"
#include "tests/API/ExpectRequest.h"

namespace {

using namespace api;
using testsupport::BackendFault;
using testsupport::expectRequest;

class APIPluginsClientTest : public BackendTestCase {};

// Reduces a list to its ids in the order received, so that one comparison checks membership, order
// and length together.
std::vector<std::int64_t> ids(const std::vector<PluginStorable>& plugins) {
    std::vector<std::int64_t> result;
    std::transform(plugins.begin(), plugins.end(), std::back_inserter(result), [](const auto& p) { return p.id; });
    return result;
}

TEST_F(APIPluginsClientTest, ListQueriesLeaveOutWhatIsNotGiven) {
    struct Case {
        // Held as a function so that the request is sent inside the loop, after the record is
        // cleared, and not while the table is being built. The lambdas refer to token, which
        // therefore has to be declared before the table and outlive it.
        std::function<void()> call;
        std::string path;
        testsupport::QueryItems query;
    };
    const std::string token = backend().tokenFor(ann);
    // An argument left empty drops its item: the first row gives no sort, type or name and expects
    // page and per_page alone. The category row differs, because there an empty sort still goes
    // out as sort_by with an empty value.
    const Case cases[] = {
        {[&] { PluginsAPIClient::loadPlugins(token, "", "", "", 1, 20, noStop()); },
         "/api/v1/plugins", {{"page", "1"}, {"per_page", "20"}}},
        {[&] { PluginsAPIClient::loadPlugins(token, "newest", "effect", "tape", 2, 5, noStop()); },
         "/api/v1/plugins",
         {{"page", "2"}, {"per_page", "5"}, {"plugin_type", "effect"}, {"sort_by", "newest"}, {"name_query", "tape"}}},
        {[&] { PluginsAPIClient::loadUserPlugins(token, ann, "", "", 1, 20, noStop()); },
         "/api/v1/users/1/plugins", {{"page", "1"}, {"per_page", "20"}}},
        {[&] { PluginsAPIClient::loadUserPlugins(token, ann, "", "Glitch Title", 1, 20, noStop()); },
         "/api/v1/users/1/plugins", {{"page", "1"}, {"per_page", "20"}, {"name_query", "Glitch Title"}}},
        {[&] { PluginsAPIClient::loadPluginsByCategory(token, 1, "", 1, 20, 3, noStop()); },
         "/api/v1/categories/1/plugins", {{"page", "1"}, {"per_page", "20"}, {"items_limit", "3"}, {"sort_by", ""}}},
        {[&] { PluginsAPIClient::loadRecommendations(1, token, 1, 10, 4, noStop()); },
         "/api/v1/plugins/1/recommendations", {{"page", "1"}, {"per_page", "10"}, {"items_limit", "4"}}},
    };
    for (const auto& [call, path, query] : cases) {
        // Without this, a call that sent nothing could pass on the request recorded for the row
        // before it.
        backend().clearRequests();
        call();
        expectRequest(backend().lastRequest(),
                      {.method = "GET", .path = path, .query = query, .headers = {{"Authorization", token}}, .body = ""});
    }
}

// Decoding is lenient per member: an image or tutorial that cannot be read becomes an empty
// optional, while the plugin that holds it stays in the list.
TEST_F(APIPluginsClientTest, CatalogListDecodesThePluginsLeniently) {
    const auto plugins = PluginsAPIClient::loadPlugins("", "", "", "", 1, 20, noStop());
    // Fatal on purpose, because the checks below index up to plugins[5] and would read past the
    // end of a shorter list.
    ASSERT_EQ(ids(plugins), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
    const auto& glitch = plugins[0];
    EXPECT_EQ(glitch.name, "Glitch Title");
    ASSERT_EQ(glitch.pluginType.size(), 1u);
    EXPECT_EQ(glitch.pluginType[0].name, "title");
    ASSERT_TRUE(glitch.tutorial);
    EXPECT_EQ(glitch.tutorial->tutorialDescription, "Drop the title on the timeline, then pick a colour.");
    ASSERT_TRUE(glitch.image);
    EXPECT_EQ(glitch.image->signedUrl, backend().origin() + "/files/media/plugins/1/cover.png");
    EXPECT_EQ(glitch.previewSectionTitle, "See it in action");
    EXPECT_EQ(glitch.compatible, "Final Cut Pro 10.6 or later");
    EXPECT_FALSE(plugins[1].tutorial);                      // null
    // An empty object counts as present, so a set tutorial does not promise that it has any text.
    EXPECT_TRUE(plugins[2].tutorial);                       // empty object
    // The wrongly typed member costs only the image. The plugin itself is kept, as id 4 in the
    // list above shows.
    EXPECT_FALSE(plugins[3].image);                         // "id" written as text
    EXPECT_EQ(plugins[5].pluginType.size(), 2u);
}

// Pages of three cut one sorted sequence, 7, 6, 3 and then 1, 2, 5, which shows that sorting comes
// before paging. The catalogue has seven plugins, so page 9 of 20 lies past its end and gives an
// empty list, not an error.
TEST_F(APIPluginsClientTest, SearchSortAndPagesComeBackFromTheBackend) {
    EXPECT_EQ(ids(PluginsAPIClient::loadPlugins("", "from_a_to_z", "", "", 1, 3, noStop())),
              (std::vector<std::int64_t>{7, 6, 3}));
    EXPECT_EQ(ids(PluginsAPIClient::loadPlugins("", "from_a_to_z", "", "", 2, 3, noStop())),
              (std::vector<std::int64_t>{1, 2, 5}));
    EXPECT_EQ(ids(PluginsAPIClient::loadPlugins("", "newest", "transition", "", 1, 20, noStop())),
              (std::vector<std::int64_t>{5, 3}));
    // Sent unescaped, this text would split into name_query=a and a separate item b=c, and the
    // search would be for "a" alone.
    EXPECT_EQ(ids(PluginsAPIClient::loadPlugins("", "", "", "a&b=c", 1, 20, noStop())), std::vector<std::int64_t>{});
    EXPECT_EQ(ids(PluginsAPIClient::loadPlugins("", "", "", "GLITCH", 1, 20, noStop())), std::vector<std::int64_t>{1});
    EXPECT_TRUE(PluginsAPIClient::loadPlugins("", "", "", "", 9, 20, noStop()).empty());
}

TEST_F(APIPluginsClientTest, OnePluginAndItsAbsence) {
    const auto plugin = PluginsAPIClient::loadPlugin(2, "", noStop());
    EXPECT_EQ(plugin.name, "Neon Lower Third");
    expectRequest(backend().lastRequest(),
                  {.method = "GET", .path = "/api/v1/plugins/2", .query = testsupport::noQuery, .body = ""});
    // FAIL returns from the test and throws nothing, so the handler below sees only what the
    // client throws. An exception of another type is not caught here and fails the test through
    // GoogleTest.
    try {
        PluginsAPIClient::loadPlugin(42, "", noStop());
        FAIL() << "found 42";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 404);
        // The text comes from the error body in the form "key - text", not from the status code.
        EXPECT_EQ(error.localizedDescription(), "plugin - not found");
    }
}

// The tests above read the catalogue with an empty token, but a token that is sent must be valid:
// a stale one is answered with 401 and does not fall back to the anonymous list.
TEST_F(APIPluginsClientTest, CatalogRefusesAStaleTokenWith401) {
    try {
        PluginsAPIClient::loadPlugins("tok_expired", "", "", "", 1, 20, noStop());
        FAIL() << "accepted";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 401);
    }
}

// The delete changes backend state that the next list shows: ann's library goes from 3, 1, 5 to 1,
// 5. The full list therefore has to be read before the delete.
TEST_F(APIPluginsClientTest, LibraryLoadsAndLosesAPlugin) {
    const auto token = backend().tokenFor(ann);
    EXPECT_EQ(ids(PluginsAPIClient::loadUserPlugins(token, ann, "oldest", "", 1, 20, noStop())),
              (std::vector<std::int64_t>{3, 1, 5}));
    PluginsAPIClient::deletePlugin(3, token, noStop());
    expectRequest(backend().lastRequest(),
                  {.method = "DELETE", .path = "/api/v1/plugins/3", .headers = {{"Authorization", token}}, .body = ""});
    EXPECT_EQ(ids(PluginsAPIClient::loadUserPlugins(token, ann, "", "", 1, 20, noStop())),
              (std::vector<std::int64_t>{1, 5}));

    try {
        // Plugin 3 has already left ann's library at this point, yet the answer is 401, so it
        // concerns the unknown token and not the absent plugin.
        PluginsAPIClient::deletePlugin(3, "tok_nobody", noStop());
        FAIL() << "deleted";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 401);
    }
}

TEST_F(APIPluginsClientTest, EmptyPayloadArrayIsAnEmptyList) {
    backend().injectFault("GET", "/api/v1/plugins", BackendFault::answer(200, R"({"plugins":[]})"));
    EXPECT_TRUE(PluginsAPIClient::loadPlugins("", "", "", "", 1, 20, noStop()).empty());
}

TEST_F(APIPluginsClientTest, PluginDownloadReturnsAnHttpsLink) {
    const auto token = backend().tokenFor(bo);
    const auto link = PluginsAPIClient::pluginDownload(token, 1, noStop());
    EXPECT_EQ(link, backend().origin() + "/files/plugins/glitch-title.zip");
    expectRequest(backend().lastRequest(),
                  {.method = "GET", .path = "/api/v1/plugins/1/download", .headers = {{"Authorization", token}}});
}

// Each case injects its answer just before its own call. A bare JSON text is accepted as the link,
// a body without a usable download_link raises DecodingError, and a 404 is reported as a status
// error.
TEST_F(APIPluginsClientTest, PluginDownloadAnswers) {
    const std::string path = "/api/v1/plugins/1/download";
    const auto token = backend().tokenFor(bo);
    const std::string bare = backend().origin() + "/files/plugins/film-burn.zip";

    backend().injectFault("GET", path, BackendFault::answer(200, "\"" + bare + "\""));
    EXPECT_EQ(PluginsAPIClient::pluginDownload(token, 1, noStop()), bare);

    // The first two bodies have the member with a value that is not text, the third lacks it; all
    // three must end in the same error.
    for (const char* body : {R"({"download_link":null})", R"({"download_link":12})", R"({"link":"https://x/y"})"}) {
        backend().injectFault("GET", path, BackendFault::answer(200, body));
        EXPECT_THROW(PluginsAPIClient::pluginDownload(token, 1, noStop()), basekit::DecodingError) << body;
    }

    // The body holds a well-formed link on purpose: the status is judged before the body is
    // decoded, so the link of a refused answer is not returned.
    backend().injectFault("GET", path, BackendFault::answer(404, R"({"download_link":"https://x/y"})"));
    try {
        PluginsAPIClient::pluginDownload(token, 1, noStop());
        FAIL() << "no error";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 404);
    }
}

// These links decode without trouble as text, so the refusal is a separate step after decoding and
// shows as an APIError of kind invalidURL, not as a DecodingError.
TEST_F(APIPluginsClientTest, PluginDownloadRefusesALinkThatIsNotHttps) {
    const auto token = backend().tokenFor(bo);
    for (const char* link : {"http://127.0.0.1/files/plugins/glitch-title.zip", "file:///etc/passwd", ""}) {
        backend().injectFault("GET", "/api/v1/plugins/1/download",
                              BackendFault::answer(200, nlohmann::json({{"download_link", link}}).dump()));
        try {
            PluginsAPIClient::pluginDownload(token, 1, noStop());
            FAIL() << "accepted " << link;
        } catch (const APIError& error) {
            EXPECT_EQ(error.kind(), APIError::Kind::invalidURL) << link;
        }
    }
}

// The publisher form takes only the object with download_link. The bare text that pluginDownload
// accepts ends in DecodingError here, so the two forms cannot be swapped without regard to the
// answer's shape.
TEST_F(APIPluginsClientTest, PublisherFormOfTheLinkNeedsThePayloadMember) {
    const auto token = backend().tokenFor(bo);
    // Turns the subscription into a single value: a link with a null exception, or an empty link
    // with the exception. The callbacks refer to the promise, which is declared before the
    // subscription and so is destroyed after it.
    auto firstResult = [&] {
        std::promise<std::pair<std::string, std::exception_ptr>> result;
        auto subscription = PluginsAPIClient::pluginDownloadPublisher(token, 2).sink(
            [&](std::string link) { result.set_value({link, nullptr}); },
            [&](std::optional<std::exception_ptr> failure) {
                // An empty failure means a normal finish, when the link has already been stored; a
                // second set_value would throw std::future_error.
                if (failure) result.set_value({"", *failure});
            });
        auto future = result.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return future.get();
    };
    EXPECT_EQ(firstResult().first, backend().origin() + "/files/plugins/neon-lower-third.zip");

    backend().injectFault("GET", "/api/v1/plugins/2/download", BackendFault::answer(200, "\"https://x/y.zip\""));
    const auto [link, failure] = firstResult();
    EXPECT_TRUE(link.empty());
    EXPECT_THROW(std::rethrow_exception(failure), basekit::DecodingError);
}

}  // namespace
