// The select-file screen: drags and drops, the open panel, copies that keep the window responsive,
// the selection's two updates, the restart alert and the resume offer. PNGs of each state.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>

#include "AccessibilityIds/CaptionsRoot.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Modules/Captions/UI/CaptionsAlertOverlay.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/SelectFile/UI/SelectFileContrainer.h"
#include "Platform/Widgets/ScriptedFileDialogs.h"
#include "CaptionsRootFixture.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using AccessibilityIds::CaptionsRoot;
using captionsroottest::captionsControl;
using captionsroottest::LiveCaptionsStore;
using testing::RecordingAppMiddleware;

// A select-file component over plain props: the selections it writes and the copies it asks for.
struct DropFixture {
    testsupport::TemporaryDirectory root;
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    // Guards copied, which the default copy fills away from the main thread while the test reads
    // it.
    std::mutex mutex;
    std::vector<std::string> copied;
    std::vector<AudioFile> selections;
    SelectFileComponent component;

    // Passing a copy function replaces the recording one, and copiedNow then stays empty.
    explicit DropFixture(MediaCopyQueue::Copy copy = {}) {
        if (!copy) {
            copy = [this](const fs::path& source) {
                std::lock_guard lock(mutex);
                copied.push_back(source.filename().string());
                // Only a path is returned and no bytes are copied, so expected results can use a
                // fixed folder: b.wav gives /cache/audio_files/b.wav.
                return fs::path("/cache/audio_files") / source.filename();
            };
        }
        SelectFileComponent::Props props;
        // Stands in for the store. Reading gives the latest selection or none, and each file
        // written is appended, so the list's size tells how often a selection was made.
        props.selectedFile = unaflow::Binding<std::optional<AudioFile>>(
            [this] { return selections.empty() ? std::nullopt : std::optional(selections.back()); },
            [this](const std::optional<AudioFile>& file) {
                // Clearing the selection adds nothing, so it can't be seen in this list.
                if (file) selections.push_back(*file);
            });
        props.copies = std::make_shared<MediaCopyQueue>(pool, main, std::move(copy));
        component.setProps(props);
        component.resize(900, 560);
        captionsroottest::darkBackground(component);
        component.show();
    }

    // The default content is 12 bytes long, a size that the open panel test expects to find in the
    // state.
    fs::path file(const std::string& name, const std::string& bytes = "RIFF....WAVE") {
        const fs::path path = root.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Returns a copy made under the lock, so the caller can compare it while copies may still be
    // running.
    std::vector<std::string> copiedNow() {
        std::lock_guard lock(mutex);
        return copied;
    }

    // The caller owns the returned object. Qt's drag and drop events only point to it, so
    // dragEnters and drops keep it in a unique_ptr until the event has been handled.
    static QMimeData* carrying(const std::vector<fs::path>& files) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const auto& path : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path.string())));
        data->setUrls(urls);
        return data;
    }

    // The event goes straight to the drop zone and is handled before sendEvent returns, so its
    // accepted flag can be read on the next line. The position is in the zone's own coordinates.
    bool dragEnters(const std::vector<fs::path>& files) {
        std::unique_ptr<QMimeData> data(carrying(files));
        QDragEnterEvent enter(QPoint(350, 200), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(component.dropZone(), &enter);
        return enter.isAccepted();
    }

    // Sends the drop alone. A test that wants the usual sequence calls dragEnters first, which is
    // what turns the targeted state on.
    bool drops(const std::vector<fs::path>& files) {
        std::unique_ptr<QMimeData> data(carrying(files));
        QDropEvent drop(QPointF(350, 200), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(component.dropZone(), &drop);
        return drop.isAccepted();
    }
};

bool pump(const std::shared_ptr<unaflow::QtMainExecutor>& main, const std::function<bool()>& done) {
    return testing::pumpMainUntil(main.get(), done);
}

TEST(SelectFileComponentTest, ADropOfThreeFilesTakesTheFirst) {
    DropFixture fixture;
    // The name has two dots on purpose. The selection's name ends at the first one, giving
    // "interview", while the copied file keeps the whole name interview.final.mov.
    const auto first = fixture.file("interview.final.mov");
    ASSERT_TRUE(fixture.dragEnters({first, fixture.file("b.wav"), fixture.file("c.wav")}));
    EXPECT_TRUE(fixture.component.isTargeted());
    EXPECT_TRUE(fixture.drops({first, fixture.file("b.wav"), fixture.file("c.wav")}));
    EXPECT_FALSE(fixture.component.isTargeted());
    // The drop only starts the copy; the selection arrives later through the main executor, so the
    // test has to pump for it.
    ASSERT_TRUE(pump(fixture.main, [&] { return !fixture.selections.empty(); }));
    EXPECT_EQ(fixture.copiedNow(), std::vector<std::string>{"interview.final.mov"});
    EXPECT_EQ(fixture.selections, (std::vector<AudioFile>{{"interview", "/cache/audio_files/interview.final.mov"}}));
}

TEST(SelectFileComponentTest, ANonMediaDragIsRefusedAndAnEmptyDropChangesNothing) {
    DropFixture fixture;
    EXPECT_FALSE(fixture.dragEnters({fixture.file("notes.txt", "plain words")}));
    EXPECT_FALSE(fixture.component.isTargeted());
    // A drag without any file is refused as well, just like one with only a text file.
    EXPECT_FALSE(fixture.dragEnters({}));
    // A drag that showed media but whose drop carries no file is still reported as taken.
    ASSERT_TRUE(fixture.dragEnters({fixture.file("take.wav")}));
    EXPECT_TRUE(fixture.drops({})) << "a drop is always reported as taken";
    // Waits until the executor and the pool have no work left. Without this, the empty lists below
    // could just mean that a copy had not finished yet.
    ASSERT_TRUE(testsupport::settle({fixture.main, fixture.pool}));
    EXPECT_TRUE(fixture.copiedNow().empty());
    EXPECT_TRUE(fixture.selections.empty());
}

TEST(SelectFileComponentTest, ALargeCopyLeavesTheWindowResponsiveAndSelectsOnce) {
    // These locals are declared before the fixture so that they outlive it, since its copy
    // function refers to them.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    DropFixture fixture([&](const fs::path& source) {
        std::unique_lock lock(mutex);
        // Holds the copy on its pool thread until the test sets release. The predicate also covers
        // a release that comes before the wait begins.
        released.wait(lock, [&] { return release; });
        return fs::path("/cache/audio_files") / source.filename();
    });
    ASSERT_TRUE(fixture.dragEnters({fixture.file("long.mov")}));
    ASSERT_TRUE(fixture.drops({fixture.file("long.mov")}));
    bool eventLoopRan = false;
    // A zero timer fires only when the event loop gets to run, so it proves that the main thread
    // is free while the copy is held.
    QTimer::singleShot(0, [&] { eventLoopRan = true; });
    ASSERT_TRUE(pump(fixture.main, [&] { return eventLoopRan; })) << "the copy holds no main-thread time";
    EXPECT_TRUE(fixture.selections.empty());
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    // The flag is changed under the lock and the waiting copy is woken after the lock is given up,
    // so it can take the mutex at once.
    released.notify_all();
    ASSERT_TRUE(pump(fixture.main, [&] { return !fixture.selections.empty(); }));
    // The first selection ends the pump, so the rest of the work is let through before counting; a
    // second selection would otherwise be missed.
    ASSERT_TRUE(testsupport::settle({fixture.main, fixture.pool}));
    EXPECT_EQ(fixture.selections.size(), 1u);
}

TEST(SelectFileComponentTest, TheOpenPanelOffersMediaAndItsPickIsCopiedAndSelected) {
    DropFixture fixture;
    auto dialogs = std::make_shared<platform::ScriptedFileDialogs>();
    // Two files are returned although the panel allows one, and the state checked below holds only
    // the first, talk.m4a.
    dialogs->openResult = {fixture.file("talk.m4a"), fixture.file("other.m4a")};
    // Set through a static call before the screen is made, so the click below is answered by the
    // script and opens no real dialog.
    SelectFileContrainer::setFileDialogs(dialogs);
    LiveCaptionsStore live;
    SelectFileContrainer screen(live.store);
    screen.resize(900, 560);
    screen.show();
    ASSERT_TRUE(live.pumpUntil([&] { return captionsControl(screen, CaptionsRoot::selectFileButton) != nullptr; }));
    captionsControl<QAbstractButton>(screen, CaptionsRoot::selectFileButton)->click();
    ASSERT_EQ(dialogs->openPanels.size(), 1u);
    EXPECT_FALSE(dialogs->openPanels[0].allowsMultipleSelection);
    EXPECT_TRUE(dialogs->openPanels[0].chooseFiles);
    EXPECT_TRUE(dialogs->openPanels[0].chooseDirectories) << "a folder may be picked too";
    EXPECT_NE(std::find(dialogs->openPanels[0].allowedExtensions.begin(), dialogs->openPanels[0].allowedExtensions.end(), "mov"),
              dialogs->openPanels[0].allowedExtensions.end());
    // Waits for the size and not the file, because the size is the later of the two updates.
    ASSERT_TRUE(live.pumpUntil([&] { return live.store->state()->selectFileForm.selectedFileSize.has_value(); }));
    const auto form = live.store->state()->selectFileForm;
    // This copy is a real one: the path lies in the redirected support folder, and the size is the
    // 12 bytes written by the fixture's file helper.
    EXPECT_EQ(form.selectedFile, (AudioFile{"talk", platform::PlatformPaths::applicationSupport() / "audio_files" / "talk.m4a"}));
    EXPECT_EQ(form.selectedFileSize, 12u);
    SelectFileContrainer::setFileDialogs(nullptr);
}

TEST(SelectFileContrainerTest, SettingNoFileDispatchesTwoUpdates) {
    LiveCaptionsStore live([](AppState& state) { state.selectFileForm.selectedFile = AudioFile{"a", "/a.wav"}; });
    SelectFileContrainer screen(live.store);
    // Writes through the mapped binding without showing the screen, so the recorded updates come
    // from this one call.
    screen.mapState(*live.store->state()).selectedFile.set(std::nullopt);
    ASSERT_TRUE(live.recorder->waitUntil([](const auto& actions) { return actions.size() >= 2; }));
    std::vector<std::string> paths;
    for (const auto& action : live.recorder->actions()) {
        // Actions that are not field updates give null and are skipped. The order of the remaining
        // paths matters: the file first, then its size.
        if (const auto* update = action.fieldUpdate()) paths.push_back(update->pathName());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"selectedFile", "selectedFileSize"}));
}

TEST(SelectFileContrainerTest, TheResumeOfferRestoresStartsAnewOrIsSetAside) {
    // Resume restores; Start new deletes the saved session; the cross and Esc set the offer aside,
    // keeping the session for the next start.
    enum class Answer { resume, startNew, cross, escape };
    // Every answer gets its own store, defaults and screen, so a session deleted in one pass can't
    // affect the next.
    for (const Answer answer : {Answer::resume, Answer::startNew, Answer::cross, Answer::escape}) {
        SCOPED_TRACE(static_cast<int>(answer));
        const bool resume = answer == Answer::resume;
        const bool keeps = answer == Answer::cross || answer == Answer::escape;
        LiveCaptionsStore live([](AppState& state) { state.selectFileForm.hasSavedSession = true; });
        const fs::path media = live.root.path() / "talk.mov";
        // The session points to a file that really exists in the temporary directory.
        std::ofstream(media) << "media";
        SavedSession session;
        session.selectedFileName = "talk";
        session.selectedFileURL = media;
        // The session is stored in the same defaults that the screen is given below, so a deletion
        // by the screen shows up in the final check.
        ASSERT_TRUE(SavedSession::store(session, *live.defaults));
        SelectFileContrainer screen(live.store);
        screen.setStandardDefaults(live.defaults);
        captionsroottest::darkBackground(screen);
        screen.resize(900, 560);
        screen.show();
        ASSERT_TRUE(live.pumpUntil([&] { return screen.component()->sessionRestore()->isPresented(); }));
        auto* fade = screen.component()->sessionRestore()->fade();
        fade->setCurrentTime(fade->duration());
        if (resume) captionsroottest::saveCaptionsScreen(screen, QStringLiteral("select_file_restore_prompt"));

        auto* card = captionsControl(screen, CaptionsRoot::sessionRestoreAlert);
        // Asks the window for its focus widget, which Qt keeps even while the window is not
        // active, so the check does not depend on the desktop giving it focus.
        EXPECT_EQ(screen.window()->focusWidget(), card->findChild<QAbstractButton*>(QStringLiteral("alertAction0")))
            << "the offer takes the keyboard on its safe choice";
        switch (answer) {
            case Answer::resume: card->findChild<QAbstractButton*>(QStringLiteral("alertAction0"))->click(); break;
            case Answer::startNew: card->findChild<QAbstractButton*>(QStringLiteral("alertAction1"))->click(); break;
            case Answer::cross: card->findChild<QAbstractButton*>(QStringLiteral("alertCloseButton"))->click(); break;
            // The key is sent to the focused button, where a real key press would arrive.
            case Answer::escape: QTest::keyClick(screen.window()->focusWidget(), Qt::Key_Escape); break;
        }
        ASSERT_TRUE(live.pumpUntil([&] { return !screen.component()->sessionRestore()->isPresented(); }));
        // The recorder takes the answer on the store's queue, a moment after the prompt closes.
        ASSERT_TRUE(live.pumpUntil([&] {
            const auto recorded = live.recorder->actions();
            return RecordingAppMiddleware::count<Actions::RestoreSession>(recorded) +
                       RecordingAppMiddleware::count<Actions::DismissSavedSession>(recorded) >
                   0;
        }));
        // Lets the effects of the answer finish before the defaults and the state are read.
        ASSERT_TRUE(testsupport::settle({live.main, live.pool}));
        // Resuming removes the stored session as well as starting anew does. Only the cross and
        // Esc leave it in place.
        EXPECT_EQ(live.defaults->contains(std::string(SavedSession::storageKey)), keeps);
        const auto actions = live.recorder->actions();
        EXPECT_EQ(RecordingAppMiddleware::count<Actions::RestoreSession>(actions), resume ? 1u : 0u);
        // Start new, the cross and Esc all send one dismissal, so the action count can't tell them
        // apart; the stored session above does.
        EXPECT_EQ(RecordingAppMiddleware::count<Actions::DismissSavedSession>(actions), resume ? 0u : 1u);
        EXPECT_EQ(live.store->state()->selectFileForm.selectedFile.has_value(), resume);
    }
}

TEST(SelectFileContrainerTest, TheRestartAlertShowsWhileAskedAndItsOkClearsTheFlag) {
    LiveCaptionsStore live([](AppState& state) { state.selectFileForm.shouldPresentRestartDialogue = true; });
    SelectFileContrainer screen(live.store);
    captionsroottest::darkBackground(screen);
    screen.resize(900, 560);
    screen.show();
    CaptionsAlertOverlay* alert = screen.component()->restartAlert();
    ASSERT_TRUE(live.pumpUntil([&] { return alert->isPresented() && alert->isVisible(); }));
    // A kit alert centred over the screen, its whole title and message shown, naming no host.
    const QRect card = alert->card()->geometry();
    // One pixel of tolerance allows for the rounding of whole-number coordinates.
    EXPECT_LE(std::abs(card.center().x() - alert->rect().center().x()), 1);
    EXPECT_LE(std::abs(card.center().y() - alert->rect().center().y()), 1);
    QStringList texts;
    // Collects every label's text, so that a missing title or message is reported together with
    // what the card did show.
    for (auto* label : alert->card()->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Restart required"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("The title templates are installed. Restart your video editor to use them.")))
        << texts.join(QLatin1Char('|')).toStdString();
    alert->fade()->setCurrentTime(alert->fade()->duration());
    captionsroottest::saveCaptionsScreen(screen, QStringLiteral("select_file_restart_alert"));
    QAbstractButton* ok = nullptr;
    for (auto* button : alert->card()->findChildren<QAbstractButton*>()) {
        // The button is found by its text, in either spelling, and not by its position on the
        // card.
        if (button->text() == QStringLiteral("OK") || button->text() == QStringLiteral("Ok")) ok = button;
    }
    ASSERT_NE(ok, nullptr);
    ok->click();
    // First the store's flag has to clear, then the alert has to follow it and close.
    ASSERT_TRUE(live.pumpUntil([&] { return !live.store->state()->selectFileForm.shouldPresentRestartDialogue; }));
    ASSERT_TRUE(live.pumpUntil([&] { return !alert->isPresented(); })) << "shown once";
}

TEST(SelectFilePictures, EmptyAndWithADragHovering) {
    DropFixture fixture;
    captionsroottest::saveCaptionsScreen(fixture.component, QStringLiteral("select_file_empty"));
    ASSERT_TRUE(fixture.dragEnters({fixture.file("take.wav")}));
    // The highlight is animated. Moving the animation to its end gives a picture of the full hover
    // state that does not depend on timing.
    auto* highlight = fixture.component.dropZone()->findChild<QVariantAnimation*>();
    ASSERT_NE(highlight, nullptr);
    highlight->setCurrentTime(highlight->duration());
    captionsroottest::saveCaptionsScreen(fixture.component, QStringLiteral("select_file_drag_hovering"));
}

}  // namespace
}  // namespace tessaloom
