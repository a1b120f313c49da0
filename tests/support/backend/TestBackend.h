#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/backend/BackendFault.h"
#include "tests/support/backend/RecordedRequest.h"

namespace testsupport {

namespace detail {
struct BackendState;
}  // namespace detail

// The maker's backend, on loopback, from fixture data: an HTTPS server on 127.0.0.1 with a
// certificate made when it starts (subjectAltName DNS:localhost and IP:127.0.0.1). It answers every
// endpoint of the backend client (accounts and session tokens, paged and searched catalog lists,
// plugins with download links to zip archives it also serves, previews, sections, settings links,
// temporary attachments with a storage address, remote transcription jobs), the model hub's file
// route and the content-delivery image route.
//
// Clients trust it through certificateAuthorityFile(); verification stays on.
//
// Endpoints that work on the user's own data answer 401 without a valid "Authorization" token; the
// catalog answers anonymous requests (no token, or an empty one) but 401 for an unknown token.
// Transcription jobs move one step per poll: queued, processing, then completed with an SRT file, or
// error when the uploaded file's name contains "fail". No timers: a test decides when time passes.
class TestBackend {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        std::filesystem::path fixtures = defaultFixtures();
        std::string bucketName = "tessaloom-test-media";
        bool logRequests = false;  // one line per request on standard output (never a token)
    };

    TestBackend();
    explicit TestBackend(Options options);
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    static std::filesystem::path defaultFixtures();

    int port() const;
    std::string apiHost() const;       // for setAPI: "127.0.0.1:PORT"
    std::string cdnHost() const;       // for setCDN: "127.0.0.1:PORT/cdn"
    std::string origin() const;        // "https://127.0.0.1:PORT"
    std::string modelHubBase() const;  // the hub base, without a trailing slash
    std::string bucketName() const;
    const std::filesystem::path& certificateAuthorityFile() const;

    // A new session token for a fixture user, as a sign-in would issue it.
    std::string tokenFor(std::int64_t userId);

    std::vector<RecordedRequest> requests() const;
    std::optional<RecordedRequest> lastRequest() const;
    std::optional<RecordedRequest> lastRequest(std::string_view method, std::string_view path) const;
    void clearRequests();

    // The next request with this method and path (no query) gets `fault` instead of its answer.
    void injectFault(std::string method, std::string path, BackendFault fault);
    // Every request with this method and path gets `fault` (a hostile or failing backend), until
    // clearFaults().
    void injectFaultEveryTime(std::string method, std::string path, BackendFault fault);
    void clearFaults();

    // Blocks until a stalled answer has sent its first part and waits for a release; false when none
    // did within `limit` (a safety net for a broken test, not a measurement).
    bool waitForStall(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Ends the stalls waiting now (a pause sends the rest of its body); later stalls wait again.
    void releaseStalls();

    // The bytes a storage PUT left under an attachment's public address.
    std::optional<std::string> storedUpload(std::string_view publicUrl) const;

    // Paths of the files served for downloads (relative to origin()).
    static std::string pluginArchivePath(std::string_view archiveName);

private:
    std::unique_ptr<detail::BackendState> state_;
};

}  // namespace testsupport
