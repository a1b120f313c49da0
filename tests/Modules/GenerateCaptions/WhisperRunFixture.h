#pragma once

// What the on-device transcription tests share: a support folder of their own, the model hub of the
// test backend, the scripted recogniser with a main executor the test drains, and a recorder of
// what a run dispatches, written as one line per stage.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "API/transport/APIConfiguration.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/Captions/GeneratingStage.h"
#include "Modules/GenerateCaptions/ModelDownload.h"
#include "Modules/GenerateCaptions/WhisperModelsManager.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/flows/Flows.h"
#include "UnaflowCore/runtime/DispatchQueue.h"
#include "UnaflowCore/runtime/GlobalQueue.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/TaskPool.h"
#include "UnaflowCore/store/ActionGroup.h"
#include "UnaflowCore/store/AnyAction.h"
#include "WhisperBridge/FakeWhisperApi.h"
#include "tests/Modules/Captions/Core/pcm/TestMedia.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/backend/TestBackend.h"

namespace whispertest {

namespace fs = std::filesystem;
using tessaloom::GeneratingStage;

// One line per dispatched action: "processingAudio", "generatingCaptions 0.50", "finished",
// "downloadingModel", "alert: <text>", "none".
class Recorder {
public:
    void record(const unaflow::AnyAction& action) {
        std::lock_guard lock(mutex_);
        append(action);
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<unaflow::AnyAction> actions() const {
        std::lock_guard lock(mutex_);
        return actions_;
    }
    // The CaptionsInfo of the finished stage, when there was one.
    std::optional<tessaloom::CaptionsInfo> finished() const {
        std::lock_guard lock(mutex_);
        for (const auto& action : actions_) {
            if (const auto* update = action.as<tessaloom::Actions::UpdateGeneratingProgress>()) {
                if (const auto* done = update->stage.as<GeneratingStage::Finished>()) return done->captions;
            }
        }
        return std::nullopt;
    }

private:
    void append(const unaflow::AnyAction& action) {
        if (const auto* group = action.as<unaflow::ActionGroup>()) {
            for (const auto& member : group->members()) append(member.action);
            return;
        }
        actions_.push_back(action);
        if (const auto* error = action.as<unaflow::Actions::Error>()) {
            lines_.push_back("alert: " + error->error.value_or("") +
                             (error->id == unaflow::AnyHashable(Flows::Id{"GenerateCaptionsFlow"}) ? "" : " (wrong id)"));
            return;
        }
        const auto* update = action.as<tessaloom::Actions::UpdateGeneratingProgress>();
        if (!update) {
            lines_.push_back("other: " + action.typeName());
            return;
        }
        static const char* const names[] = {"downloadingModel", "downloadingEncoder", "preparingModel",
                                            "generatingCaptions", "finished", "none", "processingAudio",
                                            "generatingAssembly"};
        std::string line = names[update->stage.tag()];
        if (const auto* generating = update->stage.as<GeneratingStage::GeneratingCaptions>()) {
            char progress[16];
            std::snprintf(progress, sizeof progress, " %.2f", generating->progress);
            line += progress;
        }
        if (!lines_.empty() && lines_.back() == line && line == "downloadingModel") return;  // one line per stage
        lines_.push_back(line);
    }

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<unaflow::AnyAction> actions_;
};

class WhisperRunFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        platform::PlatformPaths::redirectForTesting(root_.path());
        api::setTrustedCertificateAuthorityFile(backend_->certificateAuthorityFile());
        platform::BundleInfo::setMain(platform::BundleInfo(
            {{"CFBundleIdentifier", platform::InfoValue(std::string("com.example.Whisper"))},
             {tessaloom::whisperModelHubBaseKey, platform::InfoValue(backend_->modelHubBase())}}));
        backend_->clearRequests();
    }
    // The backend's stalls are released only by the test that stalls (once released, it lets every
    // later stall of its life through at once).
    void TearDown() override {
        pool->waitForAll();
        main->drain();
        platform::BundleInfo::resetMain();
        platform::PlatformPaths::resetRedirection();
    }

    // A model file in the store, so that no download is needed.
    fs::path installModel(tessaloom::WhisperModelType type = tessaloom::WhisperModelType::base) {
        const fs::path model = tessaloom::WhisperModelsManager::modelURL(type);
        std::ofstream(model, std::ios::binary) << "ggml";
        return model;
    }

    // A few seconds of something like speech, stereo at 44.1 kHz, as a user's file would be.
    static fs::path shortMedia() { return testmedia::ffmpeg("whisper-speech.wav", testmedia::speechSource(44100, 3)); }
    // Windows as long as the real ones would need half an hour of audio (and twice 58 MB of disk)
    // per test; these tests cut a recording into windows of `shortWindow` seconds instead.
    static constexpr double shortWindow = 3;
    // Silence a second longer than one short window, so the recording takes two.
    static fs::path twoWindowMedia() {
        return testmedia::ffmpeg("whisper-two-short-windows.wav", "-f lavfi -i anullsrc=r=16000:cl=mono -t 4 -c:a pcm_s16le");
    }

    // Runs the main executor until `done` holds.
    template <class Predicate>
    void runMainUntil(Predicate done) {
        while (!done()) {
            if (main->drain() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    fs::path srtFolder() const { return platform::PlatformPaths::applicationSupport() / "srt_files"; }
    std::vector<fs::path> temporaryFiles() const {
        std::vector<fs::path> files;
        const fs::path folder = platform::PlatformPaths::temporary();
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        }
        return files;
    }

    static inline std::unique_ptr<testsupport::TestBackend> backend_;
    testsupport::TemporaryDirectory root_;
    std::shared_ptr<unaflow::TaskPool> pool = std::make_shared<unaflow::TaskPool>(2, "whisper.run.tests");
    std::shared_ptr<whisper::FakeWhisperApi> api = std::make_shared<whisper::FakeWhisperApi>();
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>();
    std::shared_ptr<unaflow::DispatchQueue> progressQueue =
        unaflow::DispatchQueue::serial("com.tessaloom.progressQueue", unaflow::globalPool());
};

inline whisper::FakeWhisperApi::Script helloWorldScript() {
    using Fake = whisper::FakeWhisperApi;
    whisper::WhisperTokenData data;
    data.t0 = 10;
    data.t1 = 60;
    data.p = 0.9f;
    Fake::Script script;
    script.passes.push_back({{Fake::ScriptSegment{0, 120, " Hello", {{" Hello", data}}}}, 50});
    script.passes.push_back({{Fake::ScriptSegment{120, 250, " world.", {}}}, 100});
    return script;
}

}  // namespace whispertest
