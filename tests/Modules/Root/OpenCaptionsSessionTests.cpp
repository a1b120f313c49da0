/*
 * Checks how OpenCaptionsSession stores an open captions session in the user defaults and offers
 * it again in a new store. The tests bring the application state to a chosen generating stage and
 * file selection by dispatching actions, call saveIfOpen(), and then look at its result and at the
 * bytes under sessionKey. A save needs both a finished stage and a selected file. A second store
 * over the same defaults plays the next launch.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BaseKit/InMemoryUserDefaults.h"
#include "BaseKit/StorageUnavailableError.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/Root/OpenCaptionsSession.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
const std::string sessionKey(SavedSession::storageKey);

// Defaults that refuse every write, as a settings file that cannot be written does.
class RefusingDefaults final : public basekit::InMemoryUserDefaults {
public:
    void setData(const basekit::Bytes&, const std::string&) override { throw basekit::StorageUnavailableError("refused"); }
};

class OpenCaptionsSessionTest : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so media_ already names a path in the
    // temporary folder. The file is created there so that the selected path exists.
    OpenCaptionsSessionTest() { std::ofstream(media_) << "audio"; }

    void stage(GeneratingStage value) { store_.dispatch(Actions::UpdateGeneratingProgress{std::move(value)}); }
    void selectFile() {
        store_.dispatch(unaflow::Actions::UpdateFormField(SelectFileFormFields::selectedFile(),
                                                          std::optional<AudioFile>(AudioFile{"talk.wav", media_})));
    }
    static GeneratingStage finished() { return GeneratingStage::finished(CaptionsInfo{std::nullopt, "1\n", "/tmp/a.srt"}); }

    // Declaration order matters here: media_ is built from folder_, and store_ from fakes_.
    testsupport::TemporaryDirectory folder_;
    fs::path media_ = folder_.path() / "talk.wav";
    roottest::FakeServices fakes_;
    unaflow::XCTestStore<AppState> store_{AppState(fakes_.services())};
    basekit::InMemoryUserDefaults defaults_;
};

TEST_F(OpenCaptionsSessionTest, OnlyFinishedCaptionsWithASelectedFileAreSaved) {
    struct Case {
        const char* name;
        GeneratingStage stage;
        bool saved;
    };
    const std::vector<Case> cases{
        {"finished", finished(), true},
        {"none", GeneratingStage::none(), false},
        {"downloading a model", GeneratingStage::downloadingModel(WhisperModelType{}, DownloadProgress{}), false},
        {"downloading an encoder", GeneratingStage::downloadingEncoder(WhisperModelType{}, DownloadProgress{}), false},
        {"preparing a model", GeneratingStage::preparingModel(DownloadProgress{}), false},
        {"transcribing", GeneratingStage::generatingCaptions(0.5), false},
        {"processing audio", GeneratingStage::processingAudio(), false},
        {"remote job", GeneratingStage::generatingAssembly(), false},
    };
    selectFile();
    for (const auto& row : cases) {
        // Clears what an earlier row saved. Without it the session of the "finished" row would
        // still be there for the rows that must save nothing.
        defaults_.removeObject(sessionKey);
        stage(row.stage);
        EXPECT_EQ(OpenCaptionsSession::saveIfOpen(store_.store(), defaults_), row.saved) << row.name;
        EXPECT_EQ(defaults_.data(sessionKey).has_value(), row.saved) << row.name;
    }
    // The last rows left nothing under the key, so a finished stage is saved once more to check
    // what load() reads back.
    stage(finished());
    ASSERT_TRUE(OpenCaptionsSession::saveIfOpen(store_.store(), defaults_));
    const auto saved = SavedSession::load(defaults_);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->selectedFileURL, media_);
    EXPECT_EQ(saved->selectedFileName, "talk.wav");
}

TEST_F(OpenCaptionsSessionTest, NothingIsSavedWithoutAFileOrWithoutAStore) {
    // The stage alone would allow a save; selectFile() is left out on purpose, so the missing file
    // is what refuses it.
    stage(finished());
    EXPECT_FALSE(OpenCaptionsSession::saveIfOpen(store_.store(), defaults_));
    // A null store is a legal argument and gives false.
    EXPECT_FALSE(OpenCaptionsSession::saveIfOpen(nullptr, defaults_));
    EXPECT_FALSE(defaults_.data(sessionKey));
}

TEST_F(OpenCaptionsSessionTest, ARefusedSaveKeepsTheSessionSavedBefore) {
    selectFile();
    stage(finished());
    RefusingDefaults refusing;
    // The qualified call goes past the throwing override, which is the only way to put an earlier
    // session into these defaults.
    refusing.InMemoryUserDefaults::setData(basekit::Bytes{std::byte{'{'}, std::byte{'}'}}, sessionKey);
    // The StorageUnavailableError must not leave this call, as an exception that escapes fails the
    // test. The result is not checked, only the bytes that stay.
    OpenCaptionsSession::saveIfOpen(store_.store(), refusing);
    EXPECT_EQ(refusing.data(sessionKey), (basekit::Bytes{std::byte{'{'}, std::byte{'}'}}));
}

TEST_F(OpenCaptionsSessionTest, AKeptSessionIsOfferedAndABrokenOneDroppedWithoutAnOffer) {
    selectFile();
    stage(finished());
    ASSERT_TRUE(OpenCaptionsSession::saveIfOpen(store_.store(), defaults_));
    // A fresh state, so hasSavedSession can only come from the defaults.
    unaflow::XCTestStore<AppState> next{AppState(fakes_.services())};
    OpenCaptionsSession::offerSavedSession(*next.store(), defaults_);
    EXPECT_TRUE(next.state()->selectFileForm.hasSavedSession);

    // Replaces the good session with a single byte that does not decode. The offer must then leave
    // the flag unset and clear the key.
    defaults_.setData(basekit::Bytes{std::byte{'x'}}, sessionKey);
    unaflow::XCTestStore<AppState> broken{AppState(fakes_.services())};
    OpenCaptionsSession::offerSavedSession(*broken.store(), defaults_);
    EXPECT_FALSE(broken.state()->selectFileForm.hasSavedSession);
    EXPECT_FALSE(defaults_.data(sessionKey)) << "a session that does not decode is removed";
}

}  // namespace
}  // namespace tessaloom
