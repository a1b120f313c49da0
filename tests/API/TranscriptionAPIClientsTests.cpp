/*
 * Follows the way from a local media file to a cue file. AttachmentsAPIClient announces the file's
 * name, puts the bytes to the storage address it gets back and returns the public address;
 * AssemblyAPIClient creates a job for that address and reads its state; HTTPTransport downloads
 * the result. Each step needs the output of the one before, so the tests that need an existing job
 * upload a file first. A job reports processing on the first read and its end state on the second,
 * so the number of loadSubtitlesJobs calls matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "API/errors/APIError.h"
#include "API/clients/AssemblyAPIClient.h"
#include "API/clients/AttachmentsAPIClient.h"
#include "API/transport/HTTPTransport.h"
#include "API/errors/SomeError.h"
#include "BaseKit/DecodingError.h"
#include "tests/API/BackendTestCase.h"
#include "tests/API/ExpectRequest.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace api;
using testsupport::BackendFault;
using testsupport::expectRequest;

// GoogleTest builds a new fixture for each test, so each test has its own folder_, and the written
// files stay until that test ends.
class APITranscriptionClientsTest : public BackendTestCase {
protected:
    std::filesystem::path writeMedia(const std::string& name, const std::string& bytes) {
        const auto path = folder_.path() / name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are
        // written out before the path is returned. Binary mode keeps them free of newline
        // translation.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    testsupport::TemporaryDirectory folder_;
};

// Having no file is not an error: the result is nullopt, and even the announcing request is left
// out.
TEST_F(APITranscriptionClientsTest, NoFileSendsNothing) {
    EXPECT_EQ(AttachmentsAPIClient::uploadFile(std::nullopt, backend().tokenFor(ann), noStop()), std::nullopt);
    EXPECT_TRUE(backend().requests().empty());
}

// The upload takes two requests, a POST to the backend and a PUT to storage. Only the file's name
// is announced, without its folder and in lower case, so "Interview Take 2.MOV" becomes "interview
// take 2.mov".
TEST_F(APITranscriptionClientsTest, UploadAnnouncesTheLowerCasedNameAndPutsTheBytesWithoutFields) {
    const std::string bytes = "RIFF....WAVEfmt fake audio";
    const auto token = backend().tokenFor(ann);
    const auto publicUrl = AttachmentsAPIClient::uploadFile(writeMedia("Interview Take 2.MOV", bytes), token, noStop());

    ASSERT_TRUE(publicUrl);
    EXPECT_EQ(backend().storedUpload(*publicUrl), bytes);

    const auto requests = backend().requests();
    // Fatal, because both elements are read next.
    ASSERT_EQ(requests.size(), 2u);
    expectRequest(requests[0], {.method = "POST",
                                .path = "/api/v1/temp_attachments",
                                .headers = {{"Authorization", token}},
                                .json = nlohmann::json({{"filename", "interview take 2.mov"}})});
    // The storage address carries its own signature in the query, so the user's token and the
    // backend's fixed fields stay out of this request. Accept and Expect are listed too, because
    // HTTP libraries may add them unasked.
    expectRequest(requests[1],
                  {.method = "PUT",
                   .absentHeaders = {"Authorization", "Content-Type", "cache-control", "current_datetime", "Accept",
                                     "Expect"},
                   .body = bytes});
}

TEST_F(APITranscriptionClientsTest, JobGoesThroughItsStatesToACueFile) {
    const auto token = backend().tokenFor(ann);
    const auto audio = AttachmentsAPIClient::uploadFile(writeMedia("talk.m4a", "audio"), token, noStop());
    ASSERT_TRUE(audio);

    const auto created = AssemblyAPIClient::uploadSubtitlesJobs(token, *audio, "en", "nano", false, noStop());
    expectRequest(backend().lastRequest(), {.method = "POST",
                                            .path = "/api/v1/subtitles_jobs",
                                            .headers = {{"Authorization", token}},
                                            .json = nlohmann::json({{"audio_url", *audio},
                                                                    {"language_code", "en"},
                                                                    {"assembly_type", "nano"},
                                                                    {"transcribe_by_word", false}})});
    // Looks at the raw body to fix the type on the wire, since a text "false" or a 0 would mean
    // something else to the backend.
    EXPECT_TRUE(nlohmann::json::parse(backend().lastRequest()->body)["transcribe_by_word"].is_boolean());
    // An unknown status leaves the optional empty and the job is still returned, unlike an unknown
    // assembly_type, which fails the whole decoding in a later test.
    EXPECT_FALSE(created.status);  // "queued" is none of the three
    EXPECT_EQ(created.assemblyType, SubtitlesJobRemote::AssemblyType::nano);
    EXPECT_EQ(created.audioURL, *audio);

    const auto processing = AssemblyAPIClient::loadSubtitlesJobs(token, created.id, noStop());
    EXPECT_EQ(processing.status, SubtitlesJobRemote::Status::processing);
    EXPECT_FALSE(processing.subtitlesFile);
    expectRequest(backend().lastRequest(), {.method = "GET",
                                            .path = "/api/v1/subtitles_jobs/" + std::to_string(created.id),
                                            .headers = {{"Authorization", token}},
                                            .body = ""});

    const auto done = AssemblyAPIClient::loadSubtitlesJobs(token, created.id, noStop());
    EXPECT_EQ(done.status, SubtitlesJobRemote::Status::completed);
    ASSERT_TRUE(done.subtitlesFile);

    const auto srt = folder_.path() / "cues.srt";
    // The signed address goes into a plain URLRequest, which has no header fields, so the file is
    // fetched without the user's token.
    HTTPTransport::download(URLRequest(done.subtitlesFile->signedUrl), srt, noStop());
    std::ifstream in(srt);
    std::string firstLines;
    std::getline(in, firstLines);
    // SubRip files begin with the number of the first cue, so "1" shows that cues were stored and
    // not an error page.
    EXPECT_EQ(firstLines, "1");
}

// The failure is a state of the job and not a failed call: loadSubtitlesJobs returns normally,
// with status error and the reason in errorMessage.
TEST_F(APITranscriptionClientsTest, JobInErrorCarriesItsMessage) {
    const auto token = backend().tokenFor(ann);
    const auto audio = AttachmentsAPIClient::uploadFile(writeMedia("will-fail.wav", "x"), token, noStop());
    const auto created = AssemblyAPIClient::uploadSubtitlesJobs(token, *audio, "de", "best", true, noStop());
    // This read only moves the job past processing; the end state comes with the next one.
    AssemblyAPIClient::loadSubtitlesJobs(token, created.id, noStop());
    const auto failed = AssemblyAPIClient::loadSubtitlesJobs(token, created.id, noStop());
    EXPECT_EQ(failed.status, SubtitlesJobRemote::Status::error);
    EXPECT_EQ(failed.errorMessage, "The audio could not be transcribed.");
    EXPECT_FALSE(failed.subtitlesFile);
}

// An unknown token gives 401, but bo's valid token gives 404, so to another user ann's job looks
// as if it did not exist.
TEST_F(APITranscriptionClientsTest, JobCallsNeedTheUsersToken) {
    const auto token = backend().tokenFor(ann);
    const auto audio = AttachmentsAPIClient::uploadFile(writeMedia("a.wav", "x"), token, noStop());
    const auto created = AssemblyAPIClient::uploadSubtitlesJobs(token, *audio, "en", "best", false, noStop());
    for (const auto& other : {std::string("tok_nobody"), backend().tokenFor(bo)}) {
        try {
            AssemblyAPIClient::loadSubtitlesJobs(other, created.id, noStop());
            FAIL() << "read another user's job";
        } catch (const APIError& error) {
            EXPECT_EQ(error.statusCode(), other == "tok_nobody" ? 401 : 404);
        }
    }
}

TEST_F(APITranscriptionClientsTest, StorageRefusalWithAnXMLBodyIsAStatusErrorWithSomeError) {
    const auto token = backend().tokenFor(ann);
    // The announcement succeeds with an address whose signature the storage does not accept, so
    // the 403 comes from the PUT. Its XML body is no JSON object, which is why the inner error is
    // SomeError.
    backend().injectFault("POST", "/api/v1/temp_attachments",
                          BackendFault::answer(201, nlohmann::json({{"attachment",
                                                                     {{"public_url", backend().origin() + "/storage/x/a"},
                                                                      {"presigned_url", backend().origin() + "/storage/x/a?X-Signature=forged"}}}})
                                                        .dump()));
    try {
        AttachmentsAPIClient::uploadFile(writeMedia("a.wav", "x"), token, noStop());
        FAIL() << "uploaded";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 403);
        EXPECT_TRUE(dynamic_cast<const SomeError*>(error.error().get()));
    }
}

// The address is checked between the two requests, so the file's bytes do not go out to a plain
// http or file address.
TEST_F(APITranscriptionClientsTest, StorageAddressThatIsEmptyOrNotHttpsIsRefusedBeforeSending) {
    const auto token = backend().tokenFor(ann);
    for (const std::string& presigned : {std::string(), std::string("http://127.0.0.1:1/upload"), std::string("file:///tmp/x")}) {
        // Cleared for each address, or the count at the end of the round would add up over the
        // rounds.
        backend().clearRequests();
        backend().injectFault("POST", "/api/v1/temp_attachments",
                              BackendFault::answer(201, nlohmann::json({{"attachment", {{"public_url", "https://x/a"},
                                                                                        {"presigned_url", presigned}}}})
                                                            .dump()));
        try {
            AttachmentsAPIClient::uploadFile(writeMedia("a.wav", "x"), token, noStop());
            FAIL() << "uploaded to '" << presigned << "'";
        } catch (const APIError& error) {
            EXPECT_EQ(error.kind(), APIError::Kind::invalidURL);
        }
        // The one request is the announcing POST; a second would mean that the PUT had been tried.
        EXPECT_EQ(backend().requests().size(), 1u);
    }
}

// The answer has no presigned_url, so decoding fails as a whole: the public address is not
// returned by itself, and no PUT follows.
TEST_F(APITranscriptionClientsTest, AttachmentAnswerWithoutBothAddressesFails) {
    backend().injectFault("POST", "/api/v1/temp_attachments",
                          BackendFault::answer(201, R"({"attachment":{"public_url":"https://x/a"}})"));
    EXPECT_THROW(AttachmentsAPIClient::uploadFile(writeMedia("a.wav", "x"), backend().tokenFor(ann), noStop()),
                 basekit::DecodingError);
    EXPECT_EQ(backend().requests().size(), 1u);
}

// The value "turbo" is not a known assembly type, and this member may not be left empty as status
// may, so the call throws. The line break inside the raw text is ordinary JSON whitespace.
TEST_F(APITranscriptionClientsTest, JobAnswersWithABrokenRequiredMemberFail) {
    const auto token = backend().tokenFor(ann);
    backend().injectFault("GET", "/api/v1/subtitles_jobs/77",
                          BackendFault::answer(200, R"({"subtitles_job":{"id":77,"language_code":"en",
                              "assembly_type":"turbo","transcribe_by_word":false,"retry_count":0}})"));
    EXPECT_THROW(AssemblyAPIClient::loadSubtitlesJobs(token, 77, noStop()), basekit::DecodingError);
}

// The backend takes only the address of a file uploaded to it. The 422 body reaches the caller as
// "key - text", which names the rejected parameter.
TEST_F(APITranscriptionClientsTest, JobForAnAddressThatWasNeverUploadedIsRefused) {
    try {
        AssemblyAPIClient::uploadSubtitlesJobs(backend().tokenFor(ann), "https://elsewhere.example/a.mp3", "en", "best",
                                               false, noStop());
        FAIL() << "created";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 422);
        EXPECT_EQ(error.localizedDescription(), "audio_url - is not an uploaded file");
    }
}

}  // namespace
