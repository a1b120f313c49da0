#pragma once

// Shared by the test backend's own sources: the state every route group works on, the helpers the
// groups share, and one registration function per group. Tests use TestBackend, never this.
//
// A new route goes into the group it belongs to (or a new group with its own register function,
// called from the TestBackend constructor). Handlers given to jsonRoute run with `mutex` held; those
// given to route take it themselves for as long as they touch the state.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/backend/BackendFault.h"
#include "tests/support/backend/RecordedRequest.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/backend/TestCertificate.h"

namespace testsupport::detail {

using json = nlohmann::ordered_json;

// Thrown by a handler to answer with an error status and a JSON error body.
struct HttpFailure {
    int status;
    json body;
};

[[noreturn]] void fail(int status, json body);
json fieldErrors(const std::string& field, const std::string& message);

std::string asciiLower(std::string text);
std::optional<std::int64_t> parseInteger(std::string_view text);
std::string randomHex(std::size_t bytes);

void reply(httplib::Response& response, int status, const json& body);

// ---- reading requests (a bad one fails with the status a web framework would give) ----------------

json bodyOf(const httplib::Request& request);
std::string textMember(const json& body, const char* key);
std::int64_t integerParameter(const httplib::Request& request, const char* name, std::int64_t fallback);
std::int64_t pathId(const httplib::Request& request, std::size_t index = 1);

struct Paging {
    std::int64_t page;
    std::int64_t perPage;
};
Paging paging(const httplib::Request& request);

// ---- lists ------------------------------------------------------------------------------------------

json slice(const json& list, Paging paging, std::optional<std::int64_t> limit = std::nullopt);
// A fixture record without the members only the backend reads ("_backend", "plugin_id").
json publicRecord(json record);
json publicList(const json& list);
// "newest", "oldest", "from_a_to_z", "from_z_to_a", or empty for the fixture order; anything else 422.
void sortList(json& list, const std::string& sortBy);
bool nameMatches(const json& item, const std::string& query);

struct BackendState {
    struct PendingFault {
        std::string method;
        std::string path;
        BackendFault fault;
        bool everyTime = false;  // stays until clearFaults(), for every matching request
    };
    struct Upload {
        std::string filename;
        std::string signature;
        std::optional<std::string> bytes;
    };
    struct Job {
        json record;
        int stage = 0;  // 0 queued, 1 processing, 2 finished
        bool fails = false;
    };

    TestBackend::Options options;
    TestCertificate certificate;
    std::filesystem::path certificateDirectory;
    std::filesystem::path authorityFile;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread listener;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stallChanged;
    int stallsWaiting = 0;  // stalled answers waiting for a release now
    int stallReleases = 0;  // releases so far: a stall waits for the next one
    bool stopping = false;

    json users = json::array();
    json plugins = json::array();
    json categories = json::array();
    json sections = json::array();
    json previewSections = json::array();
    json settingsLinks = json::array();
    std::map<std::string, std::string> archives;
    std::string transcript;
    std::set<std::string> mediaKeys;

    std::map<std::string, std::int64_t> tokens;
    std::vector<RecordedRequest> recorded;
    std::vector<PendingFault> faults;
    std::map<std::string, Upload> uploads;
    std::map<std::int64_t, Job> jobs;
    std::int64_t nextAttachment = 1;
    std::int64_t nextJob = 1;
    std::int64_t nextUser = 100;
    std::int64_t nextAccount = 1000;

    std::string origin() const { return "https://" + options.host + ":" + std::to_string(port); }

    void loadFixtures();

    // ---- for handlers (called with `mutex` held) ------------------------------------------------

    json* findById(json& list, std::int64_t id);
    // The user of the request's "Authorization" token; 401 without a valid one.
    json& requireUser(const httplib::Request& request);
    // The catalog can be browsed signed out; a token that was given must still be valid.
    void checkOptionalToken(const httplib::Request& request);
    std::string issueToken(std::int64_t userId);

    // ---- routes: every request is recorded and may meet an injected fault first ------------------

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    void route(const std::string& method, const std::string& pattern, Handler handler);

    // A handler that works on the state under the lock and answers with JSON.
    using JsonHandler = std::function<std::pair<int, json>(const httplib::Request&)>;
    void jsonRoute(const std::string& method, const std::string& pattern, JsonHandler handler);

private:
    json loadFixture(const std::string& name) const;
    void collectMediaKeys(const json& value);
    void record(const httplib::Request& request);
    std::optional<BackendFault> takeFault(const httplib::Request& request);
    void applyFault(BackendFault fault, httplib::Response& response);
};

// Registration, group by group; each is called once, before the server listens.
void registerAccountRoutes(BackendState& state);        // sign-up, sessions, the user's account
void registerCatalogRoutes(BackendState& state);        // categories, previews, sections, settings links
void registerPluginRoutes(BackendState& state);         // plugins, the library, downloads and archives
void registerTranscriptionRoutes(BackendState& state);  // remote transcription jobs and their cue files
void registerMediaRoutes(BackendState& state);          // attachments and their storage, images
void registerModelHubRoutes(BackendState& state);       // model files behind the hub's redirect

}  // namespace testsupport::detail
