// The generate-captions screen in a live store with the remote transcription middleware, against
// the loopback backend: what a user does with the mouse starts the job and stops it again.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "Modules/GenerateCaptions/GenerateCaptionsAssemblyMiddleware.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsContrainer.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsSetupView.h"
#include "Modules/GenerateCaptions/UI/GenerationProgressViews.h"
#include "Modules/Root/AppStore.h"
#include "Platform/PlatformPaths.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "tests/API/BackendTestCase.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/PumpMainUntil.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using AccessibilityIds::GenerateCaptions;
using platform::PlatformPaths;

// The wait between two polls of the job: it lasts until the run is cancelled, and tells the test
// that it has begun, so the test knows the job was created without any clock.
class EndlessPollWait {
public:
    // The returned function ignores the duration and keeps `this`, so this object has to outlive
    // the run that sleeps in it.
    RemoteTranscription::Sleep sleep() {
        return [this](unaflow::Clock::duration, std::stop_token stop) {
            std::unique_lock lock(mutex_);
            ++waits_;
            // The predicate is always false, so a stray wakeup goes back to waiting and only a
            // stop request ends the call. The stop token wakes the wait by itself, so nobody else
            // needs the condition variable and a local one will do. The mutex is free during the
            // wait, which lets waits() read the count meanwhile.
            std::condition_variable_any().wait(lock, stop, [] { return false; });
        };
    }
    int waits() {
        std::lock_guard lock(mutex_);
        return waits_;
    }

private:
    std::mutex mutex_;
    int waits_ = 0;
};

class GenerateCaptionsBackendTest : public BackendTestCase {
protected:
    void SetUp() override {
        BackendTestCase::SetUp();
        // Has to come before home() is read below, so that the media file lands in the temporary
        // directory.
        PlatformPaths::redirectForTesting(root_.path());
        media_ = PlatformPaths::home() / "interview.mov";
        fs::create_directories(media_.parent_path());
        std::ofstream(media_, std::ios::binary) << "media bytes";

        AppState state(services_.services());
        // The signed-in user carries a token from the test backend, for the requests the job
        // makes.
        state.userForm.save(User(backend().tokenFor(ann), User::Id{ann}, "Ann", {}));
        state.selectFileForm.selectedFile = AudioFile{"interview.mov", media_};
        store_ = unaflow::EnvironmentStore<AppState>::create(std::move(state), {},
                                                             unaflow::StoreRuntime{main_, pool_, nullptr});
        setAppStore(store_);
        // The endless wait takes the place of the pause between polls, so a job stays at its first
        // pause until it is cancelled.
        unaflow::subscribe<GenerateCaptionsAssemblyMiddleware>(*store_,
                                                               GenerateCaptionsAssemblyEnvironment{wait_.sleep()});
    }
    // Without this, later tests in the same process would still be sent to a directory that is
    // gone.
    void TearDown() override { PlatformPaths::resetRedirection(); }

    ::testing::AssertionResult pumpUntil(const std::function<bool()>& done) {
        return testsupport::runEventsUntil(done, {main_, pool_});
    }
    static std::size_t requests(const std::string& method, const std::string& prefix) { return requestCount(method, prefix); }

    testsupport::TemporaryDirectory root_;
    roottest::FakeServices services_;
    fs::path media_;
    // Declared before the pool and the store: members are destroyed in reverse order, so both are
    // gone before the object their sleeping function points to.
    EndlessPollWait wait_;
    std::shared_ptr<unaflow::QtMainExecutor> main_ = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool_ = std::make_shared<testsupport::TrackedPool>(4);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store_;
};

template <class W = QWidget>
W* backendScreenControl(const QWidget& root, GenerateCaptions id) {
    // Widgets carry their accessibility id as object name. The result is null when no child has
    // both that name and the type W.
    return root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
}

TEST_F(GenerateCaptionsBackendTest, TheCloudJobStartsFromContinueAndStopsFromCancel) {
    GenerateCaptionsContrainer container(store_);
    container.resize(1110, 650);
    container.show();
    ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<GenerateCaptionsSetupView*>(container.component()->stageView()); }));

    auto* processing = backendScreenControl(container, GenerateCaptions::processingTypePicker);
    ASSERT_NE(processing, nullptr);
    QTest::mouseClick(processing->findChildren<QAbstractButton*>().at(1), Qt::LeftButton);  // in the cloud
    QTest::mouseClick(backendScreenControl<QAbstractButton>(container, GenerateCaptions::buttonForContinue),
                      Qt::LeftButton);

    // The file went up, the job was made, and the screen follows it while the first poll waits.
    ASSERT_TRUE(pumpUntil([&] {
        // One wait begun means the upload and the job's creation are behind us. The view is
        // checked too, because the screen follows the state in its own time.
        return wait_.waits() == 1 && dynamic_cast<AssemblyGeneratingView*>(container.component()->stageView());
    }));
    // One request each: a single click must not upload or create a job twice.
    EXPECT_EQ(requests("POST", "/api/v1/temp_attachments"), 1u);
    EXPECT_EQ(requests("POST", "/api/v1/subtitles_jobs"), 1u);
    EXPECT_TRUE(container.component()->filePanel()->isVisible());

    // Searched from the current stage's view, since the setup view has a Cancel under the same id.
    auto* cancel = backendScreenControl<QAbstractButton>(*container.component()->stageView(), GenerateCaptions::buttonForCancel);
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);

    // Back to a fresh setup for the same file, with the cancellation said once; the job is never polled.
    ASSERT_TRUE(pumpUntil([&] {
        // The state, the message box and the view may change at different moments, so the pump
        // waits until all three hold together.
        auto* box = container.findChild<QMessageBox*>();
        return store_->state()->generateCaptionsForm.progress == GeneratingStage::none() && box && box->isVisible() &&
               dynamic_cast<GenerateCaptionsSetupView*>(container.component()->stageView());
    }));
    auto* setup = static_cast<GenerateCaptionsSetupView*>(container.component()->stageView());
    // The cloud was chosen before the job started. Local again shows that this is a new setup and
    // not the old one brought back.
    EXPECT_EQ(setup->selectedProccesingModel(), ProccesingType::local);
    EXPECT_FALSE(setup->isLoading());
    EXPECT_EQ(store_->state()->selectFileForm.selectedFile, (AudioFile{"interview.mov", media_}));
    // The prefix ends in a slash and so matches requests for a single job. None was made, so the
    // cancel ended the wait without a poll after it.
    EXPECT_EQ(requests("GET", "/api/v1/subtitles_jobs/"), 0u);
    EXPECT_EQ(wait_.waits(), 1);
    container.findChild<QMessageBox*>()->accept();
}

}  // namespace
}  // namespace tessaloom
