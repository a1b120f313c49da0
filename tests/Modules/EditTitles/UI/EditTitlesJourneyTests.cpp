// A captions job from the chosen file to the exported SRT file, as a user drives it: the cloud run
// against the loopback backend finishes inside the generate screen, which then shows the edit-titles
// screen with the transcript's cues, and its "Export SRT" button saves them where the dialog points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QTest>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/Captions.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Middlewares/FCPXMLConvertionMiddleware.h"
#include "Modules/EditTitles/UI/EditTitlesContainer.h"
#include "Modules/GenerateCaptions/GenerateCaptionsAssemblyMiddleware.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsContrainer.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsSetupView.h"
#include "Modules/Root/AppStore.h"
#include "Modules/SubtitlesList/UI/CueListModel.h"
#include "Modules/SubtitlesList/UI/SubtitlesListComponent.h"
#include "Platform/PlatformPaths.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "tests/API/BackendTestCase.h"
#include "tests/Modules/CaptionsRootWidgets/CaptionsRootFixture.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "EditTitlesPictures.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using platform::PlatformPaths;

class JourneyWorkspace final : public platform::Workspace {
public:
    bool isAvailable() const override { return true; }
    bool openBrowserURL(const std::string&) override { return false; }
    bool openFile(const fs::path&) override { return false; }
    std::optional<fs::path> applicationURL(const std::vector<std::string>&) const override { return std::nullopt; }
};

// Answers every save request with one place.
class JourneySaveDialog final : public SaveDialog {
public:
    explicit JourneySaveDialog(fs::path answer) : answer_(std::move(answer)) {}
    std::optional<fs::path> choose(const Request& request) override {
        asked.push_back(request);
        return answer_;
    }
    std::vector<Request> asked;

private:
    fs::path answer_;
};

class CaptionsJourney : public BackendTestCase {
protected:
    // The state the application starts with, a user signed in and the file chosen, in a store set as
    // the application's, so the screens its routings build share it.
    CaptionsJourney()
        : live_([](AppState& state) {
              state.userForm.save(User(backend().tokenFor(ann), User::Id{ann}, "Ann", {}));
              state.selectFileForm.selectedFile = AudioFile{"interview.mov", PlatformPaths::home() / "interview.mov"};
          }) {}

    void SetUp() override {
        BackendTestCase::SetUp();
        const fs::path media = PlatformPaths::home() / "interview.mov";
        fs::create_directories(media.parent_path());
        std::ofstream(media, std::ios::binary) << "media bytes";
        // The backend finishes a job on its second poll; the polls follow each other at once.
        unaflow::subscribe<GenerateCaptionsAssemblyMiddleware>(
            *live_.store, GenerateCaptionsAssemblyEnvironment{[](unaflow::Clock::duration, std::stop_token) {}});
        FCPXMLConvertionEnvironment exporting;
        exporting.workspace = std::make_shared<JourneyWorkspace>();
        exporting.saveDialog = dialog_;
        exporting.mainExecutor = live_.main;
        exporting.standardDefaults = live_.defaults;
        unaflow::subscribe<FCPXMLConvertionMiddleware>(*live_.store, exporting);
    }
    void TearDown() override { setAppStore(nullptr); }

    captionsroottest::LiveCaptionsStore live_;
    std::shared_ptr<JourneySaveDialog> dialog_ =
        std::make_shared<JourneySaveDialog>(live_.root.path() / "delivered.srt");
};

TEST_F(CaptionsJourney, AFinishedRunShowsTheEditorInsideTheGenerateScreenAndItsCuesExport) {
    GenerateCaptionsContrainer generate(live_.store);
    generate.resize(1400, 900);
    generate.show();
    ASSERT_TRUE(live_.pumpUntil([&] { return dynamic_cast<GenerateCaptionsSetupView*>(generate.component()->stageView()); }));
    auto* processing = captionsroottest::captionsControl(generate, AccessibilityIds::GenerateCaptions::processingTypePicker);
    ASSERT_NE(processing, nullptr);
    QTest::mouseClick(processing->findChildren<QAbstractButton*>().at(1), Qt::LeftButton);  // in the cloud
    QTest::mouseClick(captionsroottest::captionsControl<QAbstractButton>(generate, AccessibilityIds::GenerateCaptions::buttonForContinue),
                      Qt::LeftButton);

    EditTitlesContainer* editor = nullptr;
    ASSERT_TRUE(live_.pumpUntil([&] {
        editor = dynamic_cast<EditTitlesContainer*>(generate.component()->stageView());
        return editor && editor->isVisible() && live_.store->state()->editTitlesForm.subtitles.has_value();
    })) << "the finished run shows the edit-titles screen in place of the progress";
    EXPECT_FALSE(generate.component()->filePanel()->isVisible());

    // The transcript was loaded once into the form, and the cue list shows every cue of it.
    const auto transcript = captions::Subtitles::Coder().decodeFile(testsupport::TestBackend::defaultFixtures() /
                                                                    "transcript.srt");
    const fs::path generated = captions::SRTConverter::srtFilesDirectory() / "interview.srt";
    EXPECT_EQ(*live_.store->state()->editTitlesForm.subtitles, transcript);
    EXPECT_EQ(live_.store->state()->editTitlesForm.subtitlesURL, generated);
    auto* list = captionsroottest::descendantOfType<SubtitlesListComponent>(*editor);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(live_.pumpUntil([&] { return list->model()->rowCount() == static_cast<int>(transcript.cues.size()); }));
    EXPECT_TRUE(list->model()->data(list->model()->index(0), CueListModel::isSelectedRole).toBool());
    edittitlestest::savePicture(generate, "journey-finished-run.png");

    auto* exportSRT = captionsroottest::captionsControl<QAbstractButton>(*editor, AccessibilityIds::Captions::editTitlesExportSRT);
    ASSERT_NE(exportSRT, nullptr);
    ASSERT_TRUE(exportSRT->isEnabled());
    QTest::mouseClick(exportSRT, Qt::LeftButton);
    const fs::path delivered = live_.root.path() / "delivered.srt";
    // The save dialog runs on the main thread while the export reports its end from its own queue.
    ASSERT_TRUE(live_.pumpUntil([&] {
        return fs::exists(delivered) && !dialog_->asked.empty() &&
               testing::RecordingAppMiddleware::count<Actions::DidFinishConvertingSRT>(live_.recorder->actions()) == 1;
    }));
    EXPECT_EQ(testing::RecordingAppMiddleware::count<unaflow::Actions::Error>(live_.recorder->actions()), 0U);
    ASSERT_EQ(dialog_->asked.size(), 1U);
    EXPECT_EQ(dialog_->asked[0].proposedName, "interview.mov") << "named after the chosen file";
    EXPECT_EQ(captions::Subtitles::Coder().decodeFile(delivered), transcript);
}

}  // namespace
}  // namespace tessaloom
