// Loomcut's screens at its window's minimum and default sizes: the file choice (with the resume
// offer and the clear-cache confirmation), the generation set-up, and the titles editor with cues
// (and its reset confirmation). Nothing a user acts on is cut off or drawn over something else, and
// no text field is lower than its text.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "API/transport/APIConfiguration.h"
#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/CaptionsRoot.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Loomcut/RootApp.h"
#include "Loomcut/TessaloomViewController.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Platform/BundleInfo.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/Loomcut/LoomcutHarness.h"
#include "tests/support/app/LayoutFaults.h"
#include "tests/support/backend/TestBackend.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using loomcuttest::Harness;
using loomcuttest::pointBundleAt;

// One backend serves the whole suite, since starting it for each test would gain nothing here.
// What does change per test is the main bundle: SetUp points it at that backend and TearDown
// resets it, so a later test does not inherit the address.
class LoomcutLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }
    void SetUp() override {
        pointBundleAt(*backend_);
    }
    void TearDown() override { platform::BundleInfo::resetMain(); }

    static inline std::unique_ptr<testsupport::TestBackend> backend_;
};

// The program's window: the controller filling a top-level widget, as main() makes it.
struct LoomcutWindow {
    // Holds the harness by reference, so the harness has to be declared before this object and
    // outlive it. The window is already shown and settled when the constructor returns, so a
    // caller can search it for widgets at once.
    explicit LoomcutWindow(Harness& harness, QSize size) : harness_(harness) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        controller = new TessaloomViewController(harness.controller());
        // Adding the controller to a layout already set on the window makes the window its parent.
        // The window therefore deletes it, and the raw pointer must not be deleted by hand.
        layout->addWidget(controller);
        window.resize(size);
        window.show();
        settle();
    }
    void settle() {
        EXPECT_TRUE(testsupport::settle({harness_.main, harness_.pool}));
        QApplication::processEvents();
    }
    // Lets the pushes and fades end, so the picture is of where things stay.
    void settleForPicture() { EXPECT_TRUE(testsupport::settleForPicture({harness_.main, harness_.pool}, std::chrono::milliseconds(700))); }
    // Looked up on each call and not kept, because the controller makes a new store when its view
    // appears again.
    loomcut::RootApp::Store& store() { return *controller->myView()->store(); }

    Harness& harness_;
    QWidget window;
    TessaloomViewController* controller = nullptr;
};

// The cue number doubles as the seconds digit, so cue 3 runs from 00:00:03,000 to 00:00:03,900 and
// ends 100 ms before cue 4. Two-digit numbers would break the timestamps, so the loop must stay
// below 10. The stream closes on return, which puts the text on disk before anyone opens the file.
void writeCues(const fs::path& file) {
    std::ofstream srt(file);
    for (int cue = 1; cue <= 6; ++cue) {
        srt << cue << "\n00:00:0" << cue << ",000 --> 00:00:0" << cue << ",900\nCue number " << cue << " says something\n\n";
    }
}

TEST_F(LoomcutLayout, EveryScreenHoldsAtTheMinimumAndDefaultSizes) {
    const QSize minimum(TessaloomViewController::minimumWidth, TessaloomViewController::minimumHeight);
    std::vector<std::string> faults;
    const auto look = [&](QWidget& root, const std::string& where, const QString& picture = {}) {
        // Faults are gathered and not raised here, so one run covers all the screens. Each carries
        // its screen and size, as in "file choice at 1180x760: ...".
        for (const auto& fault : testsupport::layoutFaults(root)) faults.push_back(where + ": " + fault);
        if (!picture.isEmpty()) root.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/") + picture);
    };
    for (const QSize size : {minimum, QSize(1180, 760)}) {
        const std::string at = " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
        // For the default size this gives "-1180.png", so the two sizes write separate pictures as
        // long as their widths differ.
        const QString suffix = QStringLiteral("-%1.png").arg(size.width());
        Harness harness;
        const fs::path media = harness.root.path() / "interview.wav";
        std::ofstream(media) << "audio";
        SavedSession session;
        session.selectedFileName = "interview.wav";
        session.selectedFileURL = media;
        // Stored before the window exists, because the root store looks for a saved session when
        // it is made. Stored later, there would be no resume offer to measure.
        SavedSession::store(session, *harness.defaults);

        LoomcutWindow loomcut(harness, size);
        EXPECT_EQ(loomcut.window.size(), size);
        // expandedTo takes the larger width and the larger height separately. The result equals
        // the minimum only if the layout asks for no more in either direction; a hint 20 pixels
        // too wide would fail even if its height fitted.
        EXPECT_EQ(loomcut.window.minimumSizeHint().expandedTo(loomcut.window.minimumSize()), minimum)
            << "the window cannot be made smaller than its screens need";
        loomcut.settleForPicture();
        look(loomcut.window, "resume offer" + at);
        // The offer set aside, then the clear-cache confirmation from the settings menu.
        const auto card = [&](AccessibilityIds::CaptionsRoot id) {
            return loomcut.window.findChild<QWidget*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
        };
        ASSERT_NE(card(AccessibilityIds::CaptionsRoot::sessionRestoreAlert), nullptr);
        QTest::keyClick(card(AccessibilityIds::CaptionsRoot::sessionRestoreAlert), Qt::Key_Escape);
        loomcut.settleForPicture();
        look(loomcut.window, "file choice" + at);
        auto* settings = loomcut.window.findChild<QToolButton*>(
            QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::CaptionsRoot::settingsMenu)));
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(settings->menu(), nullptr);
        // The action is triggered directly, without opening the menu, whose own event loop would
        // hold the test up. This relies on clear-cache being the menu's first action.
        settings->menu()->actions().front()->trigger();
        loomcut.settleForPicture();
        look(loomcut.window, "clear-cache confirmation" + at);
        QTest::keyClick(card(AccessibilityIds::CaptionsRoot::clearCacheAlert), Qt::Key_Escape);
        loomcut.settleForPicture();

        // A chosen file: the generation set-up.
        loomcut.store().dispatch(unaflow::Actions::UpdateFormField(SelectFileFormFields::selectedFile(),
                                                                   std::optional<AudioFile>(AudioFile{"interview.wav", media})));
        loomcut.settleForPicture();
        look(loomcut.window, "generation set-up" + at);

        // A finished run: the titles editor with its cues, then its reset confirmation.
        const fs::path srt = harness.root.path() / "interview.srt";
        // The file has to be there before the finished stage is dispatched, since that stage hands
        // the editor only its path.
        writeCues(srt);
        CaptionsInfo info;
        info.srtFileURL = srt;
        loomcut.store().dispatch(Actions::UpdateGeneratingProgress{GeneratingStage::finished(info)});
        loomcut.settleForPicture();
        look(loomcut.window, "titles editor" + at, QStringLiteral("loomcut-edit-titles") + suffix);
        // The confirmation is opened through form state, with no button to find and click.
        loomcut.store().dispatch(unaflow::Actions::UpdateFormField(EditTitlesFormFields::resetPreferencesIntent(), true));
        loomcut.settleForPicture();
        look(loomcut.window, "reset confirmation" + at, QStringLiteral("loomcut-reset-confirmation") + suffix);
    }
    // One failure per fault, after both sizes have been looked at.
    for (const auto& fault : faults) ADD_FAILURE() << fault;
}

}  // namespace
}  // namespace tessaloom
