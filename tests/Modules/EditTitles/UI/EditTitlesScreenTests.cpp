// The edit-titles screen over a test store: loading, the commands and their buttons, the header, the
// reset confirmation, the navigation-bar button, the cue list and its selection, panels that survive
// edits, and PNG renders under the build folder (edit-titles/<case>.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAnimationDriver>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include "AccessibilityIds/Captions.h"
#include "AccessibilityIds/TextEffects.h"
#include "AccessibilityIds/TextPreferences.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/TrailingNavigationBar.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/Captions/Middlewares/FCPXMLConvertionFlow.h"
#include "Modules/Captions/UI/CaptionsAlertOverlay.h"
#include "Modules/EditTitles/UI/EditTitlesContainer.h"
#include "Modules/SubtitlesList/UI/CueListModel.h"
#include "Modules/SubtitlesList/UI/SubtitlesListContainer.h"
#include "Modules/TextBackground/UI/TextBackgroundContainer.h"
#include "Modules/TextEffects/DropShadow/UI/DropShadowEffectContainer.h"
#include "Modules/TextEffects/Face/UI/FaceEffectContainer.h"
#include "Modules/TextEffects/Glow/UI/GlowEffectContainer.h"
#include "Modules/TextEffects/Outline/UI/OutlineEffectComponent.h"
#include "Modules/TextEffects/Outline/UI/OutlineEffectContainer.h"
#include "Modules/TextPreferences/UI/TextPreferencesContainer.h"
#include "Modules/TitlesPreview/UI/TitlesPreviewContainer.h"
#include "Modules/TitlesSettings/UI/TitlesSettingsContainer.h"
#include "Platform/Localizer.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/FakeServices.h"
#include "EditTitlesPictures.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using AccessibilityIds::Captions;
using testing::RecordingAppMiddleware;

// Looks a control up by type and object name together, the name being the accessibility value of
// `id`. A miss is reported without ending the test and null comes back, so callers that use the
// result at once rely on the control being there, and those that can't should check it first.
template <class W>
W* part(const QWidget& root, Captions id) {
    auto* found = root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
    // A fatal ASSERT can't be used here, because it returns void from the function it stands in
    // and this one returns a pointer.
    EXPECT_TRUE(found) << AccessibilityIds::elementValue(id);
    return found;
}

// Gives each listed number a cue of 2.5 seconds, starting three seconds after the one before, so
// cues never overlap. Numbers {5, 6, 7} become 0.000 to 2.500, 3.000 to 5.500 and 6.000 to 8.500.
// The numbers are used as given, so repeats and gaps stay, which lets tests tell a cue's number
// from its place in the list.
captions::Subtitles numberedCues(const std::vector<std::int64_t>& positions, const std::string& text = "") {
    captions::Subtitles subtitles;
    std::uint64_t second = 0;
    for (const std::int64_t position : positions) {
        captions::Subtitles::Cue cue;
        cue.position = position;
        cue.startTime = captions::Subtitles::Time::fromFields(0, 0, second, 0);
        cue.endTime = captions::Subtitles::Time::fromFields(0, 0, second + 2, 500);
        // An empty `text` asks for the generated sentence, so a cue with blank text can't be made
        // through this parameter; a test that needs one clears the field afterwards.
        cue.text = text.empty() ? "Cue number " + std::to_string(position) + " says something" : text;
        subtitles.cues.push_back(cue);
        second += 3;
    }
    return subtitles;
}

// Numbers run from 1 to `count`, so here a cue's number equals its place: cuesOf(4) holds 1, 2, 3,
// 4. A count of zero gives no cues.
captions::Subtitles cuesOf(int count) {
    std::vector<std::int64_t> positions;
    for (int i = 1; i <= count; ++i) positions.push_back(i);
    return numberedCues(positions);
}

// Raw SRT text rather than decoded cues, so a screen given it has to go through the container's
// own decoding. Three blocks, each ended by a blank line, are what the tests count as 3 cues.
constexpr const char* fixtureSRT =
    "1\n00:00:01,000 --> 00:00:03,000\nWelcome to the show\n\n"
    "2\n00:00:03,500 --> 00:00:06,000\nToday we cut titles\n\n"
    "3\n00:00:06,500 --> 00:00:09,000\nfor a whole film\n";

// A store whose state starts as `setUp` leaves it, with a recorder of every action.
struct TestStore {
    // The executors are declared before the store built from them, so this struct lets go of the
    // store first when it is destroyed.
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<RecordingAppMiddleware> recorder;

    // `setUp` changes the state before the store takes it over, so the starting values arrive
    // without any action and the recorder stays empty until something is really dispatched.
    explicit TestStore(const std::function<void(AppState&)>& setUp = {}) {
        AppState state(roottest::FakeServices().services());
        // Set before `setUp` runs, so every test starts from false and one that needs the
        // first-time case can still turn it on.
        state.editTitlesForm.isFirstTimeOpeningInFCP.setWrappedValue(false);
        if (setUp) setUp(state);
        store = unaflow::EnvironmentStore<AppState>::create(
            std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        recorder = unaflow::subscribe<RecordingAppMiddleware>(*store);
    }
    const AppState& state() const { return *store->state(); }
    const EditTitlesForm& form() const { return store->state()->editTitlesForm; }
    // The ASSERT leaves only this function. After a failed settle the test goes on with a recorded
    // failure, and its later checks may then read a state that is not final.
    void settle() { ASSERT_TRUE(testsupport::settle({main, pool})); }
    template <class A>
    std::size_t count() const {
        return RecordingAppMiddleware::count<A>(recorder->actions());
    }
};

// The whole screen over a store, shown at 1400 × 900.
struct Screen : TestStore {
    // Held in the derived struct, so the widgets are destroyed before the store, executors and
    // recorder of the base. Tests also reset it early to see what is left once the screen is gone.
    std::unique_ptr<EditTitlesContainer> container;

    // Without a result of its own, a form that holds cues shows them as a resumed session does (under
    // a placeholder result), and an empty form gets the fixture's cues.
    explicit Screen(const std::function<void(AppState&)>& setUp = {}, CaptionsInfo captions = {}) : TestStore(setUp) {
        // A subtitles value with no cues in it counts as empty too. So there are three outcomes:
        // captions passed in are used as they are, a form with cues keeps the empty placeholder
        // result, and otherwise the fixture is filled in.
        const bool holdsCues = form().subtitles && !form().subtitles->cues.empty();
        if (captions.captions.empty() && !holdsCues) {
            captions.captions = fixtureSRT;
            captions.srtFileURL = "/cache/interview.srt";
        }
        // Loading belongs to the shown container, so the constructor settles only after show(). A
        // test can then read the form on its next line without waiting itself.
        container = std::make_unique<EditTitlesContainer>(store, std::move(captions));
        container->resize(1400, 900);
        container->show();
        settle();
    }
    EditTitlesComponent& view() const { return *container->component(); }
    template <class W>
    W* find(Captions id) const {
        return part<W>(*container, id);
    }
};

// The common starting point of a session with work in it. The subtitles URL is what gives the
// export buttons their file, and the language is what makes the language row appear; tests take
// one of them away to see its effect. Six cues, against the fixture's three, let a test tell kept
// cues from replaced ones.
void withLoadedCues(AppState& state) {
    state.editTitlesForm.subtitles = numberedCues({1, 2, 3, 4, 5, 6});
    state.editTitlesForm.subtitlesURL = fs::path("/cache/interview.srt");
    state.selectFileForm.selectedFile = AudioFile{"interview.mp4", "/media/interview.mp4"};
    state.generateCaptionsForm.selectedLanguage = ModelLanguageType::en;
}

// --- loading -------------------------------------------------------------------------------------

TEST(EditTitlesScreen, LoadingFillsTheFormWithANewResultAndLeavesARestoredSessionAlone) {
    // With no setup and no result, Screen supplies the fixture, so this is the path of a first
    // load: text in, three cues and their file URL in the form.
    Screen fresh;
    ASSERT_TRUE(fresh.form().subtitles);
    EXPECT_EQ(fresh.form().subtitles->cues.size(), 3U);
    EXPECT_EQ(fresh.form().subtitlesURL, fs::path("/cache/interview.srt"));

    // A restored session shows a placeholder result: the restored cues are the work, kept.
    TestStore restored(withLoadedCues);
    // An empty captions text is the placeholder. It is spelled out over a bare TestStore so that
    // nothing in Screen's constructor can stand in for it.
    EditTitlesContainer resumed(restored.store, CaptionsInfo{std::nullopt, std::string(), fs::path()});
    resumed.resize(1400, 900);
    resumed.show();
    restored.settle();
    EXPECT_TRUE(restored.recorder->actions().empty()) << "a restored form is not loaded again";
    EXPECT_EQ(restored.form().subtitles->cues.size(), 6U);

    // A new result replaces the cues an earlier one left.
    Screen replaced(withLoadedCues, CaptionsInfo{std::nullopt, fixtureSRT, "/cache/interview.srt"});
    // Three, not six, shows the new result won over the cues already in the form. Together with
    // the case above, it is the captions text that decides between loading and keeping.
    ASSERT_TRUE(replaced.form().subtitles);
    EXPECT_EQ(replaced.form().subtitles->cues.size(), 3U);
}

TEST(EditTitlesScreen, UndecodableCaptionsShowTheAlertAndChangeNothing) {
    CaptionsInfo broken;
    // The second line is where SRT expects "start --> end" times, so decoding fails there. The
    // text is not empty, so Screen passes it on instead of swapping in the fixture.
    broken.captions = "1\nthis is no time line\nHello\n";
    broken.srtFileURL = "/cache/broken.srt";
    Screen screen({}, broken);
    EXPECT_EQ(screen.count<unaflow::Actions::Error>(), 1U);
    // Both fields are checked because they belong together: a URL left behind without its cues
    // would give the export buttons a file for captions that could not be read.
    EXPECT_FALSE(screen.form().subtitles);
    EXPECT_FALSE(screen.form().subtitlesURL);
    EXPECT_TRUE(screen.form().alert.status.isPresented());
    EXPECT_TRUE(screen.find<QAbstractButton>(Captions::editTitlesRestart)->isEnabled()) << "the way out stays";
}

// --- the conversion buttons ----------------------------------------------------------------------

TEST(EditTitlesScreen, ButtonsConvertTheExportFileAndAreOffWithoutOne) {
    // The flag is turned on after the common state is loaded, so that the expected actions below
    // can show which conversions carry it.
    Screen screen([](AppState& state) {
        withLoadedCues(state);
        state.editTitlesForm.isFirstTimeOpeningInFCP.setWrappedValue(true);
    });
    // The order matters: the clicks follow it, and the expected actions further down are listed in
    // the same order.
    const Captions buttons[] = {Captions::editTitlesOpenInFCP, Captions::editTitlesExportFCPXML,
                                Captions::editTitlesExportSRT};
    for (const Captions id : buttons) {
        auto* button = screen.find<QAbstractButton>(id);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isEnabled());
        button->click();
    }
    // The middlewares (the recorder among them) take actions on their own queues.
    ASSERT_TRUE(screen.recorder->waitUntil(
        [](const auto& actions) { return RecordingAppMiddleware::count<Actions::ConvertSRT>(actions) >= 3; }));
    screen.settle();
    // Only the conversion actions are compared, in the order recorded, so other actions in between
    // don't disturb the result.
    std::vector<Actions::ConvertSRT> sent;
    for (const auto& action : screen.recorder->actions()) {
        if (const auto* convert = action.as<Actions::ConvertSRT>()) sent.push_back(*convert);
    }
    using ActionType = Actions::ConvertSRT::ActionType;
    const std::optional<fs::path> file = fs::path("/cache/interview.srt");
    // The third value follows the first-time flag for the two Final Cut Pro conversions and stays
    // false for the plain SRT export, although the flag is true in the form.
    EXPECT_EQ(sent, (std::vector<Actions::ConvertSRT>{{file, ActionType::open, true},
                                                       {file, ActionType::export_, true},
                                                       {file, ActionType::exportSRT, false}}));

    // Multi-line on without a re-flowed file: no export file, the buttons go off.
    screen.store->dispatch(unaflow::Actions::UpdateFormField(EditTitlesFormFields::isMultilineEnabled(), true));
    screen.settle();
    // The file for the export now has to be the re-flowed one, which is absent here, so the
    // original's URL being set does not keep the buttons on.
    for (const Captions id : buttons) EXPECT_FALSE(screen.find<QAbstractButton>(id)->isEnabled());
}

TEST(EditTitlesScreen, ACommandWithoutExportFileOnlyPrintsItsReport) {
    Screen screen([](AppState& state) {
        withLoadedCues(state);
        state.editTitlesForm.isMultilineEnabled = true;
    });
    // Taken after the constructor has settled, so whatever showing the screen dispatched is
    // already in the count and only the command itself could raise it.
    const auto before = screen.recorder->actions().size();
    ::testing::internal::CaptureStdout();
    // Calls the container directly, because in this state the button is disabled and a click on it
    // would do nothing. This checks the command's own guard behind the button.
    screen.container->convert(EditTitlesCommands::Conversion::exportSRT);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    screen.settle();
    // The report names the three inputs of the decision: multi-line is on, so the modified URL is
    // the one wanted, and that is nil even though the original URL is set.
    EXPECT_NE(printed.find("[DEBUG-TS-NOOP] exportSRT: getSubtitlesURL was nil\n- isMultilineEnabled: true\n"
                           "- subtitlesURL: /cache/interview.srt\n- modifiedSubtitlesURL: nil\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(screen.recorder->actions().size(), before) << "nothing dispatched, no alert";
    EXPECT_FALSE(screen.form().alert.status.isPresented());
}

// --- the header and the switches -----------------------------------------------------------------

TEST(EditTitlesScreen, HeaderControlsWriteTheForm) {
    Screen screen(withLoadedCues);
    auto* frameRate = screen.find<QComboBox>(Captions::editTitlesFrameRate);
    ASSERT_TRUE(frameRate);
    QStringList labels;
    for (int i = 0; i < frameRate->count(); ++i) labels << frameRate->itemText(i);
    EXPECT_EQ(labels, (QStringList{"23.98p", "24p", "25p", "29.97p", "30p", "50p", "59.94p", "60p"}));
    // Also pins the order of the picker's entries to the order of `allFPSOptions`, since entry i
    // has to write option i. If one list is reordered, the other must be too.
    for (std::size_t i = 0; i < captions::allFPSOptions.size(); ++i) {
        frameRate->setCurrentIndex(static_cast<int>(i));
        // QComboBox sends `activated` only for a choice made by the user, not for setCurrentIndex,
        // so the test sends it by hand. The index check after settling shows that the state coming
        // back selects the same entry.
        emit frameRate->activated(static_cast<int>(i));
        screen.settle();
        EXPECT_EQ(screen.form().preferredFrameRate, captions::allFPSOptions[i]);
        EXPECT_EQ(frameRate->currentIndex(), static_cast<int>(i));
    }

    auto* landscape = screen.find<QAbstractButton>(Captions::editTitlesResolutionLandscape);
    auto* vertical = screen.find<QAbstractButton>(Captions::editTitlesResolutionVertical);
    // Nothing in the setup picks a resolution, so landscape being checked is the form's starting
    // value. After the click both buttons are read again, since exactly one of the two must be on.
    EXPECT_TRUE(landscape->isChecked());
    EXPECT_FALSE(vertical->isChecked());
    vertical->click();
    screen.settle();
    EXPECT_EQ(screen.form().selectedResolution, captions::Resolution::verticalUltraHD);
    EXPECT_TRUE(vertical->isChecked());
    EXPECT_FALSE(landscape->isChecked());

    screen.find<QAbstractButton>(Captions::editTitlesRestart)->click();
    screen.settle();
    // Restart sends GoToStartCaptions, which is a different action from the ResetCaptions of the
    // navigation-bar button.
    EXPECT_EQ(screen.count<Actions::GoToStartCaptions>(), 1U);
}

TEST(EditTitlesScreen, LanguageRowOnlyWithALanguage) {
    Screen with(withLoadedCues);
    EXPECT_TRUE(with.find<QWidget>(Captions::editTitlesLanguageRow)->isVisible());
    Screen without([](AppState& state) {
        withLoadedCues(state);
        state.generateCaptionsForm.selectedLanguage = std::nullopt;
        state.selectFileForm.selectedFile = std::nullopt;
    });
    EXPECT_FALSE(without.find<QWidget>(Captions::editTitlesLanguageRow)->isVisible());
    // The restart button is still there, so the row is hidden on its own and not because the whole
    // header went with it.
    EXPECT_TRUE(without.find<QWidget>(Captions::editTitlesRestart)->isVisible());
}

// --- the reset confirmation ----------------------------------------------------------------------

// Runs the confirmation's fade to its end.
// Animations move only when a test sets their time: on a loaded machine a fade would otherwise move
// between two looks at it.
class FrozenAnimationClock : public QAnimationDriver {
public:
    // Once installed, this driver supplies Qt's animation time, and since that time stands at 0 a
    // running animation doesn't advance by itself; setCurrentTime still moves it. The object must
    // outlive the animations a test looks at, so it is declared before the screen.
    FrozenAnimationClock() { install(); }
    ~FrozenAnimationClock() override { uninstall(); }
    FrozenAnimationClock(const FrozenAnimationClock&) = delete;
    FrozenAnimationClock& operator=(const FrozenAnimationClock&) = delete;

    qint64 elapsed() const override { return 0; }
};

// Jumps to the end that lies in the fade's direction: the full duration when fading in, 0 when
// fading out. Reaching that end finishes the animation, which is what lets the overlay hide after
// a fade out. Without a running fade it does nothing, so it can be called whether or not showing
// started one.
void endFade(CaptionsAlertOverlay& confirmation) {
    QVariantAnimation* fade = confirmation.fade();
    if (fade->state() != QAbstractAnimation::Running) return;
    fade->setCurrentTime(fade->direction() == QAbstractAnimation::Forward ? fade->duration() : 0);
    QApplication::processEvents();
}

// What the window shows on screen (its backing store) where `part` is, against the same place
// painted afresh: after the editor column scrolls, every row must be drawn where it now stands.
TEST(EditTitlesScreen, ScrollingTheEditorColumnRedrawsEveryRowWhereItNowStands) {
    Screen screen(withLoadedCues);
    screen.container->resize(1180, 560);  // short enough that the column scrolls
    screen.settle();
    QApplication::processEvents();
    QScrollArea* editors = screen.view().editors();
    QScrollBar* bar = editors->verticalScrollBar();
    // Makes sure there is real scrolling to do: with a shorter range the 40-pixel steps would end
    // almost at once and the comparison would prove little.
    ASSERT_GT(bar->maximum(), 200);
    auto* row = screen.container->findChild<QWidget*>(
        QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::TextPreferences::lineSpacingRow)));
    ASSERT_NE(row, nullptr);
    // Down by wheel-sized steps until the row is well inside the column, each step painted.
    for (int value = 0; value <= bar->maximum(); value += 40) {
        bar->setValue(value);
        QApplication::processEvents();
        // The row's position is translated to viewport coordinates, since scrolling moves the
        // content under a viewport that stays put. The loop stops once the whole row is visible
        // with its top in the upper half, which leaves it room to stay in view during the short
        // steps that follow.
        const QRect inViewport(row->mapTo(editors->viewport(), QPoint(0, 0)), row->size());
        if (editors->viewport()->rect().contains(inViewport) && inViewport.top() < editors->viewport()->height() / 2) break;
    }
    // Then a few short steps while the row is in view, as a trackpad scrolls.
    for (int step = 0; step < 6; ++step) {
        // Six steps alternate 7 down and 3 up, so the net move is 3 × (7 − 3) = 12 pixels unless
        // the bar reaches its end. Going both ways exposes strips at the top as well as at the
        // bottom.
        bar->setValue(bar->value() + (step % 2 == 0 ? 7 : -3));
        QApplication::processEvents();
    }
    QApplication::processEvents();
    // In the container's coordinates this time, because both pictures below are cut from the
    // container and must cover the same area.
    const QRect area(row->mapTo(screen.container.get(), QPoint(0, 0)), row->size());
    ASSERT_TRUE(screen.container->rect().contains(area));
    // Reads pixels already on the screen, while grab() below asks the widgets to paint again. Only
    // the first can hold stale pixels. Both are brought to the same format so that their pixel
    // values can be compared directly.
    const QImage shown = screen.container->screen()
                             ->grabWindow(screen.container->winId(), area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage painted = screen.container->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // The loops take their bounds from `shown` alone, so a size difference has to end the test
    // before they read `painted`.
    ASSERT_EQ(shown.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) differing += shown.pixel(x, y) != painted.pixel(x, y);
    }
    // The two pictures are written for any difference, even one small enough to pass, so a person
    // can see what differed.
    if (differing != 0) {
        shown.save(QStringLiteral(TESSALOOM_BINARY_DIR "/scrolled-row-on-screen.png"));
        painted.save(QStringLiteral(TESSALOOM_BINARY_DIR "/scrolled-row-painted.png"));
    }
    // Less than one pixel in a hundred may differ. A row of 300 × 30 has 9000 pixels, so 89
    // differing ones pass and 90 fail.
    EXPECT_LT(differing, shown.width() * shown.height() / 100) << "the line spacing row shows stale pixels after scrolling";
}

TEST(EditTitlesScreen, ResetConfirmationCancelsOrResets) {
    Screen screen([](AppState& state) {
        withLoadedCues(state);
        // A size that is not the default, so that both outcomes show in one field: cancelling
        // leaves 90, resetting moves away from it.
        state.editTitlesForm.fontSize = 90;
    });
    CaptionsAlertOverlay& confirmation = *screen.view().confirmation();
    EXPECT_FALSE(confirmation.isVisible()) << "no dimming without the intent";
    // Raises the question through the form's intent, the flag the overlay follows, and then ends
    // the fade so that the checks and clicks after it meet a fully shown card.
    const auto ask = [&] {
        screen.store->dispatch(unaflow::Actions::UpdateFormField(EditTitlesFormFields::resetPreferencesIntent(), true));
        screen.settle();
        EXPECT_TRUE(confirmation.isPresented() && confirmation.isVisible());
        endFade(confirmation);
    };
    ask();
    EXPECT_EQ(confirmation.card()->size(), QSize(352, 158));
    EXPECT_EQ(confirmation.geometry(), screen.view().rect());
    // The card's buttons are found by index: 0 is Cancel and 1 is Reset. Changing their order in
    // the alert changes what these names find.
    auto* cancel = confirmation.findChild<QAbstractButton*>("alertAction0");
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), "Cancel");
    const auto* reset = dynamic_cast<StyledButton*>(confirmation.findChild<QAbstractButton*>("alertAction1"));
    ASSERT_TRUE(reset);
    EXPECT_EQ(std::get<AlertButtonStyle>(reset->buttonStyle()).backgroundColor, NamedColors::warning()) << "Reset is the red one";
    // Return takes the safe default, and cancels.
    QTest::keyClick(confirmation.card(), Qt::Key_Return);
    screen.settle();
    EXPECT_FALSE(screen.form().resetPreferencesIntent);
    // Two separate states: `isPresented` drops as soon as the intent is cleared, while the widget
    // stays visible until its fade out has ended.
    EXPECT_FALSE(confirmation.isPresented());
    endFade(confirmation);
    EXPECT_FALSE(confirmation.isVisible());
    EXPECT_EQ(screen.form().fontSize, 90) << "cancel leaves the preferences";

    // Asking a second time works because cancelling put the intent back to false, so setting it to
    // true is a change again.
    ask();
    confirmation.findChild<QAbstractButton*>("alertAction1")->click();
    screen.settle();
    EXPECT_EQ(screen.count<Actions::ResetTextPreferences>(), 1U);
    EXPECT_FALSE(screen.form().resetPreferencesIntent);
    EXPECT_FALSE(confirmation.isPresented());
    endFade(confirmation);
    EXPECT_FALSE(confirmation.isVisible());
    EXPECT_NE(screen.form().fontSize, 90);
}

TEST(EditTitlesScreen, ResetConfirmationFadesInAndOut) {
    // Declared first so that it is in place before the screen starts any animation and is removed
    // only after the screen is destroyed.
    const FrozenAnimationClock clock;
    Screen screen(withLoadedCues);
    CaptionsAlertOverlay& confirmation = *screen.view().confirmation();
    QVariantAnimation* fade = confirmation.fade();
    // An overlay without an opacity effect is drawn fully opaque, so a missing effect reads as
    // 1.0.
    const auto opacity = [&] {
        auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(confirmation.graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    const auto intent = [&](bool wanted) {
        screen.store->dispatch(unaflow::Actions::UpdateFormField(EditTitlesFormFields::resetPreferencesIntent(), wanted));
        screen.settle();
    };

    intent(true);
    ASSERT_EQ(fade->state(), QAbstractAnimation::Running) << "a shown screen fades the confirmation in";
    fade->setCurrentTime(fade->duration() / 4);
    const double quarter = opacity();
    EXPECT_GT(quarter, 0.0);
    EXPECT_LT(quarter, 1.0);
    fade->setCurrentTime(fade->duration() / 2);
    EXPECT_GT(opacity(), quarter) << "the fade moves one way";
    endFade(confirmation);
    EXPECT_DOUBLE_EQ(opacity(), 1.0);

    intent(false);
    EXPECT_TRUE(confirmation.isVisible()) << "it stays while it fades out";
    ASSERT_EQ(fade->direction(), QAbstractAnimation::Backward);
    // Running backward, time goes from the full duration down to 0, so the middle is a partly
    // faded card and 0 is where it is hidden.
    fade->setCurrentTime(fade->duration() / 2);
    EXPECT_LT(opacity(), 1.0);
    endFade(confirmation);
    EXPECT_FALSE(confirmation.isVisible());

    // Asked again half way out: it turns back from where it is, neither from nothing nor at once.
    intent(true);
    endFade(confirmation);
    intent(false);
    fade->setCurrentTime(fade->duration() / 2);
    const double halfWayOut = opacity();
    intent(true);
    EXPECT_EQ(fade->direction(), QAbstractAnimation::Forward);
    // Turning round keeps the current time and changes only the direction. A fade started anew
    // would fall below `halfWayOut`, and one that jumped to its end would give 1.0; the two checks
    // rule out both.
    EXPECT_GE(opacity(), halfWayOut);
    EXPECT_LT(opacity(), 1.0);
    endFade(confirmation);
    EXPECT_TRUE(confirmation.isVisible());
}

// --- the navigation-bar button -------------------------------------------------------------------

TEST(EditTitlesScreen, TrailingButtonFollowsTheScreen) {
    Screen screen(withLoadedCues);
    TrailingNavigationBar* bar = TrailingNavigationBar::of(screen.container.get());
    EXPECT_TRUE(bar->isVisible());
    // Both widths checked in this test fit minus half the width, less 20: 1400 gives -720 and,
    // after the resize, 1000 gives -520.
    EXPECT_DOUBLE_EQ(bar->offset(), -720);
    ASSERT_TRUE(bar->content());
    // The content is a function that builds the items, hence the two calls: one fetches the
    // builder, the other runs it. The widget it returns belongs to the caller, here through the
    // unique_ptr.
    std::unique_ptr<QWidget> button(bar->content()());
    auto* start = qobject_cast<QAbstractButton*>(button.get());
    ASSERT_TRUE(start);
    start->click();
    screen.settle();
    EXPECT_EQ(screen.count<Actions::ResetCaptions>(), 1U);

    screen.container->resize(1000, 900);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(bar->offset(), -520);
    screen.container->hide();
    EXPECT_FALSE(bar->isVisible());
    // Hiding the screen also takes its offset back, so the next screen to use the bar does not
    // start from this one's position.
    EXPECT_DOUBLE_EQ(bar->offset(), 0);
}

// A screen deleted while shown (its page went, it was never hidden) takes its items with it: the bar
// never builds them again, and a button built before does nothing.
TEST(EditTitlesScreen, TrailingButtonGoesWithADeletedScreen) {
    Screen screen(withLoadedCues);
    TrailingNavigationBar* bar = TrailingNavigationBar::of(screen.container.get());
    ASSERT_TRUE(bar->isVisible());
    std::unique_ptr<QWidget> button(bar->content()());
    auto* start = qobject_cast<QAbstractButton*>(button.get());
    ASSERT_TRUE(start);
    // A copy, so it stays callable after the bar has dropped its own content.
    const auto builder = bar->content();

    // Only the container goes. The bar, the button held above and the store in the base struct
    // live on, so a late click can still be made and any action from it would be counted.
    screen.container.reset();
    EXPECT_FALSE(bar->isVisible()) << "the items went with their screen";
    EXPECT_FALSE(bar->content());
    EXPECT_EQ(builder(), nullptr) << "a builder kept elsewhere builds nothing for a screen that is gone";
    start->click();
    screen.settle();
    EXPECT_EQ(screen.count<Actions::ResetCaptions>(), 0U);
}

// --- the routing and the panels ------------------------------------------------------------------

TEST(EditTitlesRoutingViews, EveryRouteBuildsItsPanel) {
    TestStore store(withLoadedCues);
    const EditTitlesRoutingViews routing{store.store};
    using Route = EditTitlesRouting::Route;
    // Pairs each route with a check on the dynamic type of the widget built for it; the cast gives
    // null for any other panel. A route added later is covered only once it has a row here.
    const std::vector<std::pair<Route, std::function<bool(QWidget*)>>> expected{
        {Route::textPreferences, [](QWidget* w) { return dynamic_cast<TextPreferencesContainer*>(w); }},
        {Route::textBackground, [](QWidget* w) { return dynamic_cast<TextBackgroundContainer*>(w); }},
        {Route::titlesSettings, [](QWidget* w) { return dynamic_cast<TitlesSettingsContainer*>(w); }},
        {Route::titlesPreview, [](QWidget* w) { return dynamic_cast<TitlesPreviewContainer*>(w); }},
        {Route::subtitlesList, [](QWidget* w) { return dynamic_cast<SubtitlesListContainer*>(w); }},
        {Route::outlineEffect, [](QWidget* w) { return dynamic_cast<OutlineEffectContainer*>(w); }},
        {Route::faceEffect, [](QWidget* w) { return dynamic_cast<FaceEffectContainer*>(w); }},
        {Route::glowEffect, [](QWidget* w) { return dynamic_cast<GlowEffectContainer*>(w); }},
        {Route::dropShadowEffect, [](QWidget* w) { return dynamic_cast<DropShadowEffectContainer*>(w); }},
    };
    for (const auto& [route, isRight] : expected) {
        const auto view = routing.view(route);
        // The view is tested for null first, and the failure prints the route as a number because
        // the enum has no text form here.
        EXPECT_TRUE(view && isRight(view.get())) << static_cast<int>(route);
    }
}

TEST(EditTitlesScreen, AnEditLeavesThePanelsAndTheirScrollingAsTheyWere) {
    Screen screen(withLoadedCues);
    QScrollArea* editors = screen.view().editors();
    ASSERT_TRUE(editors);
    // Kept as pointers, so the comparison at the end shows that the very same panel widgets are
    // still there in the same order. Panels rebuilt to look alike would fail it.
    const QList<QWidget*> panels = editors->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);

    // Open the outline's section and put the keyboard in a field of the text panel.
    EffectEditorSection* outline = nullptr;
    for (QWidget* child : editors->widget()->findChildren<QWidget*>()) {
        if (auto* section = dynamic_cast<OutlineEffectComponent*>(child)) outline = section;
    }
    ASSERT_TRUE(outline);
    // Searched inside the outline's section only, so a chevron in another section can't be picked
    // up by the same id.
    auto* chevron = outline->findChild<QAbstractButton*>(
        QString::fromStdString(AccessibilityIds::elementValue(AccessibilityIds::TextEffects::sectionChevron)));
    ASSERT_TRUE(chevron);
    chevron->click();
    screen.settle();
    ASSERT_TRUE(outline->isExpanded());
    screen.container->activateWindow();
    // QApplication reports a focus widget only for the active window, so the focus checks would
    // fail with null if this step were left out.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.container.get()));
    auto* field = editors->widget()->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);

    // Measured after the section was opened, since that changes the column's height. The middle of
    // the range is used because a jump to the top or to the end would then both show.
    const int scrolled = editors->verticalScrollBar()->maximum() / 2;
    ASSERT_GT(scrolled, 20) << "the seven panels overflow the column";
    editors->verticalScrollBar()->setValue(scrolled);
    // Five edits, 51 to 55, so the form must end at 55. Each is settled on its own, which gives
    // the screen a full update per edit instead of one for them all.
    for (double size = 51; size < 56; ++size) {
        screen.store->dispatch(unaflow::Actions::UpdateFormField(EditTitlesFormFields::fontSize(), size));
        screen.settle();
    }
    EXPECT_EQ(editors->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(editors->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), panels);
    EXPECT_TRUE(outline->isExpanded()) << "an open section stays open";
    EXPECT_EQ(QApplication::focusWidget(), field) << "the focused field keeps the keyboard";
    EXPECT_EQ(screen.form().fontSize, 55);
}

// --- the cue list --------------------------------------------------------------------------------

SubtitlesListComponent::Props cueProps(captions::Subtitles subtitles, std::int64_t selection = 1,
                                      bool converting = false) {
    SubtitlesListComponent::Props props;
    props.subtitles = std::move(subtitles);
    // Despite its name this is a place counted from 1, not a cue's own number: with cues numbered
    // 5, 6, 7 a value of 1 selects the cue numbered 5.
    props.selectedCuePosition = selection;
    props.isConvertingSRT = converting;
    return props;
}

// The list alone, with no store behind it. Taps and keys are only noted down, and the selection
// doesn't follow them, because nothing passes new props back.
struct CueList {
    SubtitlesListComponent list;
    std::vector<std::int64_t> taps;

    explicit CueList(SubtitlesListComponent::Props props) {
        // The callback is set only for the props given here. Tests that later call setProps with
        // fresh cueProps replace it, and selections made after that are no longer noted in `taps`.
        props.selectCue = [this](std::int64_t place) { taps.push_back(place); };
        list.resize(420, 360);
        list.setProps(props);
        list.show();
        QApplication::processEvents();
    }
    std::vector<bool> selectedRows() const {
        // Asks the model rather than the picture, so it shows the new selection even while the
        // drawn highlight is still fading.
        std::vector<bool> rows;
        for (int row = 0; row < list.model()->rowCount(); ++row) {
            rows.push_back(list.model()->data(list.model()->index(row), CueListModel::isSelectedRole).toBool());
        }
        return rows;
    }
    void tap(int row) {
        // The rectangle is in viewport coordinates, so the click has to go to the viewport and not
        // to the list view itself. The row must be in view for the click to reach it.
        const QRect area = list.listView()->visualRect(list.model()->index(row));
        QTest::mouseClick(list.listView()->viewport(), Qt::LeftButton, {}, area.center());
    }
};

TEST(SubtitlesListComponent, RowsAreSelectedAndTappedByPlace) {
    CueList numbered(cueProps(numberedCues({5, 6, 7}), 1));
    EXPECT_EQ(numbered.selectedRows(), (std::vector<bool>{true, false, false}));
    numbered.tap(0);
    numbered.tap(2);
    // Rows 0 and 2 report places 1 and 3, not the cue numbers 5 and 7.
    EXPECT_EQ(numbered.taps, (std::vector<std::int64_t>{1, 3}));

    // Two cues share the number 1, and place 2 is the second of them. Matching by number would
    // have marked the third row instead, whose number is 2.
    CueList duplicates(cueProps(numberedCues({1, 1, 2}), 2));
    EXPECT_EQ(duplicates.selectedRows(), (std::vector<bool>{false, true, false}));
}

TEST(SubtitlesListComponent, UpAndDownStepTheSelectionWithinTheCues) {
    // Each key from the selection in the props; at either end the selection stays.
    struct Case {
        std::int64_t selected;
        Qt::Key key;
        std::vector<std::int64_t> taps;
    };
    // With three cues, Down from 2 gives 3 and Up from 2 gives 1, while Up from 1 and Down from 3
    // report nothing at all rather than the same place again.
    const Case cases[] = {{2, Qt::Key_Down, {3}}, {2, Qt::Key_Up, {1}}, {1, Qt::Key_Up, {}}, {3, Qt::Key_Down, {}}};
    for (const Case& c : cases) {
        CueList list(cueProps(numberedCues({5, 6, 7}), c.selected));
        EXPECT_NE(list.list.focusPolicy() & Qt::TabFocus, 0) << "the list is a stop of Tab";
        QTest::keyClick(&list.list, c.key);
        EXPECT_EQ(list.taps, c.taps) << c.selected << (c.key == Qt::Key_Up ? " up" : " down");
    }
    // Starts from place 2, where Down reports 3 in the first case above, so silence here comes
    // from the converting state and not from an end of the list.
    CueList converting(cueProps(numberedCues({5, 6, 7}), 2, true));
    QTest::keyClick(&converting.list, Qt::Key_Down);
    EXPECT_TRUE(converting.taps.empty()) << "nothing moves under the export's veil";
}

TEST(SubtitlesListComponent, ShowsTheTimeSpanAndTheVeilWhileConverting) {
    captions::Subtitles subtitles;
    // Every field has a different value, so a mix-up of hours, minutes, seconds or milliseconds
    // would show. The 4 milliseconds must come out as "004". The markup in the text is expected
    // back unchanged.
    subtitles.cues.push_back({1, captions::Subtitles::Time::fromFields(1, 2, 3, 4),
                              captions::Subtitles::Time::fromFields(1, 2, 8, 504), "<b>not bold</b>", {}});
    CueList list(cueProps(subtitles));
    EXPECT_EQ(list.list.model()->data(list.list.model()->index(0), CueListModel::timeTextRole).toString(),
              "01:02:03.004->01:02:08.504");
    EXPECT_EQ(list.list.model()->data(list.list.model()->index(0), CueListModel::cueTextRole).toString(),
              "<b>not bold</b>");
    EXPECT_FALSE(list.list.veil()->isVisible());
    // Turned on in a list already on display, as happens when an export starts, and the veil must
    // then cover the whole component.
    list.list.setProps(cueProps(subtitles, 1, true));
    EXPECT_TRUE(list.list.veil()->isVisible());
    EXPECT_EQ(list.list.veil()->geometry(), list.list.rect());
}

// The bands of pixel rows that hold ink in a picture: one per line of text drawn.
int inkedTextBands(const QImage& picture) {
    // The pixel next to the corner stands for the background, so the picture must have no ink
    // there.
    const QColor ground = picture.pixelColor(1, 1);
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < picture.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < picture.width() && !inked; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Adds up the red and green differences only; blue alone never counts. The sum has to
            // exceed 60, so a faint tint of 30 in each is still ground, while 31 and 30 is ink.
            inked = std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) > 60;
        }
        // A band is counted at its first inked row. Rows of blank, ink, ink, blank, ink give 2.
        // Things drawn side by side share a band, because one inked pixel is enough to mark a
        // whole row.
        if (inked && !inBand) ++bands;
        inBand = inked;
    }
    return bands;
}

// A cue's own line break stays one: its two lines are drawn as two, not glued into one.
TEST(SubtitlesListComponent, ACuesLineBreaksAreKept) {
    captions::Subtitles subtitles;
    // Letters of the x-height alone, so the two lines never touch and leave a gap between their bands.
    for (const char* text : {"some more\nnews now", "some more\r\nnews now", "one row"}) {
        // The number comes from the size before the push, so the cues are 1, 2 and 3. The second
        // text breaks its line with a carriage return and a newline, which must still draw as one
        // break.
        subtitles.cues.push_back({static_cast<int>(subtitles.cues.size()) + 1, captions::Subtitles::Time::fromFields(0, 0, 1, 0),
                                  captions::Subtitles::Time::fromFields(0, 0, 2, 0), text, {}});
    }
    CueList list(cueProps(subtitles, 3));
    const QImage picture = list.list.grab().toImage();
    picture.save(QStringLiteral(TESSALOOM_BINARY_DIR "/cue-list-line-breaks.png"));
    // Each row: its time line, then its text lines (two, two and one).
    EXPECT_EQ(inkedTextBands(picture), 3 + 2 + 2 + 1);
}

TEST(SubtitlesListComponent, ANewSelectionFadesBetweenItsTwoRowsWhileShown) {
    const captions::Subtitles cues = numberedCues({1, 2, 3, 4});
    CueList list(cueProps(cues, 1));
    SubtitlesListComponent& view = list.list;
    QVariantAnimation* fade = view.emphasisFade();
    // The first props show their selection at full strength with no fade, because there is no
    // earlier selection to come from.
    EXPECT_DOUBLE_EQ(view.rowEmphasis(0), 1.0);
    EXPECT_DOUBLE_EQ(view.rowEmphasis(1), 0.0);

    view.setProps(cueProps(cues, 2));
    EXPECT_EQ(list.selectedRows(), (std::vector<bool>{false, true, false, false})) << "the model does not wait";
    ASSERT_EQ(fade->state(), QAbstractAnimation::Running);
    // No event loop runs between this step and the reads after it, so the fade stands exactly
    // where it is put. One row gains emphasis while the other loses it, and rows outside the pair
    // stay at 0.
    fade->setCurrentTime(fade->duration() / 4);
    const double rising = view.rowEmphasis(1);
    const double falling = view.rowEmphasis(0);
    EXPECT_GT(rising, 0.0);
    EXPECT_LT(rising, 1.0);
    EXPECT_GT(falling, 0.0);
    EXPECT_LT(falling, 1.0);
    EXPECT_DOUBLE_EQ(view.rowEmphasis(2), 0.0);

    // Back to the first row part way: each row goes on from where it was, without a jump.
    view.setProps(cueProps(cues, 1));
    // Exact equality right after the change: the new fade has to start from each row's present
    // strength. Starting from 0 and 1 would make both rows jump.
    EXPECT_DOUBLE_EQ(view.rowEmphasis(0), falling);
    EXPECT_DOUBLE_EQ(view.rowEmphasis(1), rising);
    fade->setCurrentTime(fade->duration());
    EXPECT_DOUBLE_EQ(view.rowEmphasis(0), 1.0);
    EXPECT_DOUBLE_EQ(view.rowEmphasis(1), 0.0);

    // A hidden list and a new cue set show the selection at once.
    view.hide();
    // Nobody sees a hidden list, so the running fade is dropped and place 4, which is row 3, has
    // full emphasis straight away.
    view.setProps(cueProps(cues, 4));
    EXPECT_NE(fade->state(), QAbstractAnimation::Running);
    EXPECT_DOUBLE_EQ(view.rowEmphasis(3), 1.0);
    EXPECT_DOUBLE_EQ(view.rowEmphasis(0), 0.0);
    view.show();
    // The old rows have no counterpart in the new cues, so fading from one to the other would make
    // no sense and none is started, although the list is shown again.
    view.setProps(cueProps(numberedCues({7, 8}), 1));
    EXPECT_NE(fade->state(), QAbstractAnimation::Running);
    EXPECT_DOUBLE_EQ(view.rowEmphasis(0), 1.0);
}

TEST(SubtitlesListContainer, SwitchingToFewerCuesSelectsTheLastOfThemAndTapsWriteThePlace) {
    // Place 8 exists among the ten original cues but not among the four re-flowed ones, which is
    // what makes the switch below leave the selection past the end.
    TestStore store([](AppState& state) {
        state.editTitlesForm.subtitles = cuesOf(10);
        state.editTitlesForm.modifiedSubtitles = cuesOf(4);
        state.editTitlesForm.selectedCuePosition = 8;
    });
    SubtitlesListContainer container(store.store);
    container.resize(420, 500);
    container.show();
    store.settle();
    CueListModel* model = container.component()->model();
    EXPECT_TRUE(model->data(model->index(7), CueListModel::isSelectedRole).toBool());
    store.store->dispatch(unaflow::Actions::UpdateFormField(EditTitlesFormFields::isMultilineEnabled(), true));
    store.settle();
    ASSERT_EQ(model->rowCount(), 4);
    // Place 8 is held to the last of the four, row 3. This looks at what the list shows, not at
    // the number stored in the form.
    EXPECT_TRUE(model->data(model->index(3), CueListModel::isSelectedRole).toBool());

    // The rectangle is taken after the switch, since the rows were laid out anew. Row 1 is then
    // written to the form as place 2.
    const QRect second = container.component()->listView()->visualRect(model->index(1));
    QTest::mouseClick(container.component()->listView()->viewport(), Qt::LeftButton, {}, second.center());
    store.settle();
    EXPECT_EQ(store.form().selectedCuePosition, 2);
}

TEST(TitlesPreviewContainer, ArrowsStopAtBothEnds) {
    TestStore store([](AppState& state) { state.editTitlesForm.subtitles = cuesOf(3); });
    TitlesPreviewContainer preview(store.store);
    preview.load();
    store.settle();
    preview.changeSelectedCue(false);
    store.settle();
    EXPECT_EQ(store.form().selectedCuePosition, 1);
    // Five steps over three cues go 1, 2, 3 and then stay at 3. Each step is settled before the
    // next, so that it starts from the place the previous one wrote.
    for (int i = 0; i < 5; ++i) {
        preview.changeSelectedCue(true);
        store.settle();
    }
    EXPECT_EQ(store.form().selectedCuePosition, 3);
}

// --- pictures ------------------------------------------------------------------------------------

TEST(EditTitlesPictures, RendersTheScreenInItsStates) {
    // One picture: its file name, the state the screen starts from and, where the state alone
    // can't produce the look, something done to the shown screen.
    struct Row {
        const char* file;
        std::function<void(AppState&)> setUp;
        // What happens once the screen is up.
        std::function<void(Screen&)> then = {};
    };
    const std::vector<Row> rows{
        {"screen-landscape.png", withLoadedCues},
        {"screen-vertical.png",
         [](AppState& state) {
             withLoadedCues(state);
             state.editTitlesForm.selectedResolution = captions::Resolution::verticalUltraHD;
             state.editTitlesForm.selectedCuePosition = 2;
         }},
        {"screen-no-cues.png",
         [](AppState& state) {
             withLoadedCues(state);
             // Multi-line is on and there are no re-flowed cues, so the screen has neither cues to
             // list nor a file to export, even though the original cues are loaded.
             state.editTitlesForm.isMultilineEnabled = true;
         }},
        {"screen-no-export-file.png",
         [](AppState& state) {
             withLoadedCues(state);
             // The cues stay and only their file goes, so the list is filled while the export
             // buttons are off.
             state.editTitlesForm.subtitlesURL = std::nullopt;
             state.generateCaptionsForm.selectedLanguage = std::nullopt;
         }},
        {"screen-converting.png",
         [](AppState& state) {
             withLoadedCues(state);
             state.fcpxmlConvertionFlow.state = FCPXMLConvertionFlow::State::converting;
         }},
        {"screen-reset-confirmation.png",
         [](AppState& state) {
             withLoadedCues(state);
             state.editTitlesForm.resetPreferencesIntent = true;
         }},
        {"screen-export-alert.png", withLoadedCues,
         [](Screen& screen) {
             // Sent as an action rather than set in the state, so the alert takes the same way as
             // a real failure. The flow's id names the export as the part that failed.
             screen.store->dispatch(unaflow::Actions::Error(platform::Localizer::localized("common_fcp_not_found"),
                                                            FCPXMLConvertionFlow::id()));
             screen.settle();
             auto* box = screen.container->findChild<QMessageBox*>();
             // Inside a lambda the ASSERT ends only the lambda; the loop still saves this picture
             // and goes on to the next row.
             ASSERT_TRUE(box && box->isVisible()) << "the export's failure is shown over the screen";
             EXPECT_TRUE(box->text().contains("Final Cut Pro") || box->informativeText().contains("Final Cut Pro"));
         }},
    };
    for (const Row& row : rows) {
        Screen screen(row.setUp);
        if (row.then) row.then(screen);
        // Uses the screen's own rule for the export file, so this checks that the button follows
        // the rule, not that the rule is right. It looks only at the form, so the button is
        // expected to stay on in the converting picture.
        const bool exportable = EditTitlesCommands::exportFileURL(screen.form()).has_value();
        EXPECT_EQ(screen.find<QAbstractButton>(Captions::editTitlesExportSRT)->isEnabled(), exportable) << row.file;
        edittitlestest::savePicture(*screen.container, row.file);
    }
}

TEST(EditTitlesPictures, RendersHugeAndEmptyCues) {
    captions::Subtitles subtitles = numberedCues({1, 2, 3});
    // Ten thousand letters without a space give the layout no word boundary to break at. The other
    // two cues bring an empty text and hours of three digits. Apart from the picture being saved,
    // nothing about the look is checked.
    subtitles.cues[0].text = std::string(10000, 'W');
    subtitles.cues[1].text = "";
    subtitles.cues[2].startTime = captions::Subtitles::Time::fromFields(123, 4, 5, 6);
    subtitles.cues[2].endTime = captions::Subtitles::Time::fromFields(123, 4, 9, 6);
    CueList list(cueProps(subtitles, 3));
    edittitlestest::savePicture(list.list, "cue-list-huge-cues.png");
}

}  // namespace
}  // namespace tessaloom
