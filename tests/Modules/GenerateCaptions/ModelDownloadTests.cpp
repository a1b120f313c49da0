/*
 * Downloads speech models from a local test backend and checks what ends up in the model store,
 * which progress is reported and which error comes out. The backend is shared by the suite, while
 * each test gets its own temporary root, hub address and empty request log. Most tests call
 * fetchModelInProgress(), which picks the destination in the store and turns transfer failures
 * into user-facing errors; the cap test calls downloadModel() below it to pass a small limit and
 * see the transport's own error. Faults injected into the backend produce the refusals, cuts and
 * stalls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "API/errors/TransportError.h"
#include "API/transport/APIConfiguration.h"
#include "BaseKit/CustomError.h"
#include "Modules/GenerateCaptions/ModelDownload.h"
#include "Modules/GenerateCaptions/ModelDownloadError.h"
#include "Modules/GenerateCaptions/WhisperModelsManager.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "whisper/TinyWhisperModel.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/TestBackend.h"

namespace {

using platform::BundleInfo;
using platform::InfoValue;
using platform::PlatformPaths;
using tessaloom::DownloadProgress;
using tessaloom::ModelDownloadError;
using tessaloom::WhisperModelsManager;
using tessaloom::WhisperModelType;
using testsupport::BackendFault;

constexpr std::size_t kib = 1024;

// Points process-wide settings at the test's own folder and server. SetUp() must run before any
// store path is asked for, since paths are worked out from the redirected root at each call.
class ModelDownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        PlatformPaths::redirectForTesting(root_.path());
        // The hub is reached over TLS, so the client has to accept the backend's own certificate
        // authority.
        api::setTrustedCertificateAuthorityFile(backend_->certificateAuthorityFile());
        useHubBase(backend_->modelHubBase());
        // The backend outlives single tests; without clearing, checks on the first request or on
        // an empty log would see those of an earlier test.
        backend_->clearRequests();
    }
    void TearDown() override {
        // Both settings are global and would leak into later tests. The redirection is undone
        // while root_ still exists, as members are destroyed after TearDown().
        BundleInfo::resetMain();
        PlatformPaths::resetRedirection();
    }

    // Replaces the whole main bundle, so the identifier has to be given again along with the hub
    // base: without it the store folder cannot be resolved.
    static void useHubBase(const std::string& base) {
        BundleInfo::setMain(BundleInfo({{"CFBundleIdentifier", InfoValue(std::string("com.example.Models"))},
                                        {tessaloom::whisperModelHubBaseKey, InfoValue(base)}}));
    }

    // The stage reports of one fetch, in order; all of them must be the model-download stage.
    struct Reports {
        // Reports may arrive on another thread, as in the cancel test where the fetch runs in its
        // own.
        std::mutex mutex;
        std::vector<DownloadProgress> progress;

        // The returned function keeps a pointer to this object, which must therefore outlive the
        // fetch. A failed ASSERT_NE leaves only that function, so the wrong stage is not recorded
        // and the download goes on.
        tessaloom::GeneratingProgressDispatch dispatch(WhisperModelType type) {
            return [this, type](tessaloom::Actions::UpdateGeneratingProgress action) {
                const auto* stage = action.stage.as<tessaloom::GeneratingStage::DownloadingModel>();
                ASSERT_NE(stage, nullptr) << action.description();
                EXPECT_EQ(stage->type, type);
                std::lock_guard lock(mutex);
                progress.push_back(stage->progress);
            };
        }
        std::vector<DownloadProgress> taken() {
            std::lock_guard lock(mutex);
            return progress;
        }
    };

    // Only computes the path. Creating the folder is left to the code under test, so storedFiles()
    // has to cope with a missing one and returns an empty list.
    std::filesystem::path store() const { return PlatformPaths::applicationSupport() / "whisper_models"; }
    std::vector<std::string> storedFiles() const {
        std::vector<std::string> names;
        if (std::filesystem::exists(store())) {
            for (const auto& entry : std::filesystem::directory_iterator(store())) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    static std::unique_ptr<testsupport::TestBackend> backend_;
    testsupport::TemporaryDirectory root_;
};

std::unique_ptr<testsupport::TestBackend> ModelDownloadTest::backend_;

TEST_F(ModelDownloadTest, SmallModelStreamsIntoTheStoreWithRisingSteps) {
    Reports reports;
    const auto model = tessaloom::fetchModelInProgress(WhisperModelType::small, reports.dispatch(WhisperModelType::small), {});

    // The hub serves a small generated model that loads.
    const auto served = whisper::testing::tinyWhisperModel(whisper::testing::TinyModelWeights::f16).size();
    // Sizes are reported in units of 1024 * 1024 = 1048576 bytes.
    const double servedMb = static_cast<double>(served) / 1048576.0;
    EXPECT_EQ(model, store() / "ggml-small.bin");
    EXPECT_EQ(std::filesystem::file_size(model), served);
    EXPECT_EQ(storedFiles(), std::vector<std::string>{"ggml-small.bin"}) << "no temporary file is left";
    EXPECT_TRUE(WhisperModelsManager::isModelDownloaded(WhisperModelType::small));
    EXPECT_NO_THROW(WhisperModelsManager::validateModelFiles(model));

    const auto progress = reports.taken();
    ASSERT_GE(progress.size(), 3U);
    // At most one start report, fifty steps of 0.02 and one end report, which makes 52 however
    // many chunks arrive.
    EXPECT_LE(progress.size(), 52U);
    EXPECT_EQ(progress.front(), (DownloadProgress{0.0, 0.0, servedMb}));
    // Each report between the first and the last must be a multiple of 0.02, for example 0.34 * 50
    // = 17, and greater than the one before. The last is left out because the step ahead of it may
    // already be 1.0.
    for (std::size_t i = 1; i + 1 < progress.size(); ++i) {
        EXPECT_GT(progress[i].progress, progress[i - 1].progress) << "report " << i;
        EXPECT_DOUBLE_EQ(progress[i].progress * 50, std::round(progress[i].progress * 50)) << "report " << i;
        EXPECT_EQ(progress[i].fileSizeMb, servedMb);
    }
    // The end is compared exactly, so the downloaded size must equal the total and not merely come
    // close.
    EXPECT_EQ(progress.back(), (DownloadProgress{1.0, servedMb, servedMb}));
}

TEST_F(ModelDownloadTest, LargeAsksTheHubForV1AndKeepsItsOwnName) {
    Reports reports;
    const auto model = tessaloom::fetchModelInProgress(WhisperModelType::large, reports.dispatch(WhisperModelType::large), {});

    // The stored name follows the model type, not the address: the hub is asked for
    // ggml-large-v1.bin, but the file is kept as ggml-large.bin, the name later lookups use.
    EXPECT_EQ(model.filename(), "ggml-large.bin");
    EXPECT_EQ(std::filesystem::file_size(model), whisper::testing::tinyWhisperModel().size());
    EXPECT_TRUE(backend_->lastRequest("GET", "/files/models/ggml-large-v1.bin").has_value());
    // The first request goes to the hub address; the file path checked above is requested in the
    // same fetch.
    const auto hubRequest = backend_->requests().front();
    EXPECT_TRUE(hubRequest.path.ends_with("/whisper.cpp/resolve/main/ggml-large-v1.bin")) << hubRequest.path;
}

TEST_F(ModelDownloadTest, FailuresLeaveNeitherModelNorTemporaryFile) {
    const std::string path = "/files/models/ggml-small.bin";
    // The cut-short case announces this 1 MiB body but sends only 300 KiB, so the partial file has
    // to be noticed and removed.
    const std::string body(1024 * kib, 'm');
    struct Case {
        const char* name;
        std::optional<BackendFault> fault;
        std::optional<std::string> hubBase;  // instead of the backend's
        const char* text;
    };
    // The first two cases fail during the transfer and share one message. The other two fail on
    // the hub address, even though the plain http one names the running backend's port.
    const Case cases[] = {
        {"not found", BackendFault::answer(404, "Entry not found", "text/plain"), std::nullopt,
         "Failed to download the model."},
        {"cut short", BackendFault::truncated(body, 300 * kib), std::nullopt, "Failed to download the model."},
        {"plain http hub", std::nullopt, "http://127.0.0.1:" + std::to_string(backend_->port()),
         "Invalid URL for model download."},
        {"no hub base", std::nullopt, "", "Invalid URL for model download."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend_->clearRequests();
        // A case sets either a fault or a hub base; the one left unset keeps the normal behaviour.
        if (c.fault) backend_->injectFault("GET", path, *c.fault);
        if (c.hubBase) useHubBase(*c.hubBase);
        Reports reports;
        EXPECT_LOCALIZED_ERROR(
            tessaloom::fetchModelInProgress(WhisperModelType::small, reports.dispatch(WhisperModelType::small), {}),
            ModelDownloadError, c.text);
        EXPECT_TRUE(storedFiles().empty());
        EXPECT_FALSE(WhisperModelsManager::isModelDownloaded(WhisperModelType::small));
        for (const auto& report : reports.taken()) {
            EXPECT_LT(report.progress, 1.0) << "a failed download never reports its end";
        }
        if (c.hubBase) {
            EXPECT_TRUE(backend_->requests().empty()) << "refused before any transfer";
        }
        // SetUp() runs once per test, not per case, so the base is put back here for the next
        // case.
        useHubBase(backend_->modelHubBase());
    }
}

// The model download passes its cap to the transport: a hub answer past it is refused, announced
// or not, and leaves nothing behind.
TEST_F(ModelDownloadTest, AnswersPastTheCapAreRefusedAndLeaveNothing) {
    // The limit is 512 * 1024 = 524288 bytes and is inclusive: a body of that size is accepted,
    // 524289 announced bytes are refused. The unannounced body is three times the cap, so the
    // excess can only be noticed while data arrives.
    constexpr std::int64_t cap = 512 * kib;
    struct Case {
        const char* name;
        BackendFault fault;
        bool accepted;
    };
    const Case cases[] = {
        {"announced past the cap", BackendFault::answer(200, std::string(cap + 1, 'a'), "application/octet-stream"), false},
        {"unannounced, grows past the cap", BackendFault::unannounced(std::string(3 * cap, 'u')), false},
        {"exactly the cap", BackendFault::answer(200, std::string(cap, 'e'), "application/octet-stream"), true},
    };
    // Chosen by the test, as downloadModel() writes straight to the path it is given and does not
    // pick a place in the store.
    const auto destination = root_.path() / "ggml-small.bin.part";
    for (const auto& [name, fault, accepted] : cases) {
        SCOPED_TRACE(name);
        backend_->injectFault("GET", "/files/models/ggml-small.bin", fault);
        Reports reports;
        try {
            const auto size = tessaloom::downloadModel(tessaloom::modelHubAddress(WhisperModelType::small),
                                                       WhisperModelType::small, destination,
                                                       reports.dispatch(WhisperModelType::small), {}, cap);
            // Either way out of the call is checked: returning is wrong for a refused row and
            // throwing is wrong for an accepted one. An exception of another type is not caught
            // here and fails the test.
            EXPECT_TRUE(accepted);
            EXPECT_EQ(size, cap);
            // An accepted download leaves its file at the destination. Removing it keeps the check
            // for a missing file meaningful for any row that follows.
            std::filesystem::remove(destination);
        } catch (const api::TransportError& error) {
            EXPECT_FALSE(accepted);
            EXPECT_EQ(error.code(), api::TransportError::Code::dataLengthExceedsMaximum);
            EXPECT_EQ(error.localizedDescription(), "The file to download is larger than allowed.");
            EXPECT_FALSE(std::filesystem::exists(destination));
        }
    }
}

TEST_F(ModelDownloadTest, UnannouncedLengthReportsStartThenEnd) {
    const std::string body(700 * kib, 'u');
    backend_->injectFault("GET", "/files/models/ggml-small.bin", BackendFault::unannounced(body));
    Reports reports;
    const auto model = tessaloom::fetchModelInProgress(WhisperModelType::small, reports.dispatch(WhisperModelType::small), {});

    EXPECT_EQ(std::filesystem::file_size(model), body.size());
    const auto size = static_cast<double>(body.size()) / 1048576.0;
    // With no announced length there is no total to measure steps against, so the start has 0.0 as
    // its size and nothing follows until the end. There the received size serves as both values:
    // 700 / 1024 = 0.68359375.
    EXPECT_EQ(reports.taken(),
              (std::vector<DownloadProgress>{{0.0, 0.0, 0.0}, {1.0, size, size}}));
}

TEST_F(ModelDownloadTest, CancelledStallLeavesNothingAndReportsNoEnd) {
    const std::string body(1024 * kib, 's');
    backend_->injectFault("GET", "/files/models/ggml-small.bin", BackendFault::stall(body, 200 * kib));
    Reports reports;
    std::stop_source stop;
    std::exception_ptr failure;
    // The fetch blocks its thread, so it runs beside the test. Its exception is carried out by
    // pointer, because one that escaped a thread function would end the process.
    std::thread task([&] {
        try {
            tessaloom::fetchModelInProgress(WhisperModelType::small, reports.dispatch(WhisperModelType::small),
                                            stop.get_token());
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Waiting for the stall makes sure the transfer is under way when the stop comes, and not
    // still connecting.
    ASSERT_TRUE(backend_->waitForStall());
    stop.request_stop();
    task.join();
    // Released only after the join, which proves that the stop request ended the fetch and not the
    // server resuming.
    backend_->releaseStalls();

    EXPECT_TRUE(unaflow::isCancellation(failure));
    EXPECT_TRUE(storedFiles().empty());
    for (const auto& report : reports.taken()) {
        EXPECT_LT(report.progress, 1.0);
        // The server sent 200 KiB before stalling, so no report may claim more than 200 / 1024 =
        // 0.1953125.
        EXPECT_LE(report.downloadedMb, 200.0 / 1024.0);
    }
}

TEST_F(ModelDownloadTest, StoreFolderAndPresence) {
    EXPECT_FALSE(std::filesystem::exists(store()));
    // Asking for a model is enough to create the store folder, although the answer is no.
    EXPECT_FALSE(WhisperModelsManager::isModelDownloaded(WhisperModelType::base));
    EXPECT_TRUE(std::filesystem::is_directory(store())) << "made when missing";

    // The ggml file alone is a downloaded model: no encoder folder is looked for.
    std::ofstream(store() / "ggml-base.bin") << "model";
    // Presence looks at the file name, not the content: the five bytes written above already count
    // as a downloaded model.
    EXPECT_TRUE(WhisperModelsManager::isModelDownloaded(WhisperModelType::base));
    EXPECT_FALSE(WhisperModelsManager::isModelDownloaded(WhisperModelType::tiny));
    // A leftover partial file is not a model.
    std::ofstream(store() / "ggml-tiny.bin.part") << "half";
    EXPECT_FALSE(WhisperModelsManager::isModelDownloaded(WhisperModelType::tiny));

    // The message must contain the full path that was passed in, so the expected text is built
    // from the same value.
    const auto missing = store() / "ggml-medium.bin";
    EXPECT_LOCALIZED_ERROR(WhisperModelsManager::validateModelFiles(missing), basekit::CustomError,
                           "Main model file not found at " + missing.string());
}

TEST_F(ModelDownloadTest, NoBundleIdentifierMeansNoAccess) {
    // The hub base stays valid, so the missing identifier is the only thing that can fail.
    BundleInfo::setMain(BundleInfo({{tessaloom::whisperModelHubBaseKey, InfoValue(backend_->modelHubBase())}}));
    EXPECT_LOCALIZED_ERROR(WhisperModelsManager::modelsDirectory(), basekit::CustomError,
                           "There isn't access to Application Support Directory");
    Reports reports;
    EXPECT_LOCALIZED_ERROR(
        tessaloom::fetchModelInProgress(WhisperModelType::tiny, reports.dispatch(WhisperModelType::tiny), {}),
        basekit::CustomError, "There isn't access to Application Support Directory");
    // The store folder is resolved before any transfer starts, so a model that could not be kept
    // is not requested.
    EXPECT_TRUE(backend_->requests().empty());
}

}  // namespace
