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
#include "BaseKit/InMemoryUserDefaults.h"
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
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "tests/API/BackendTestCase.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/PumpMainUntil.h"
#include "tests/support/app/RecordingAppMiddleware.h"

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

template <class W = QWidget, class Id>
W* journeyControl(const QWidget& root, Id id) {
    return root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
}

template <class T>
T* journeyDescendant(const QWidget& root) {
    for (QWidget* child : root.findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

class CaptionsJourney : public BackendTestCase {
protected:
    void SetUp() override {
        BackendTestCase::SetUp();
        PlatformPaths::redirectForTesting(root_.path());
        media_ = PlatformPaths::home() / "interview.mov";
        fs::create_directories(media_.parent_path());
        std::ofstream(media_, std::ios::binary) << "media bytes";

        // The state the application starts with, a user signed in and the file chosen; the store is
        // the application's, so the screens its routings build share it.
        AppState state(services_.services());
        state.userForm.save(User(backend().tokenFor(ann), User::Id{ann}, "Ann", {}));
        state.selectFileForm.selectedFile = AudioFile{"interview.mov", media_};
        store_ = unaflow::EnvironmentStore<AppState>::create(std::move(state), {},
                                                             unaflow::StoreRuntime{main_, pool_, nullptr});
        setAppStore(store_);
        recorder_ = unaflow::subscribe<testing::RecordingAppMiddleware>(*store_);
        // The backend finishes a job on its second poll; the polls follow each other at once.
        unaflow::subscribe<GenerateCaptionsAssemblyMiddleware>(
            *store_, GenerateCaptionsAssemblyEnvironment{[](unaflow::Clock::duration, std::stop_token) {}});
        FCPXMLConvertionEnvironment exporting;
        exporting.workspace = std::make_shared<JourneyWorkspace>();
        exporting.saveDialog = dialog_;
        exporting.mainExecutor = main_;
        exporting.standardDefaults = std::make_shared<basekit::InMemoryUserDefaults>();
        unaflow::subscribe<FCPXMLConvertionMiddleware>(*store_, exporting);
    }
    void TearDown() override {
        setAppStore(nullptr);
        PlatformPaths::resetRedirection();
    }

    bool pumpUntil(const std::function<bool()>& done) { return testing::pumpMainUntil(main_.get(), done); }

    testsupport::TemporaryDirectory root_;
    roottest::FakeServices services_;
    fs::path media_;
    std::shared_ptr<JourneySaveDialog> dialog_ = std::make_shared<JourneySaveDialog>(root_.path() / "delivered.srt");
    std::shared_ptr<unaflow::QtMainExecutor> main_ = unaflow::QtMainExecutor::create();
    std::shared_ptr<unaflow::ThreadPool> pool_ = std::make_shared<unaflow::ThreadPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store_;
    std::shared_ptr<testing::RecordingAppMiddleware> recorder_;
};

TEST_F(CaptionsJourney, AFinishedRunShowsTheEditorInsideTheGenerateScreenAndItsCuesExport) {
    GenerateCaptionsContrainer generate(store_);
    generate.resize(1400, 900);
    generate.show();
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<GenerateCaptionsSetupView*>(generate.component()->stageView()); }));
    auto* processing = journeyControl(generate, AccessibilityIds::GenerateCaptions::processingTypePicker);
    ASSERT_NE(processing, nullptr);
    QTest::mouseClick(processing->findChildren<QAbstractButton*>().at(1), Qt::LeftButton);  // in the cloud
    QTest::mouseClick(journeyControl<QAbstractButton>(generate, AccessibilityIds::GenerateCaptions::buttonForContinue),
                      Qt::LeftButton);

    EditTitlesContainer* editor = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        editor = dynamic_cast<EditTitlesContainer*>(generate.component()->stageView());
        return editor && editor->isVisible() && store_->state()->editTitlesForm.subtitles.has_value();
    })) << "the finished run shows the edit-titles screen in place of the progress";
    EXPECT_FALSE(generate.component()->filePanel()->isVisible());

    // The transcript was loaded once into the form, and the cue list shows every cue of it.
    const auto transcript = captions::Subtitles::Coder().decodeFile(testsupport::TestBackend::defaultFixtures() /
                                                                    "transcript.srt");
    const fs::path generated = captions::SRTConverter::srtFilesDirectory() / "interview.srt";
    EXPECT_EQ(*store_->state()->editTitlesForm.subtitles, transcript);
    EXPECT_EQ(store_->state()->editTitlesForm.subtitlesURL, generated);
    auto* list = journeyDescendant<SubtitlesListComponent>(*editor);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return list->model()->rowCount() == static_cast<int>(transcript.cues.size()); }));
    EXPECT_TRUE(list->model()->data(list->model()->index(0), CueListModel::isSelectedRole).toBool());

    auto* exportSRT = journeyControl<QAbstractButton>(*editor, AccessibilityIds::Captions::editTitlesExportSRT);
    ASSERT_NE(exportSRT, nullptr);
    ASSERT_TRUE(exportSRT->isEnabled());
    QTest::mouseClick(exportSRT, Qt::LeftButton);
    const fs::path delivered = root_.path() / "delivered.srt";
    ASSERT_TRUE(pumpUntil([&] { return fs::exists(delivered) && !dialog_->asked.empty(); }));
    EXPECT_EQ(testing::RecordingAppMiddleware::count<Actions::DidFinishConvertingSRT>(recorder_->actions()), 1U);
    EXPECT_EQ(testing::RecordingAppMiddleware::count<unaflow::Actions::Error>(recorder_->actions()), 0U);
    ASSERT_EQ(dialog_->asked.size(), 1U);
    EXPECT_EQ(dialog_->asked[0].proposedName, "interview.mov") << "named after the chosen file";
    EXPECT_EQ(captions::Subtitles::Coder().decodeFile(delivered), transcript);
}

}  // namespace
}  // namespace tessaloom
