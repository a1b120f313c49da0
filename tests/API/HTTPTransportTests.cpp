/*
 * Exercises HTTPTransport's `data`, `download` and `upload`, directly and through the plugin and
 * attachment clients, against a loopback backend with faults injected per method and path. An
 * error status comes back from `data` and `upload` as an ordinary answer, while `download` and the
 * plugin client turn it into an APIError. Lost connections, oversized bodies and untrusted peers
 * surface as TransportError, a stop request as CancellationError. A fault has to be injected
 * before the call it is meant for, and stalls are released once the calls that meet them have
 * ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <thread>

#include <zlib.h>

#include "API/errors/APIError.h"
#include "API/clients/AttachmentsAPIClient.h"
#include "API/transport/HTTPTransport.h"
#include "API/clients/PluginsAPIClient.h"
#include "API/errors/ServerError.h"
#include "API/errors/TransportError.h"
#include "tests/API/BackendTestCase.h"
#include "tests/API/ExpectRequest.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace api;
using testsupport::BackendFault;
using testsupport::expectRequest;

class APIHTTPTransportTest : public BackendTestCase {
protected:
    struct Progress {
        std::vector<std::pair<std::int64_t, std::int64_t>> reports;

        // The returned function holds a pointer to this object, so the Progress has to stay where
        // it is until the transfer has ended.
        HTTPTransport::ProgressHandler handler() {
            return [this](std::int64_t completed, std::int64_t total) { reports.emplace_back(completed, total); };
        }
        // Equal neighbours are allowed: 0, 5, 5, 9 climbs and 0, 5, 4 does not. With one report or
        // none it is true, so the tests first assert that there are reports.
        bool climbs() const {
            for (std::size_t i = 1; i < reports.size(); ++i) {
                if (reports[i].first < reports[i - 1].first) return false;
            }
            return true;
        }
    };

    static std::uintmax_t sizeOf(const std::filesystem::path& path) { return std::filesystem::file_size(path); }

    testsupport::TemporaryDirectory folder_;
};

TEST_F(APIHTTPTransportTest, ErrorBodiesBecomeTheirTexts) {
    struct Case {
        int status;
        const char* body;
        const char* contentType;
        const char* description;
    };
    // An errors map is shown as "field - message". A JSON object without one gives an empty text,
    // and a body that is empty or not JSON gives the general sentence. The status is kept in each
    // case.
    const Case cases[] = {
        {422, R"({"errors":{"name_query":["is too long"]}})", "application/json", "name_query - is too long"},
        {401, "{}", "application/json", ""},
        {500, "<html><body><h1>Internal Server Error</h1></body></html>", "text/html",
         "Some error occurred. Please try again later"},
        {503, "", "text/plain", "Some error occurred. Please try again later"},
    };
    for (const auto& [status, body, contentType, description] : cases) {
        backend().injectFault("GET", "/api/v1/plugins", BackendFault::answer(status, body, contentType));
        try {
            PluginsAPIClient::loadPlugins("", "", "", "", 1, 20, noStop());
            // Unlike FAIL(), this does not leave the test function, so the remaining rows still
            // run.
            ADD_FAILURE() << status << " passed";
        } catch (const APIError& error) {
            EXPECT_EQ(error.statusCode(), status);
            EXPECT_EQ(error.localizedDescription(), description) << body;
        }
    }
}

TEST_F(APIHTTPTransportTest, ABodyCutShortIsALostConnectionNotAnAnswer) {
    // The body is 53 bytes long and is cut at 20, so what arrives is not complete JSON either. The
    // network error has to win over a decoding error.
    backend().injectFault("GET", "/api/v1/plugins",
                          BackendFault::truncated(R"({"plugins":[{"id":1,"name":"Glitch Title"},{"id":2}]})", 20));
    try {
        PluginsAPIClient::loadPlugins("", "", "", "", 1, 20, noStop());
        FAIL() << "decoded a truncated body";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.code(), TransportError::Code::networkConnectionLost);
        EXPECT_EQ(error.localizedDescription(), "The network connection was lost.");
    }
}

TEST_F(APIHTTPTransportTest, StopRequestAbortsASlowAnswerMidBody) {
    // JSON allows leading spaces, so the body is valid, yet long enough to halt at byte 2048, in
    // its middle.
    backend().injectFault("GET", "/api/v1/plugins", BackendFault::stall(std::string(4096, ' ') + R"({"plugins":[]})", 2048));
    std::exception_ptr outcome;
    // The call blocks, so it runs on a thread of its own. An exception leaving the thread function
    // would end the process; it is carried out in `outcome` instead, which is declared first and
    // so outlives the thread.
    std::jthread call([&outcome](std::stop_token stop) {
        try {
            PluginsAPIClient::loadPlugins("", "", "", "", 1, 20, stop);
        } catch (...) {
            outcome = std::current_exception();
        }
    });
    // Waits until the backend is holding the body back; a stop sent earlier could cancel the
    // request before any of the answer came. If this assertion fails, the jthread's destructor
    // still stops and joins.
    ASSERT_TRUE(backend().waitForStall());
    call.request_stop();
    // Joining before releaseStalls means the call has to end through the stop alone, not because
    // the rest of the body arrived. It also makes it valid to read `outcome` on this thread.
    call.join();
    backend().releaseStalls();
    ASSERT_TRUE(outcome);
    EXPECT_THROW(std::rethrow_exception(outcome), unaflow::CancellationError);
}

TEST_F(APIHTTPTransportTest, StopRequestedBeforehandSendsNothing) {
    // The token is stopped before the call begins, so the result does not depend on timing.
    std::stop_source source;
    source.request_stop();
    EXPECT_THROW(PluginsAPIClient::loadPlugin(1, "", source.get_token()), unaflow::CancellationError);
}

TEST_F(APIHTTPTransportTest, DownloadFollowsTheHubsRedirectAndReportsByteProgress) {
    Progress progress;
    const auto destination = folder_.path() / "ggml-tiny.bin";
    const auto response = HTTPTransport::download(
        URLRequest(backend().modelHubBase() + "/whisper.cpp/resolve/main/ggml-tiny.bin"), destination, noStop(),
        progress.handler());

    EXPECT_EQ(response.statusCode, 200);
    // The response carries the address that finally answered, not the one asked for.
    EXPECT_EQ(response.url, backend().origin() + "/files/models/ggml-tiny.bin");
    // The hub's tiny model is one it generates, of a size of its own.
    const auto size = static_cast<std::int64_t>(sizeOf(destination));
    EXPECT_GT(size, 1024 * 1024);
    // How many reports come depends on how the bytes arrive; the last one is always the whole.
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_TRUE(progress.climbs());
    EXPECT_EQ(progress.reports.back(), (std::pair<std::int64_t, std::int64_t>{size, size}));
}

TEST_F(APIHTTPTransportTest, DownloadWithoutAnnouncedLengthReportsAnUnknownTotal) {
    const std::string body(300 * 1024, 'z');
    // The 307200 bytes come without a length. The handler then gets -1 as the total in each
    // report, while the completed count still ends at the full size.
    backend().injectFault("GET", "/files/plugins/glitch-title.zip", BackendFault::unannounced(body));
    Progress progress;
    const auto destination = folder_.path() / "archive.zip";
    HTTPTransport::download(URLRequest(backend().origin() + "/files/plugins/glitch-title.zip"), destination, noStop(),
                            progress.handler());
    EXPECT_EQ(sizeOf(destination), body.size());
    ASSERT_FALSE(progress.reports.empty());
    for (const auto& [completed, total] : progress.reports) {
        EXPECT_EQ(total, -1);
    }
    EXPECT_EQ(progress.reports.back().first, static_cast<std::int64_t>(body.size()));
}

TEST_F(APIHTTPTransportTest, FailedDownloadsLeaveNoFile) {
    const auto destination = folder_.path() / "missing.zip";
    EXPECT_LOCALIZED_ERROR(HTTPTransport::download(URLRequest(backend().origin() + "/files/plugins/no-such-archive.zip"),
                                                   destination, noStop()),
                           APIError, "Some error occurred. Please try again later");
    EXPECT_FALSE(std::filesystem::exists(destination));

    // Unlike the refused request above, this one delivers part of its content before the
    // connection ends. The fragment must be gone too, or it could later be taken for a whole
    // archive.
    backend().injectFault("GET", "/files/plugins/glitch-title.zip", BackendFault::truncated(std::string(100000, 'z'), 50000));
    EXPECT_THROW(HTTPTransport::download(URLRequest(backend().origin() + "/files/plugins/glitch-title.zip"), destination,
                                         noStop()),
                 TransportError);
    EXPECT_FALSE(std::filesystem::exists(destination));
}

// The cap holds whether the answer says its length or not; a length at the cap is still accepted,
// and an error page longer than the cap is still read for its text.
TEST_F(APIHTTPTransportTest, DownloadCapRefusesLargerBodiesAndLeavesNoFile) {
    constexpr std::int64_t cap = 100 * 1024;
    // 102400 bytes, exactly the cap, against 307200 below.
    const std::string atCap(cap, 'a');
    const std::string pastCap(3 * cap, 'b');
    struct Case {
        const char* name;
        BackendFault fault;
        bool accepted;
    };
    const Case cases[] = {
        // Announces more than the cap and then sends nothing: only a refusal at the head ends it.
        {"announced, stalls before the body", BackendFault::stall(pastCap, 0), false},
        {"unannounced, grows past", BackendFault::unannounced(pastCap), false},
        {"announced, exactly the cap", BackendFault::answer(200, atCap, "application/octet-stream"), true},
        {"unannounced, exactly the cap", BackendFault::unannounced(atCap), true},
    };
    const auto destination = folder_.path() / "subtitles.srt";
    for (const auto& [name, fault, accepted] : cases) {
        SCOPED_TRACE(name);
        backend().injectFault("GET", "/files/plugins/glitch-title.zip", fault);
        URLRequest request(backend().origin() + "/files/plugins/glitch-title.zip", std::chrono::seconds(10));
        try {
            HTTPTransport::download(request, destination, noStop(), {}, cap);
            // Reached only when the download returned, so a row that should have been refused
            // fails here; the catch block checks the reverse.
            EXPECT_TRUE(accepted);
            EXPECT_EQ(sizeOf(destination), static_cast<std::uintmax_t>(cap));
            // Without this the next row's checks could be met by the file this row left behind.
            std::filesystem::remove(destination);
        } catch (const TransportError& error) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(error.code(), TransportError::Code::dataLengthExceedsMaximum);
            EXPECT_EQ(error.localizedDescription(), "The file to download is larger than allowed.");
            EXPECT_FALSE(std::filesystem::exists(destination));
        }
    }
    backend().releaseStalls();

    backend().injectFault("GET", "/files/plugins/glitch-title.zip",
                          BackendFault::answer(500, R"({"error":")" + pastCap + R"("})"));
    // The body is larger than the cap, yet the status decides: the caller gets an APIError and not
    // dataLengthExceedsMaximum.
    EXPECT_THROW(HTTPTransport::download(URLRequest(backend().origin() + "/files/plugins/glitch-title.zip"), destination,
                                         noStop(), {}, cap),
                 APIError);
    EXPECT_FALSE(std::filesystem::exists(destination));
}

// `size` zero bytes in gzip form: a few dozen kilobytes on the wire.
std::string gzipOfZeros(std::size_t size) {
    // Zeroing leaves the allocator fields null, which makes zlib use its own allocator.
    z_stream stream{};
    // 15 is the largest window; adding 16 asks for a gzip header and trailer instead of the zlib
    // ones, as Content-Encoding: gzip needs.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // This one block of 1 MiB is fed repeatedly, so the unpacked data is never in memory as a
    // whole.
    const std::string zeros(1 << 20, '\0');
    std::string out;
    std::vector<char> buffer(1 << 16);
    std::size_t left = size;
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t take = std::min(left, zeros.size());
        left -= take;
        // Z_FINISH goes with the last piece, which may be short: 2 MiB + 1 is fed as 1 MiB, 1 MiB
        // and 1 byte. A size of zero still makes one pass without input and gives a valid empty
        // stream.
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = static_cast<uInt>(take);
        // A full output buffer means deflate may have more to give, so it is called again until it
        // leaves room. By then the whole piece has been consumed and the input may be replaced.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, flush);
            out.append(buffer.data(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// An error page that never ends (or is merely huge): its start is read for the text and the call
// returns at once, instead of waiting out the stall and the time-out.
TEST_F(APIHTTPTransportTest, OnlyTheStartOfAnErrorBodyIsRead) {
    const std::string page = R"({"error":")" + std::string(std::size_t{1} << 20, 'e') + R"("})";
    const auto endless = [&](const std::string& contentType) {
        // The stall lies at four times the bound, so the bound is reached while bytes are still
        // flowing. The page has to stay longer than that for the stall to happen.
        BackendFault fault = BackendFault::stall(page, HTTPTransport::maxErrorBodyBytes * 4);
        fault.status = 500;
        fault.contentType = contentType;
        return fault;
    };
    const URLRequest listing(backend().origin() + "/api/v1/plugins", std::chrono::seconds(60));

    backend().injectFault("GET", "/api/v1/plugins", endless("application/json"));
    const HTTPAnswer answer = HTTPTransport::data(listing, noStop());
    EXPECT_EQ(answer.response.statusCode, 500);
    // Exactly the bound: a long error body is cut there and handed over, not refused as long data
    // would be.
    EXPECT_EQ(answer.data.size(), HTTPTransport::maxErrorBodyBytes);

    backend().injectFault("GET", "/files/plugins/glitch-title.zip", endless("text/html"));
    const auto destination = folder_.path() / "plugin.zip";
    EXPECT_THROW(HTTPTransport::download(URLRequest(backend().origin() + "/files/plugins/glitch-title.zip",
                                                    std::chrono::seconds(60)),
                                         destination, noStop()),
                 APIError);
    EXPECT_FALSE(std::filesystem::exists(destination));

    const auto file = folder_.path() / "take.wav";
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the upload opens it.
    std::ofstream(file, std::ios::binary) << "RIFF";
    backend().injectFault("PUT", "/storage/abc/take.wav", endless("application/xml"));
    URLRequest put(backend().origin() + "/storage/abc/take.wav", std::chrono::seconds(60));
    put.setHTTPMethod("PUT");
    // The same bound holds for the answer to an upload, which is returned where the download above
    // throws.
    const HTTPAnswer uploaded = HTTPTransport::upload(put, file, noStop());
    EXPECT_EQ(uploaded.response.statusCode, 500);
    EXPECT_EQ(uploaded.data.size(), HTTPTransport::maxErrorBodyBytes);
    backend().releaseStalls();

    // A short error page is read whole, as before.
    backend().injectFault("GET", "/api/v1/plugins", BackendFault::answer(502, "<html>Bad Gateway</html>", "text/html"));
    EXPECT_EQ(HTTPTransport::data(listing, noStop()).data.size(), std::string("<html>Bad Gateway</html>").size());
}

// The bound counts the body as it comes out of decompression: a gzip answer of a few dozen
// kilobytes that unpacks past it is refused like a long plain one.
TEST_F(APIHTTPTransportTest, DataRefusesBodiesPastItsBoundAfterDecompression) {
    const auto bound = static_cast<std::size_t>(HTTPTransport::maxDataBytes);
    // This header is what tells the client to unpack the body; the sizes below are those of the
    // unpacked data. The bound itself is still accepted, one byte more is not.
    const std::vector<std::pair<std::string, std::string>> gzip = {{"Content-Encoding", "gzip"}};
    struct Case {
        const char* name;
        BackendFault fault;
        bool accepted;
    };
    const Case cases[] = {
        {"gzip, unpacks past the bound",
         BackendFault::answer(200, gzipOfZeros(bound + 1), "application/octet-stream", gzip), false},
        {"gzip, unpacks to the bound", BackendFault::answer(200, gzipOfZeros(bound), "application/octet-stream", gzip),
         true},
        // Announced past the bound and then nothing: only a refusal at the head ends it.
        {"announced past the bound, stalls", BackendFault::stall(std::string(bound + 1, ' '), 0), false},
    };
    for (const auto& [name, fault, accepted] : cases) {
        SCOPED_TRACE(name);
        backend().injectFault("GET", "/api/v1/plugins", fault);
        try {
            const HTTPAnswer answer =
                HTTPTransport::data(URLRequest(backend().origin() + "/api/v1/plugins", std::chrono::seconds(60)), noStop());
            EXPECT_TRUE(accepted);
            EXPECT_EQ(answer.data.size(), bound);
        } catch (const TransportError& error) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(error.code(), TransportError::Code::dataLengthExceedsMaximum);
            EXPECT_EQ(error.localizedDescription(), "The file to download is larger than allowed.");
        }
    }
    backend().releaseStalls();
}

TEST_F(APIHTTPTransportTest, PluginArchiveDownloadsWhole) {
    const auto link = PluginsAPIClient::pluginDownload(backend().tokenFor(ann), 1, noStop());
    const auto destination = folder_.path() / "glitch.zip";
    HTTPTransport::download(URLRequest(link), destination, noStop());
    std::ifstream in(destination, std::ios::binary);
    // The array has no terminator, so the comparison gives lengths explicitly. "PK", 3, 4 opens a
    // ZIP archive that has entries. If nothing can be read the array stays zero and the comparison
    // fails.
    char signature[4] = {};
    in.read(signature, 4);
    EXPECT_EQ(std::string(signature, 4), std::string("PK\x03\x04", 4));
    // The signature covers only the start of the file; a size above 52000 bytes shows that more
    // than that came through.
    EXPECT_GT(sizeOf(destination), 4000u * 13);
}

TEST_F(APIHTTPTransportTest, UploadStreamsTheFileAndReportsBytesSent) {
    const auto file = folder_.path() / "long interview.wav";
    // 3145745 bytes: the extra 17 leave a short last block, and losing it would show in the stored
    // size.
    const std::string bytes(3 * 1024 * 1024 + 17, 'a');
    std::ofstream(file, std::ios::binary) << bytes;
    Progress progress;
    const auto publicUrl = AttachmentsAPIClient::uploadFile(file, backend().tokenFor(ann), noStop(), progress.handler());
    ASSERT_TRUE(publicUrl);
    EXPECT_EQ(backend().storedUpload(*publicUrl)->size(), bytes.size());
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_TRUE(progress.climbs());
    const auto total = static_cast<std::int64_t>(bytes.size());
    // A file's length is known before its first byte is sent, so the total is right from the first
    // report on.
    for (const auto& report : progress.reports) {
        EXPECT_EQ(report.second, total);
    }
    EXPECT_EQ(progress.reports.back().first, total);
}

// Storage services answer an upload with 307 now and then (another region, a moved bucket); the
// file is sent again, whole, to the new address, as the first attempt already read part or all of it.
TEST_F(APIHTTPTransportTest, UploadRedirectedWith307SendsTheWholeFileAgain) {
    const auto file = folder_.path() / "take.wav";
    const std::string bytes(64 * 1024 + 3, 'b');
    std::ofstream(file, std::ios::binary) << bytes;
    backend().injectFault("PUT", "/storage/x/first",
                          BackendFault::answer(307, "", "text/plain", {{"Location", backend().origin() + "/storage/x/second"}}));
    URLRequest request(backend().origin() + "/storage/x/first");
    request.setHTTPMethod("PUT");
    const auto answer = HTTPTransport::upload(request, file, noStop());
    // The storage refuses the unknown key "x": what matters is that the answer came from there.
    EXPECT_EQ(answer.response.statusCode, 403);
    const auto requests = backend().requests();
    // Fatal, since both entries are indexed below.
    ASSERT_EQ(requests.size(), 2u);
    expectRequest(requests[0], {.method = "PUT", .path = "/storage/x/first"});
    // Comparing the whole body shows that the file was read from its start again; going on from
    // where the first attempt stopped would send a short or empty one.
    expectRequest(requests[1], {.method = "PUT", .path = "/storage/x/second", .body = bytes});
}

TEST_F(APIHTTPTransportTest, UploadOfAMissingFileFailsClearly) {
    const auto missing = folder_.path() / "gone.wav";
    try {
        // The missing file has to be reported as such, with cannotOpenFile, and not as a network
        // error or an answer from the server.
        HTTPTransport::upload(URLRequest(backend().origin() + "/storage/x/y"), missing, noStop());
        FAIL() << "uploaded";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.code(), TransportError::Code::cannotOpenFile);
        EXPECT_EQ(error.localizedDescription(), "The file couldn't be opened.");
    }
}

TEST_F(APIHTTPTransportTest, AddressesThatAreNotHttpsAreRefused) {
    const auto plain = "http://127.0.0.1:" + std::to_string(backend().port()) + "/files/plugins/glitch-title.zip";
    // `download` and `upload` report a refused address as an APIError with an empty text, `data`
    // as a TransportError with unsupportedURL.
    EXPECT_LOCALIZED_ERROR(HTTPTransport::download(URLRequest(plain), folder_.path() / "a.zip", noStop()), APIError, "");
    EXPECT_LOCALIZED_ERROR(HTTPTransport::upload(URLRequest(plain), __FILE__, noStop()), APIError, "");
    try {
        HTTPTransport::data(URLRequest(plain), noStop());
        FAIL() << "fetched over http";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.code(), TransportError::Code::unsupportedURL);
    }
    // The refusal comes before anything is sent: the backend saw none of the three requests.
    EXPECT_TRUE(backend().requests().empty());
}

TEST_F(APIHTTPTransportTest, RedirectToPlainHttpIsNotFollowed) {
    // The address passed in is https and allowed; only the Location leads to http. The scheme
    // therefore has to be checked for redirect targets too.
    backend().injectFault("GET", "/files/plugins/glitch-title.zip",
                          BackendFault::answer(302, "", "text/plain",
                                               {{"Location", "http://127.0.0.1:" + std::to_string(backend().port()) + "/x"}}));
    try {
        HTTPTransport::download(URLRequest(backend().origin() + "/files/plugins/glitch-title.zip"),
                                folder_.path() / "a.zip", noStop());
        FAIL() << "followed";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.code(), TransportError::Code::unsupportedURL);
    }
}

TEST_F(APIHTTPTransportTest, PeerIsVerifiedAgainstTheTrustedAuthorities) {
    // Without the test authority the loopback certificate chains to nothing the system trusts.
    setTrustedCertificateAuthorityFile(std::nullopt);
    try {
        HTTPTransport::data(URLRequest(backend().origin() + "/api/v1/settings_links"), noStop());
        FAIL() << "connected to an untrusted peer";
    } catch (const TransportError& error) {
        EXPECT_EQ(error.code(), TransportError::Code::secureConnectionFailed);
    }
    // The same address works once the test authority is back, so the failure above came from trust
    // alone. The change applies to the next request, even after a failed one.
    setTrustedCertificateAuthorityFile(backend().certificateAuthorityFile());
    EXPECT_EQ(HTTPTransport::data(URLRequest(backend().origin() + "/api/v1/settings_links"), noStop()).response.statusCode,
              200);
}

TEST_F(APIHTTPTransportTest, AMalformedHostFailsTheRequestNotTheProcess) {
    // The space in the host and the letters in place of a port leave no usable address. The client
    // builds its address from this setting, so the failure has to arrive as an exception the
    // caller can catch.
    setAPI("bad host:notaport");
    EXPECT_THROW(PluginsAPIClient::loadPlugins("", "", "", "", 1, 20, noStop()), TransportError);
}

// The delivery address of an image as the media resource builds it: the delivery base followed by
// base64 of the request.
std::string deliveryAddress(const std::string& request) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    for (std::size_t i = 0; i < request.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, request.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // Bytes missing from the last group count as zero. The cast keeps bytes above 127 from
            // being sign-extended over the rest of the group.
            group = (group << 8) | (j < n ? static_cast<unsigned char>(request[i + j]) : 0u);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // n bytes need n + 1 characters and the rest is padding. For "Ma" the group is
            // 0x4D6100, its 6-bit parts are 19, 22, 4 and 0, and with n = 2 the last one becomes
            // '=', giving "TWE=".
            encoded.push_back(j <= n ? alphabet[(group >> (18 - 6 * j)) & 63] : '=');
        }
    }
    return kCDNBaseURLPath() + encoded;
}

std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& png) {
    std::ifstream in(png, std::ios::binary);
    // A PNG starts with 8 bytes of signature and the 4-byte length and type of its header chunk,
    // so the width is at 16 and the height at 20. A missing file leaves zeros here, and the size
    // comes out as 0 by 0.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG numbers are big-endian: 00 00 00 C9 is 201. The bytes are widened to unsigned before the
    // shift, as shifting an int by 24 could overflow into its sign.
    const auto word = [&](int at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | header[at + 3];
    };
    return {word(16), word(20)};
}

TEST_F(APIHTTPTransportTest, DeliveryRouteServesKnownImagesAtTheAskedSize) {
    const auto bucket = backend().bucketName();
    const auto scaled = folder_.path() / "scaled.png";
    // The edits ask for 201 by 100 and the file must have exactly that size; the next request has
    // no edits and gets 640 by 360.
    HTTPTransport::download(
        URLRequest(deliveryAddress(R"({"bucket": ")" + bucket + R"(","key": "plugins/1/cover.png","edits": )"
                                   R"({"resize": {"width": 201,"height": 100,"fit": "cover"}}})")),
        scaled, noStop());
    EXPECT_EQ(pngSize(scaled), (std::pair<std::uint32_t, std::uint32_t>{201, 100}));

    const auto original = folder_.path() / "original.png";
    HTTPTransport::download(URLRequest(deliveryAddress(R"({"bucket": ")" + bucket + R"(","key": "previews/111.png"})")),
                            original, noStop());
    EXPECT_EQ(pngSize(original), (std::pair<std::uint32_t, std::uint32_t>{640, 360}));

    // An unknown key has to end in an error, not in a substitute picture.
    EXPECT_THROW(HTTPTransport::download(URLRequest(deliveryAddress(R"({"bucket": ")" + bucket +
                                                                    R"(","key": "plugins/99/none.png"})")),
                                         original, noStop()),
                 APIError);
}

TEST_F(APIHTTPTransportTest, AnswerHeadersAreFoundWhateverTheirCase) {
    backend().injectFault("GET", "/api/v1/settings_links",
                          BackendFault::answer(200, "{}", "application/json", {{"x-request-id", "abc"}}));
    const auto answer = HTTPTransport::data(URLRequest(backend().origin() + "/api/v1/settings_links"), noStop());
    // The lookup ignores case: the header was sent in lower case and is asked for in mixed case.
    EXPECT_EQ(answer.response.value("X-Request-ID"), "abc");
    EXPECT_EQ(answer.response.value("content-TYPE"), "application/json");
}

}  // namespace
