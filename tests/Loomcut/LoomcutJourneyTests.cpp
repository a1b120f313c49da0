// Loomcut's captions roads walked as a user walks them: the real window in process, its production
// middlewares and store, the loopback backend, a private home, and only clicks, drops and the file
// dialogs' answers as input. What is checked is what the window shows and what lands on disk.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QMenu>
#include <QAction>
#include <QToolButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "API/transport/APIConfiguration.h"
#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/Captions.h"
#include "AccessibilityIds/CaptionsRoot.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "AccessibilityIds/TextEffects.h"
#include "AccessibilityIds/TextPreferences.h"
#include "Code/Common/UI/StackNavigationSubview.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/ButtonStyles.h"
#include "Loomcut/RootApp.h"
#include "Loomcut/TessaloomViewController.h"
#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Middlewares/SaveDialog.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/EditTitles/SavedSession.h"
#include "Modules/EditTitles/UI/EditTitlesComponent.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsSetupView.h"
#include "Modules/GenerateCaptions/UI/GenerationProgressViews.h"
#include "Modules/GenerateCaptions/WhisperModelsManager.h"
#include "Modules/SelectFile/UI/SelectFileComponent.h"
#include "Modules/SelectFile/UI/SelectFileContrainer.h"
#include "Modules/SubtitlesList/UI/CueListModel.h"
#include "Modules/SubtitlesList/UI/SubtitlesListComponent.h"
#include "Platform/BundleInfo.h"
#include "Platform/Localizer.h"
#include "Platform/PlatformPaths.h"
#include "Platform/Widgets/ColorPanel.h"
#include "Platform/Widgets/FileDialogs.h"
#include "WhisperBridge/FakeWhisperApi.h"
#include "tests/Loomcut/LoomcutHarness.h"
#include "tests/Modules/Captions/Core/pcm/TestMedia.h"
#include "tests/support/FCPXMLValidation.h"
#include "tests/support/Settle.h"
#include "tests/support/backend/TestBackend.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using loomcuttest::Harness;
using loomcuttest::pointBundleAt;

// The open dialog answers with the file the test chose; the save dialog with a place per kind of file.
class JourneyOpenDialog final : public platform::FileDialogs {
public:
    // Answers at once without showing anything. With no answer set it returns an empty list, as a
    // cancelled dialog would.
    std::vector<fs::path> runOpenPanel(const OpenPanel&, QWidget*) override {
        const std::lock_guard lock(mutex);
        ++asked;
        return answer ? std::vector<fs::path>{*answer} : std::vector<fs::path>{};
    }
    std::optional<fs::path> runSavePanel(const SavePanel&, QWidget*) override { return std::nullopt; }

    std::mutex mutex;
    std::optional<fs::path> answer;
    int asked = 0;
};

// Gives each kind of file one fixed name in the folder: a request listing "srt" gets
// delivered.srt, one with no extensions gets delivered.fcpxml. The tests wait for exactly these
// names, and a second export of the same kind gets the same path as the first.
class JourneySaveDialog final : public SaveDialog {
public:
    explicit JourneySaveDialog(fs::path folder) : folder_(std::move(folder)) {}
    std::optional<fs::path> choose(const Request& request) override {
        // The FCPXML export asks without a list of extensions.
        const std::string extension = request.extensions.empty() ? "fcpxml" : request.extensions.front();
        return folder_ / ("delivered." + extension);
    }

private:
    fs::path folder_;
};

// Looks a text up by its key, so the tests find a button by what it shows without spelling the
// wording out.
QString journeyText(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }

// Holds one window over one harness and gives the tests a user's gestures. The gestures return an
// AssertionResult, so a test can stop at the one that failed, and they mostly wait for their
// target to appear, because the work that brings up a screen ends at its own time. Calling open()
// again on the same harness plays a restart of the program.
class LoomcutJourney : public ::testing::Test {
protected:
    // One backend serves the whole suite, so what it remembers passes from test to test, while the
    // harness with its storages is new for each.
    static void SetUpTestSuite() { backend_ = std::make_unique<testsupport::TestBackend>(); }
    static void TearDownTestSuite() { backend_.reset(); }

    void SetUp() override {
        // Has to come before open(). The model hub is pointed at the backend too, so a model
        // download stays on the loopback.
        pointBundleAt(*backend_, {{"WHISPER_MODEL_HUB_BASE", platform::InfoValue(backend_->modelHubBase())}});
        SelectFileContrainer::setFileDialogs(openDialog_);
        SaveDialog::install(std::make_shared<JourneySaveDialog>(harness_.root.path()));
        // Signed in before any window exists, because the app's state restores the user when it is
        // made.
        harness_.signIn(backend_->tokenFor(1));
        // media() writes with an ofstream, which creates files but no directories.
        fs::create_directories(harness_.root.path() / "media");
    }
    void TearDown() override {
        // The window goes first, while the dialogs, the bundle and the harness it works with are
        // still in place. The rest is process-wide and would otherwise leak into the next test.
        window_.reset();
        SelectFileContrainer::setFileDialogs(nullptr);
        SaveDialog::install(nullptr);
        platform::BundleInfo::resetMain();
    }

    // Loomcut's window as the program shows it, over the harness's storages. The remote job's polls
    // follow each other at once; on-device runs go to the scripted recogniser.
    TessaloomViewController& open() {
        auto services = harness_.controller();
        // Returns at once where the app would wait between two polls.
        services.rootApp.assemblySleep = [](unaflow::Clock::duration, std::stop_token) {};
        services.rootApp.whisperApi = whisper_;
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout hands the controller to the window, which then owns it. The plain pointer is
        // good only while that window lives: after window_.reset() it dangles until the next
        // open().
        controller_ = new TessaloomViewController(std::move(services));
        layout->addWidget(controller_);
        window_->resize(1280, 800);
        window_->show();
        settle();
        return *controller_;
    }
    // A failed ASSERT leaves only this function. The failure is recorded, but the calling test
    // goes on.
    void settle() { ASSERT_TRUE(testsupport::settle({harness_.main, harness_.pool})); }
    ::testing::AssertionResult until(const std::function<bool()>& done) {
        // Sixty seconds is a ceiling, not a delay: it returns as soon as done() holds. The
        // condition is evaluated repeatedly, so it should look widgets and state up afresh rather
        // than keep old pointers.
        return testsupport::runEventsUntil(done, {harness_.main, harness_.pool}, std::chrono::seconds(60));
    }
    // Asks the store on each call, so a condition passed to until() sees the current state.
    const AppState& state() const { return *controller_->myView()->store()->state(); }

    fs::path media(const std::string& name) {
        const fs::path path = harness_.root.path() / "media" / name;
        // These bytes are no playable sound. That is enough where the file is only uploaded; tests
        // of the on-device road make real audio instead. The stream is a temporary, so the file is
        // closed before the path is returned.
        std::ofstream(path, std::ios::binary) << "RIFF....WAVEmedia bytes";
        return path;
    }

    // The shown button with this text, anywhere in the window.
    QAbstractButton* button(const QString& text) const {
        // Visibility decides, since a hidden page can still hold a button with the same text.
        // Returns null when none is shown, which the tests also use to prove that a button is
        // gone.
        for (auto* candidate : window_->findChildren<QAbstractButton*>()) {
            if (candidate->text() == text && candidate->isVisible()) return candidate;
        }
        return nullptr;
    }
    template <class W = QWidget, class Id>
    W* control(Id id) const {
        // Matches the accessibility id against the object name, and W against the widget's class.
        // A hidden widget counts as absent, so null also means that an alert has closed.
        for (auto* candidate : window_->findChildren<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)))) {
            if (candidate->isVisible()) return candidate;
        }
        return nullptr;
    }
    template <class T>
    T* shown() const {
        for (QWidget* child : window_->findChildren<QWidget*>()) {
            // dynamic_cast also tells apart classes that do not declare Q_OBJECT, which
            // findChildren<T*> cannot do.
            if (auto* found = dynamic_cast<T*>(child); found && child->isVisible()) return found;
        }
        return nullptr;
    }
    ::testing::AssertionResult click(const QString& text) {
        QAbstractButton* found = nullptr;
        // The button is looked up again on every try, because a screen may be replaced or its
        // button stay disabled for a while. When the wait succeeds, found comes from the last try
        // and is still current for the click.
        if (!until([&] { return (found = button(text)) && found->isEnabled(); })) {
            return ::testing::AssertionFailure() << "no enabled button \"" << text.toStdString() << "\" is shown";
        }
        QTest::mouseClick(found, Qt::LeftButton);
        return ::testing::AssertionSuccess();
    }
    template <class Id>
    ::testing::AssertionResult clickControl(Id id) {
        QAbstractButton* found = nullptr;
        if (!until([&] { return (found = control<QAbstractButton>(id)) && found->isEnabled(); })) {
            return ::testing::AssertionFailure() << "no enabled " << AccessibilityIds::elementValue(id) << " is shown";
        }
        QTest::mouseClick(found, Qt::LeftButton);
        return ::testing::AssertionSuccess();
    }

    // Opens the captions tool's settings menu with a click and clicks `text` in it (the menu runs its
    // own event loop while it is open, so the second click comes from there).
    ::testing::AssertionResult chooseFromSettings(const QString& text) {
        // Unlike click(), this does not wait: the menu button has to be on screen already.
        auto* settings = control<QToolButton>(AccessibilityIds::CaptionsRoot::settingsMenu);
        if (!settings || !settings->menu()) return ::testing::AssertionFailure() << "no settings menu is shown";
        QAction* item = nullptr;
        for (auto* action : settings->menu()->actions()) {
            if (action->text() == text) item = action;
        }
        if (!item) return ::testing::AssertionFailure() << "the settings menu has no \"" << text.toStdString() << "\"";
        bool chosen = false;
        QTimer inMenu;
        QObject::connect(&inMenu, &QTimer::timeout, [&] {
            // Ticks do nothing until the settings menu is the open pop-up. The flag is set before
            // the click, so a tick that arrives while the click is being handled cannot click a
            // second time.
            if (chosen || QApplication::activePopupWidget() != settings->menu()) return;
            chosen = true;
            QTest::mouseClick(settings->menu(), Qt::LeftButton, {}, settings->menu()->actionGeometry(item).center());
        });
        // Started before the menu opens: the click below does not return until the menu has
        // closed, so nothing after it could choose the item.
        inMenu.start(20);
        QTest::mouseClick(settings, Qt::LeftButton);
        // Waits for the pop-up to be gone as well, so that the next gesture reaches the window and
        // not the menu.
        if (!until([&] { return chosen && QApplication::activePopupWidget() == nullptr; })) {
            return ::testing::AssertionFailure() << "the settings menu did not open or close";
        }
        return ::testing::AssertionSuccess();
    }

    // A file dropped on the select-file screen's drop zone.
    ::testing::AssertionResult drop(const fs::path& file) {
        SelectFileComponent* screen = nullptr;
        if (!until([&] { return (screen = shown<SelectFileComponent>()) != nullptr; })) {
            return ::testing::AssertionFailure() << "the select-file screen is not shown";
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        const QPointF centre = QRectF(screen->dropZone()->rect()).center();
        // The enter event comes first, as in a real drag, where a widget says on entry whether it
        // takes the data. Both events go straight to the zone, so no system drag is needed, and
        // both point at data, which has to live until the second is handled.
        QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen->dropZone(), &enter);
        QDropEvent dropped(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen->dropZone(), &dropped);
        if (!dropped.isAccepted()) return ::testing::AssertionFailure() << "the drop was refused";
        return ::testing::AssertionSuccess();
    }

    // The setup view's processing choice, then Continue.
    ::testing::AssertionResult generate(bool inTheCloud) {
        GenerateCaptionsSetupView* setup = nullptr;
        // A setup that is still loading is not ready for the choice, so being shown is not enough.
        if (!until([&] { return (setup = shown<GenerateCaptionsSetupView>()) != nullptr && !setup->isLoading(); })) {
            return ::testing::AssertionFailure() << "the generate screen's setup is not shown";
        }
        auto* picker = control(AccessibilityIds::GenerateCaptions::processingTypePicker);
        if (!picker) return ::testing::AssertionFailure() << "no processing choice";
        // The picker's buttons are taken in child order: 0 is this machine, 1 the cloud.
        // Reordering them would silently swap the two roads here.
        QTest::mouseClick(picker->findChildren<QAbstractButton*>().at(inTheCloud ? 1 : 0), Qt::LeftButton);
        return clickControl(AccessibilityIds::GenerateCaptions::buttonForContinue);
    }

    // The texts of the cues the edit-titles screen's list shows, once it shows `count` of them.
    std::vector<std::string> shownCues(std::size_t count) {
        SubtitlesListComponent* list = nullptr;
        std::vector<std::string> texts;
        const bool arrived = until([&] {
            list = shown<SubtitlesListComponent>();
            if (!list || list->model()->rowCount() != static_cast<int>(count)) return false;
            // Starts empty on each try, so no text can be collected twice.
            texts.clear();
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                texts.push_back(list->model()->data(list->model()->index(row), CueListModel::cueTextRole).toString().toStdString());
            }
            return true;
        });
        EXPECT_TRUE(arrived) << "the cue list never showed " << count << " cues";
        return texts;
    }

    std::vector<std::string> exportedSRT() {
        const fs::path delivered = harness_.root.path() / "delivered.srt";
        std::error_code ignored;
        // An earlier export left a file of the same name, and the wait below would take it for the
        // new one. The error code keeps a failed removal from throwing.
        fs::remove(delivered, ignored);
        EXPECT_TRUE(clickControl(AccessibilityIds::Captions::editTitlesExportSRT));
        // An empty file counts as not yet written.
        EXPECT_TRUE(until([&] { return fs::exists(delivered) && fs::file_size(delivered) > 0; }));
        std::vector<std::string> texts;
        for (const auto& cue : captions::Subtitles::Coder().decodeFile(delivered).cues) texts.push_back(cue.text);
        return texts;
    }

    // Reads the backend's transcript with the same decoder that exportedSRT() uses, so both sides
    // of a comparison have gone through the same parsing.
    static std::vector<std::string> fixtureCues() {
        std::vector<std::string> texts;
        for (const auto& cue :
             captions::Subtitles::Coder().decodeFile(testsupport::TestBackend::defaultFixtures() / "transcript.srt").cues) {
            texts.push_back(cue.text);
        }
        return texts;
    }

    static std::unique_ptr<testsupport::TestBackend> backend_;
    // Declared before the window, so it is destroyed after it; the services in the controller
    // refer back to the harness.
    Harness harness_;
    std::shared_ptr<JourneyOpenDialog> openDialog_ = std::make_shared<JourneyOpenDialog>();
    std::shared_ptr<whisper::FakeWhisperApi> whisper_ = std::make_shared<whisper::FakeWhisperApi>();
    std::unique_ptr<QWidget> window_;
    TessaloomViewController* controller_ = nullptr;
};

std::unique_ptr<testsupport::TestBackend> LoomcutJourney::backend_;

// The remote road from the open dialog to both exports, with the title's look changed on the way:
// a size, a colour and two effects show in the preview and travel into the FCPXML; the SRT reads
// back with the cues the list shows.
TEST_F(LoomcutJourney, ARemoteJobEditedAndExportedBothWays) {
    open();
    // Set before the click, because the dialog answers the moment it is asked.
    openDialog_->answer = media("interview.wav");
    ASSERT_TRUE(clickControl(AccessibilityIds::CaptionsRoot::selectFileButton));
    ASSERT_TRUE(generate(true));
    // generate() returns once Continue is clicked; the wait for the remote job happens here.
    EXPECT_EQ(shownCues(fixtureCues().size()), fixtureCues());
    EditTitlesComponent* editor = shown<EditTitlesComponent>();
    ASSERT_NE(editor, nullptr);
    // Lets pending work finish before the first picture, so that a late repaint does not count as
    // the effect of the edits.
    settle();
    const QImage before = editor->titlesPreview()->grab().toImage();
    before.save(QStringLiteral(TESSALOOM_BINARY_DIR "/journey-preview-before.png"));

    // The size: typed into its field.
    auto* sizeRow = control(AccessibilityIds::TextPreferences::sizeRow);
    ASSERT_NE(sizeRow, nullptr);
    auto* sizeField = sizeRow->findChild<QLineEdit*>();
    ASSERT_NE(sizeField, nullptr);
    // The editors scroll, and a control outside the visible part could not be clicked by a user.
    editor->editors()->ensureWidgetVisible(sizeField);
    QTest::mouseDClick(sizeField, Qt::LeftButton);
    // Selects the old value so that typing replaces it; otherwise a 48 could turn into 4872.
    // Return then commits the text.
    sizeField->selectAll();
    QTest::keyClicks(sizeField, QStringLiteral("72"));
    QTest::keyClick(sizeField, Qt::Key_Return);

    // Two effects switched on, the outline's colour picked.
    const auto section = [&](AccessibilityIds::TextEffects editorId) -> QWidget* {
        return editor->findChild<QWidget*>(QString::fromStdString(AccessibilityIds::elementValue(editorId)));
    };
    // The sections use the same ids for their parts: outline and drop shadow each have a
    // sectionCheckBox. The search therefore has to stay within one section, or it could return the
    // other effect's control.
    const auto part = [](QWidget* within, AccessibilityIds::TextEffects id) {
        return within->findChild<QWidget*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
    };
    for (const auto id : {AccessibilityIds::TextEffects::outlineEditor, AccessibilityIds::TextEffects::dropShadowEditor}) {
        QWidget* effect = section(id);
        ASSERT_NE(effect, nullptr);
        auto* box = qobject_cast<QAbstractButton*>(part(effect, AccessibilityIds::TextEffects::sectionCheckBox));
        ASSERT_NE(box, nullptr);
        editor->editors()->ensureWidgetVisible(box);
        QTest::mouseClick(box, Qt::LeftButton);
    }
    QWidget* outline = section(AccessibilityIds::TextEffects::outlineEditor);
    QWidget* well = part(outline, AccessibilityIds::TextEffects::colorWell);
    ASSERT_NE(well, nullptr);
    // The chevron is clicked only when the well is hidden, since a click on an open section would
    // fold it up.
    if (!well->isVisible()) {
        QTest::mouseClick(qobject_cast<QAbstractButton*>(part(outline, AccessibilityIds::TextEffects::sectionChevron)),
                          Qt::LeftButton);
        ASSERT_TRUE(until([&] { return well->isVisible(); }));
    }
    editor->editors()->ensureWidgetVisible(well);
    // The id may sit on the button itself or on a widget around it; both are accepted.
    auto* wellButton = qobject_cast<QAbstractButton*>(well) ? qobject_cast<QAbstractButton*>(well)
                                                            : well->findChild<QAbstractButton*>();
    ASSERT_NE(wellButton, nullptr);
    QTest::mouseClick(wellButton, Qt::LeftButton);
    // The panel is shared and belongs to no single control. The pick reaches the outline because
    // its well was clicked just before, so the two steps must keep this order.
    platform::ColorPanel::shared().setColor(QColor(Qt::red));  // the user's pick in the colour panel
    // Waits for all edits together. Exact comparison is fine for the colour: pure red has channels
    // of 255 and 0, which become 1.0 and 0.0 without rounding.
    ASSERT_TRUE(until([&] {
        const EditTitlesForm& form = state().editTitlesForm;
        return form.fontSize == 72 && form.outlineEffect.isEnabled && form.dropShadowEffect.isEnabled &&
               form.outlineEffect.color.red == 1.0 && form.outlineEffect.color.green == 0.0;
    })) << "the edits reach the form: size " << state().editTitlesForm.fontSize << ", outline "
        << state().editTitlesForm.outlineEffect.isEnabled << " red " << state().editTitlesForm.outlineEffect.color.red
        << " green " << state().editTitlesForm.outlineEffect.color.green << ", shadow "
        << state().editTitlesForm.dropShadowEffect.isEnabled;
    // Takes a new picture on each try, as the preview may be drawn some time after the form has
    // changed.
    EXPECT_TRUE(until([&] { return editor->titlesPreview()->grab().toImage() != before; })) << "the preview shows them";
    window_->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/journey-edited-titles.png"));
    editor->titlesPreview()->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/journey-preview-after.png"));

    EXPECT_EQ(exportedSRT(), fixtureCues()) << "the SRT reads back with the cues shown";
    const fs::path document = harness_.root.path() / "delivered.fcpxml";
    ASSERT_TRUE(clickControl(AccessibilityIds::Captions::editTitlesExportFCPXML));
    ASSERT_TRUE(until([&] { return fs::exists(document) && fs::file_size(document) > 0; }));
    settle();
    std::ifstream stream(document);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // The closing quote is left out on purpose, so both "72" and "72.0" are found.
    EXPECT_NE(text.find("fontSize=\"72"), std::string::npos) << "the size";
    // The outline with its red colour: "strokeColor" holds red, green, blue and alpha.
    const auto stroke = text.find("strokeColor=\"");
    ASSERT_NE(stroke, std::string::npos) << "the outline";
    // strokeColor=" is 13 characters long, so the value begins at stroke + 13 and ends before the
    // next quote. With stroke at 100 and that quote at 120, substr(113, 7) cuts out a text such as
    // "1 0 0 1".
    std::istringstream channels(text.substr(stroke + 13, text.find('"', stroke + 13) - stroke - 13));
    double red = -1, green = -1, blue = -1;
    channels >> red >> green >> blue;
    EXPECT_EQ(red, 1.0) << "the outline's colour";
    EXPECT_EQ(green, 0.0);
    EXPECT_EQ(blue, 0.0);
    EXPECT_NE(text.find("shadowColor="), std::string::npos) << "the drop shadow";
    // Searches for the cue's plain text. XML escapes characters such as & and <, so a fixture cue
    // containing one would not be found this way.
    for (const auto& cue : fixtureCues()) EXPECT_NE(text.find(cue), std::string::npos) << cue;
    fcpxmltest::expectValidDocument(text, "loomcut-journey", TESSALOOM_BINARY_DIR);
}

// Quit in Edit Titles, start again, resume, "Start new generation", drop a file: the new file's
// generate screen comes up, and no trailing item of the screen that went is left on it.
TEST_F(LoomcutJourney, AResumedSessionStartedAgainTakesADroppedFile) {
    const fs::path first = media("interview.wav");
    open();
    ASSERT_TRUE(drop(first));
    ASSERT_TRUE(generate(true));
    ASSERT_TRUE(until([&] { return shown<EditTitlesComponent>() != nullptr; }));
    EXPECT_EQ(shownCues(fixtureCues().size()), fixtureCues());
    window_->hide();  // quitting keeps the open session
    window_.reset();
    // Proves the session was written before the second start. These defaults belong to the
    // harness, not to the window, so the next open() reads them.
    ASSERT_TRUE(harness_.defaults->data(std::string(SavedSession::storageKey)));

    open();
    ASSERT_TRUE(click(journeyText("session_restore_continue")));
    ASSERT_TRUE(until([&] { return shown<EditTitlesComponent>() != nullptr; }));
    EXPECT_EQ(shownCues(fixtureCues().size()), fixtureCues()) << "the resumed session shows its cues";
    settle();
    window_->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/journey-resumed-session.png"));
    ASSERT_TRUE(click(journeyText("text_preferences_start_new_generation")));
    // Also waits until the form has let go of the old file, so that a selected file seen later can
    // only come from the new drop.
    ASSERT_TRUE(until([&] { return shown<SelectFileComponent>() != nullptr && !state().selectFileForm.selectedFile; }));

    // On the way, the settings menu's "Clear cache" asks first, and Esc closes the question.
    ASSERT_TRUE(chooseFromSettings(journeyText("captions_clear_cache")));
    using AccessibilityIds::CaptionsRoot;
    ASSERT_TRUE(until([&] { return control(CaptionsRoot::clearCacheAlert) != nullptr; })) << "no confirmation";
    QTest::keyClick(control(CaptionsRoot::clearCacheAlert), Qt::Key_Escape);
    ASSERT_TRUE(until([&] { return control(CaptionsRoot::clearCacheAlert) == nullptr; })) << "Esc left it open";

    const fs::path second = media("second take.wav");
    ASSERT_TRUE(drop(second));
    ASSERT_TRUE(until([&] { return shown<GenerateCaptionsSetupView>() != nullptr; }));
    settle();
    ASSERT_TRUE(state().selectFileForm.selectedFile);
    // The name leaves out the extension: "second take.wav" becomes "second take". The space shows
    // that the path survives its trip through a file URL.
    EXPECT_EQ(state().selectFileForm.selectedFile->name, "second take");
    EXPECT_EQ(button(journeyText("text_preferences_start_new_generation")), nullptr)
        << "the edit-titles screen's button went with it";
    // Waits in real time so that the picture shows the page at rest.
    QTest::qWait(600);  // the pushed page's slide ends
    window_->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/journey-dropped-after-start-over.png"));
}

// The on-device road with a model from the hub: its download shows its progress, the transcription
// starts, and Cancel stops the recogniser's computation under way (through its abort callback) and
// brings back the setup with the file still chosen.
TEST_F(LoomcutJourney, OnTheDeviceTheModelDownloadsAndCancelStopsTheRecogniser) {
    whisper::FakeWhisperApi::Script script;
    script.passes.push_back({{whisper::FakeWhisperApi::ScriptSegment{0, 150, " Heard.", {}}}, 50});
    script.passes.push_back({{whisper::FakeWhisperApi::ScriptSegment{150, 300, " Never heard.", {}}}, 100});
    // Without a computation that cannot end by itself, the run might be over before Cancel is
    // clicked, and the test would prove nothing about stopping it.
    script.computesUntilAbortedAt = 1;  // a computation that goes on until it is told to stop
    whisper_->setScript(script);
    open();
    const fs::path speech = harness_.root.path() / "media" / "talk.wav";
    // Real audio, since this road decodes the file, copied to the name that is checked after the
    // cancel. copy_file throws if the target exists; the home is new for each test, so it does
    // not.
    fs::copy_file(testmedia::ffmpeg("journey-speech.wav", testmedia::speechSource(16000, 3)), speech);
    ASSERT_TRUE(drop(speech));
    ASSERT_TRUE(generate(false));

    DownloadStageProgressView* download = nullptr;
    ASSERT_TRUE(until([&] {
        download = shown<DownloadStageProgressView>();
        const auto* stage = state().generateCaptionsForm.progress.as<GeneratingStage::DownloadingModel>();
        // Strictly between 0 and 1, so the download is caught under way and not merely at its
        // start or end. The stage pointer is null while another stage is current, hence the check
        // before it is read.
        return download && stage && stage->progress.progress > 0 && stage->progress.progress < 1;
    })) << "the model's download shows its progress";
    // Looks the button up on each call and skips hidden ones, so it follows the page that is shown
    // now.
    const auto back = [&]() -> QAbstractButton* {
        for (auto* candidate : window_->findChildren<QAbstractButton*>(QStringLiteral("stackBackButton"))) {
            if (candidate->isVisible()) return candidate;
        }
        return nullptr;
    };
    ASSERT_NE(back(), nullptr);
    EXPECT_TRUE(until([&] { return !back()->isEnabled(); })) << "Back is disabled while a generation runs";
    auto* backButton = dynamic_cast<StyledButton*>(back());
    ASSERT_NE(backButton, nullptr);
    // Checked apart from isEnabled(): a button that sets its own look could be disabled and still
    // be drawn as enabled.
    EXPECT_EQ(backButton->currentLook(), buttonLook(PlainButtonStyle{false}, {})) << "and it looks disabled";
    // The streamed parts are evaluated only when the assertion fails, and the alert is read only
    // if one is presented.
    ASSERT_TRUE(until([&] { return shown<WhisperGeneratingView>() != nullptr && whisper_->fullCalls() == 1; }))
        << "the transcription starts with the downloaded model (stage "
        << static_cast<int>(state().generateCaptionsForm.progress.tag()) << ", alert "
        << (state().generateCaptionsForm.alert.isPresented()
                ? unaflow::AlertBuilder::buildAlert(*state().generateCaptionsForm.alert.status.style()).message.value_or("")
                : std::string("none"))
        << ", runs " << whisper_->fullCalls() << ")";
    // The test never chooses a model, so this also pins small as the one the setup starts with.
    EXPECT_TRUE(fs::exists(WhisperModelsManager::modelURL(WhisperModelType::small)));

    ASSERT_TRUE(clickControl(AccessibilityIds::GenerateCaptions::buttonForCancel));
    // Both conditions are needed: the setup could come back while the recogniser was still
    // computing, and an aborted pass alone does not show that the user can go on.
    ASSERT_TRUE(testsupport::runEventsUntil(
        [&] { return whisper_->abortedPasses() == 1 && shown<GenerateCaptionsSetupView>() != nullptr; },
        {harness_.main, harness_.pool}, std::chrono::seconds(20)))
        << "the computation under way was stopped and the setup came back";
    settle();
    EXPECT_TRUE(state().generateCaptionsForm.progress.as<GeneratingStage::None>());
    ASSERT_TRUE(state().selectFileForm.selectedFile);
    EXPECT_EQ(state().selectFileForm.selectedFile->name, "talk");
    EXPECT_FALSE(state().generateCaptionsForm.alert.isPresented()) << "a cancel is no failure";
    // back() may return null, so it is tested before it is asked.
    EXPECT_TRUE(back() && back()->isEnabled()) << "and enabled again once it has stopped";
}

// Generate in the cloud, Back, generate on this machine: the new cues are the ones shown and exported.
TEST_F(LoomcutJourney, ANewResultReplacesTheCuesShownAndExported) {
    whisper::FakeWhisperApi::Script script;
    script.passes.push_back({{whisper::FakeWhisperApi::ScriptSegment{0, 150, " Made on this machine.", {}}}, 100});
    whisper_->setScript(script);
    open();
    // Real audio: the on-device road decodes it before the recogniser hears it.
    const fs::path speech = harness_.root.path() / "media" / "interview.wav";
    fs::copy_file(testmedia::ffmpeg("journey-speech.wav", testmedia::speechSource(16000, 3)), speech);
    openDialog_->answer = speech;
    ASSERT_TRUE(clickControl(AccessibilityIds::CaptionsRoot::selectFileButton));
    ASSERT_TRUE(generate(true));
    EXPECT_EQ(shownCues(fixtureCues().size()), fixtureCues());
    EXPECT_EQ(exportedSRT(), fixtureCues());

    // Back leads from the titles to the generate screen; generate() then waits for the setup to be
    // shown.
    ASSERT_TRUE(click(journeyText("common_back")));
    ASSERT_TRUE(generate(false));
    // The script's text begins with a space and the expected cue does not: the space is trimmed on
    // the way to the list and the file.
    const std::vector<std::string> made{"Made on this machine."};
    // The wait goes by row count, so it tells the new list from the old one only while the fixture
    // transcript has more than this one cue.
    EXPECT_EQ(shownCues(made.size()), made) << "the list shows the new result";
    // exportedSRT() removes the cloud result's file first, so these cues come from a new export.
    EXPECT_EQ(exportedSRT(), made) << "what is shown is what is exported";
}

}  // namespace
}  // namespace tessaloom
