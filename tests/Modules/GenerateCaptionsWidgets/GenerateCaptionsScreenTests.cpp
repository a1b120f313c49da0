// The generate-captions screen: the container's mapping against a store of AppState, the setup's
// choices, and PNGs of the screen at every stage under <build>/tests/Modules/GenerateCaptionsWidgets/screens/.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>

#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/CustomViews/UI/GradientProgressView.h"
#include "Code/Common/UI/CustomPickerBase.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/PickerLayout.h"
#include "Modules/GenerateCaptions/GenerateCaptionsFlow.h"
#include "Modules/GenerateCaptions/GenerateCaptionsWhisperMiddleware.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsContrainer.h"
#include "Modules/GenerateCaptions/UI/GenerateCaptionsSetupView.h"
#include "Code/Common/UIKit/Contrast.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/GenerateCaptions/UI/GenerationTypeHintView.h"
#include "Code/Common/UI/HintView.h"
#include "Modules/Root/AppStore.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/alerts/UpdateAlertStatus.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using AccessibilityIds::GenerateCaptions;
using testing::RecordingAppMiddleware;

template <class W = QWidget>
W* screenControl(const QWidget& root, GenerateCaptions id) {
    // The search goes through the whole subtree, and a null result means no widget has both this
    // id and the type W.
    return root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
}

// Shared by most tests below. No file is created at this path; the tests only pass it around and
// compare it.
const AudioFile talk{"talk.mp4", "/media/talk.mp4"};

// A store in a chosen starting state, with a recorder as its one middleware. No recogniser or
// backend is attached, so an action can change the state but starts no transcription; a test that
// wants more subscribes it itself. The executors are declared before the store and so outlive it.
struct ScreenStore {
    std::shared_ptr<unaflow::QtMainExecutor> main = unaflow::QtMainExecutor::create();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<RecordingAppMiddleware> recorder;

    ScreenStore(std::optional<AudioFile> file, std::optional<std::uint64_t> size, GeneratingStage stage = {},
                std::optional<std::string> failure = std::nullopt) {
        AppServices services{std::make_shared<basekit::InMemorySafetyStorage>(),
                             std::make_shared<basekit::InMemorySafetyStorage>(),
                             std::make_shared<roottest::NoLaunchAgent>(), [](const std::filesystem::path&) {}};
        AppState state(services);
        state.selectFileForm.selectedFile = std::move(file);
        state.selectFileForm.selectedFileSize = size;
        state.generateCaptionsForm.progress = std::move(stage);
        // The alert is part of the starting state, so a failure can be shown without making
        // anything fail.
        if (failure) state.generateCaptionsForm.alert = unaflow::AlertBuilder::AlertStatus::error(failure);
        store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {},
                                                            unaflow::StoreRuntime{main, pool, nullptr});
        setAppStore(store);
        // Subscribed before the constructor returns, so it sees the test's actions from the first
        // one on.
        recorder = unaflow::subscribe<RecordingAppMiddleware>(*store);
    }

    // The actions recorded once a marker dispatched last has arrived, without the marker.
    std::vector<unaflow::AnyAction> settledActions() {
        // Actions arrive in the order they were dispatched, so once the marker is there, so is
        // everything before it. The wait asks for exactly one marker, so this can be called once
        // per fixture, and the test must not dispatch this action itself.
        store->dispatch(Actions::UpdateGeneratingProgress{});
        EXPECT_TRUE(recorder->waitUntil([](const std::vector<unaflow::AnyAction>& actions) {
            return RecordingAppMiddleware::count<Actions::UpdateGeneratingProgress>(actions) == 1;
        }));
        auto actions = recorder->actions();
        // The marker was dispatched last and is therefore the last element.
        actions.pop_back();
        return actions;
    }
};

TEST(GenerateCaptionsContrainerTest, LargeOnlyAboveOneHundredMebibytes) {
    // 100 * 1024 * 1024 = 104857600 bytes. The limit itself is not large, one byte more is, and an
    // unknown size counts as not large.
    const struct {
        std::optional<std::uint64_t> size;
        bool large;
    } cases[] = {{104'857'600, false}, {104'857'601, true}, {std::nullopt, false}};
    for (const auto& c : cases) {
        ScreenStore fixture(talk, c.size);
        GenerateCaptionsContrainer container(fixture.store);
        EXPECT_EQ(container.mapState(*fixture.store->state()).isLargeFile, c.large);
    }
}

TEST(GenerateCaptionsContrainerTest, WritingNoFileClearsBothFieldsAndLeavesOnceWritingAFileOnlyClearsTheSize) {
    {
        ScreenStore fixture(talk, 500);
        GenerateCaptionsContrainer container(fixture.store);
        // Writing through the binding dispatches actions and does not touch the state directly, so
        // the state is read after settledActions() has seen them through.
        container.mapState(*fixture.store->state()).selectedFile.set(std::nullopt);
        const auto actions = fixture.settledActions();
        EXPECT_EQ(RecordingAppMiddleware::count<Actions::GoToStartCaptions>(actions), 1u);
        EXPECT_EQ(fixture.store->state()->selectFileForm.selectedFile, std::nullopt);
        EXPECT_EQ(fixture.store->state()->selectFileForm.selectedFileSize, std::nullopt);
    }
    {
        ScreenStore fixture(talk, 500);
        GenerateCaptionsContrainer container(fixture.store);
        const AudioFile other{"other.wav", "/media/other.wav"};
        container.mapState(*fixture.store->state()).selectedFile.set(other);
        const auto actions = fixture.settledActions();
        EXPECT_EQ(RecordingAppMiddleware::count<Actions::GoToStartCaptions>(actions), 0u);
        EXPECT_EQ(fixture.store->state()->selectFileForm.selectedFile, other);
        // The 500 bytes belonged to the earlier file. Kept beside the new one, they would decide
        // wrongly whether it is large, so the size goes back to unknown.
        EXPECT_EQ(fixture.store->state()->selectFileForm.selectedFileSize, std::nullopt);
    }
}

TEST(GenerateCaptionsContrainerTest, CancelDispatchesTheSameActionInEveryRunningStage) {
    // These stages have views of their own, each with a Cancel button under the same id.
    const GeneratingStage stages[] = {GeneratingStage::generatingAssembly(), GeneratingStage::generatingCaptions(0.4),
                                      GeneratingStage::downloadingModel(WhisperModelType::small, {0.2, 10, 50})};
    for (const auto& stage : stages) {
        ScreenStore fixture(talk, 10, stage);
        GenerateCaptionsContrainer container(fixture.store);
        // The container is not shown here; load() is what puts the stage's view in place for the
        // search below.
        container.load();
        auto* cancel = screenControl<QAbstractButton>(container, GenerateCaptions::buttonForCancel);
        ASSERT_NE(cancel, nullptr) << stage.description();
        cancel->click();
        const auto actions = fixture.settledActions();
        // Exactly one action: Cancel asks for the stop and leaves the change of stage to whoever
        // handles it.
        ASSERT_EQ(actions.size(), 1u) << stage.description();
        EXPECT_NE(actions[0].as<Actions::CancelGenerating>(), nullptr);
    }
}

TEST(GenerateCaptionsContrainerTest, ContinueDispatchesTheStartAndDismissingTheAlertWritesItUnderTheFlow) {
    ScreenStore fixture(talk, 10);
    GenerateCaptionsContrainer container(fixture.store);
    // The props are called directly, as the views would call them, so no widget is needed.
    const auto props = container.mapState(*fixture.store->state());
    props.generateWhisperAction(WhisperModelType::base, talk.url);
    // An empty status is how a dismissed alert is written back.
    props.alertStatus.set(unaflow::AlertBuilder::AlertStatus{});
    const auto actions = fixture.settledActions();
    ASSERT_EQ(actions.size(), 2u);
    const auto* start = actions[0].as<Actions::GenerateWhisperCaptions>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(*start, (Actions::GenerateWhisperCaptions{WhisperModelType::base, talk.url}));
    const auto* alert = actions[1].as<unaflow::Actions::UpdateAlertStatus>();
    ASSERT_NE(alert, nullptr);
    // The id tells which flow the alert belongs to, so the dismissal reaches this screen's alert
    // and not another's.
    EXPECT_EQ(alert->id, unaflow::AnyHashable(GenerateCaptionsFlow::id()));
}

// A start that fails before any stage began (here no recogniser in the build, the middleware with
// no engine) raises its alert and leaves the form usable, the file still chosen.
TEST(GenerateCaptionsContrainerTest, AFailureBeforeAnyStageLeavesTheSetupUsable) {
    ScreenStore fixture(talk, 10);
    // This middleware comes on top of the fixture's recorder, and its empty environment gives the
    // start its failure.
    unaflow::subscribe<GenerateCaptionsWhisperMiddleware>(*fixture.store, GenerateCaptionsWhisperEnvironment{});
    GenerateCaptionsContrainer container(fixture.store);
    container.resize(1400, 900);
    container.show();
    auto* setup = dynamic_cast<GenerateCaptionsSetupView*>(container.component()->stageView());
    ASSERT_NE(setup, nullptr);
    auto* proceed = screenControl<QAbstractButton>(container, GenerateCaptions::buttonForContinue);
    ASSERT_NE(proceed, nullptr);
    QTest::mouseClick(proceed, Qt::LeftButton);
    // The state gets the alert first and the widgets follow, so the view is waited for separately
    // below.
    ASSERT_TRUE(testsupport::runEventsUntil(
        [&] { return fixture.store->state()->generateCaptionsForm.alert.isPresented(); }, {fixture.main, fixture.pool}));
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return !setup->isLoading(); }, {fixture.main, fixture.pool}))
        << "the setup stayed greyed with a spinning Continue";
    // The same pointer means the view was not rebuilt. A new setup would start from its defaults
    // and lose what the user had picked.
    EXPECT_EQ(container.component()->stageView(), setup) << "the same setup, with the user's choices";
    EXPECT_TRUE(proceed->isEnabled());
    auto* cancel = screenControl<QAbstractButton>(container, GenerateCaptions::buttonForCancel);
    ASSERT_NE(cancel, nullptr);
    // Cancel is hidden while the setup is loading, so seeing it again confirms that the loading
    // has ended.
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(fixture.store->state()->selectFileForm.selectedFile, std::optional<AudioFile>(talk));
}

TEST(GenerateCaptionsComponentTest, ChoicesStartAgainAfterAStageAndRepeatedReportsKeepTheView) {
    GenerateCaptionsComponent component;
    component.setTickSourceFactory([] {
        // A tick source that never ticks, so no animation moves a value between setting the props
        // and reading the view. It is installed before the first props because the views are built
        // from then on.
        struct Silent : TickSource {
            void start(std::function<void()>) override {}
            void stop() override {}
        };
        return std::unique_ptr<TickSource>(std::make_unique<Silent>());
    });
    GenerateCaptionsComponent::Props props;
    props.selectedFile = unaflow::Binding<std::optional<AudioFile>>::constant(talk);
    props.selectedFileValue = talk;
    component.setProps(props);
    component.show();
    auto* setup = dynamic_cast<GenerateCaptionsSetupView*>(component.stageView());
    ASSERT_NE(setup, nullptr);
    // Moves the choice away from its default, so that the reset further down can be told from a
    // setup that was never touched.
    screenControl(*setup, GenerateCaptions::processingTypePicker)->findChildren<QAbstractButton*>()[1]->click();
    ASSERT_EQ(setup->selectedProccesingModel(), ProccesingType::cloud);

    props.progress = GeneratingStage::generatingCaptions(0.2);
    // The change of stage replaces the view, so `setup` must not be used again until it is fetched
    // anew below.
    component.setProps(props);
    QWidget* generating = component.stageView();
    // Only the value inside the stage changes, from 0.2 to 0.7. That must reach the existing view,
    // or each report would rebuild the screen.
    props.progress = GeneratingStage::generatingCaptions(0.7);
    component.setProps(props);
    EXPECT_EQ(component.stageView(), generating) << "the same stage updates its view";
    EXPECT_DOUBLE_EQ(screenControl<GradientProgressView>(*generating, GenerateCaptions::progressBar)->progress(), 0.7);

    props.progress = GeneratingStage::none();
    component.setProps(props);
    setup = dynamic_cast<GenerateCaptionsSetupView*>(component.stageView());
    ASSERT_NE(setup, nullptr);
    // The cloud picked earlier is forgotten along with the old view, and every choice stands at
    // its default.
    EXPECT_EQ(setup->selectedProccesingModel(), ProccesingType::local);
    EXPECT_EQ(setup->selectedWhisperModelType(), WhisperModelType::small);
    EXPECT_EQ(setup->selectedCloudModelType(), CloudModelType::regular);
    EXPECT_EQ(setup->selectedCloudLanguage(), ModelLanguageType::en);
}

// The setup over a plain binding, with the starts it was asked for.
struct SetupFixture {
    // What the binding reads and writes. The callbacks hold `this`, so a fixture has to stay where
    // it was built; the view is declared last and is destroyed before the members its callbacks
    // use.
    std::optional<AudioFile> file;
    std::vector<std::string> calls;
    std::unique_ptr<GenerateCaptionsSetupView> view;

    SetupFixture(std::optional<AudioFile> chosen, bool large) : file(std::move(chosen)) {
        view = std::make_unique<GenerateCaptionsSetupView>(
            unaflow::Binding<std::optional<AudioFile>>([this] { return file; },
                                                       [this](const std::optional<AudioFile>& v) { file = v; }),
            large,
            [this](WhisperModelType model, const std::filesystem::path& url) {
                // Each start becomes one line, such as "whisper small /media/talk.mp4", so a test
                // can check the road, the choices and the file in one comparison.
                calls.push_back("whisper " + std::string(rawValue(model)) + " " + url.string());
            },
            [this](ModelLanguageType language, CloudModelType type, const std::filesystem::path& url) {
                calls.push_back("cloud " + describe(language) + " " + describe(type) + " " + url.string());
            });
        view->resize(700, 600);
        view->show();
    }
    QWidget* control(GenerateCaptions id) const { return screenControl(*view, id); }
    // The id must belong to a button in this view, since the cast is unchecked.
    void press(GenerateCaptions id) const { static_cast<QAbstractButton*>(control(id))->click(); }
};

TEST(GenerateCaptionsSetupViewTest, TheProcessingChoiceIsHiddenForNoFileAndForExactlyCaf) {
    const struct {
        std::optional<AudioFile> file;
        // The extension is compared with its case: "talk.caf" hides the choice while "talk.CAF"
        // keeps it.
        bool shown;
    } cases[] = {{AudioFile{"talk.caf", "/m/talk.caf"}, false},
                 {AudioFile{"talk.CAF", "/m/talk.CAF"}, true},
                 {std::nullopt, false},
                 {talk, true}};
    for (const auto& c : cases) {
        SetupFixture setup(c.file, false);
        // isVisibleTo asks whether the control would show along with its view, so the answer does
        // not depend on the window itself being on screen.
        EXPECT_EQ(setup.control(GenerateCaptions::processingTypePicker)->isVisibleTo(setup.view.get()), c.shown)
            << (c.file ? c.file->name : "no file");
        // With the choice hidden, the road on this machine remains, so its model picker has to
        // stay in every case.
        EXPECT_TRUE(setup.control(GenerateCaptions::whisperModelPicker)->isVisibleTo(setup.view.get()));
        EXPECT_EQ(setup.view->selectedWhisperModelType(), WhisperModelType::small);
    }
}

TEST(GenerateCaptionsSetupViewTest, ContinueStartsTheChosenRoadAndOnlyWithAFile) {
    {
        SetupFixture setup(talk, false);
        auto* processing = setup.control(GenerateCaptions::processingTypePicker);
        auto buttons = processing->findChildren<QAbstractButton*>();
        ASSERT_EQ(buttons.size(), 2);
        buttons[1]->click();  // the cloud
        // The two roads swap their pickers, so a model cannot be chosen for the road not taken.
        EXPECT_TRUE(setup.control(GenerateCaptions::cloudModelPicker)->isVisibleTo(setup.view.get()));
        EXPECT_FALSE(setup.control(GenerateCaptions::whisperModelPicker)->isVisibleTo(setup.view.get()));
        setup.press(GenerateCaptions::buttonForContinue);
        ASSERT_EQ(setup.calls.size(), 1u);
        EXPECT_EQ(setup.calls[0], "cloud " + describe(ModelLanguageType::en) + " " + describe(CloudModelType::regular) +
                                      " /media/talk.mp4");
        // The click itself sets the loading state. No store is attached here that could have
        // answered.
        EXPECT_TRUE(setup.view->isLoading());
        EXPECT_FALSE(setup.control(GenerateCaptions::buttonForCancel)->isVisibleTo(setup.view.get()));
        EXPECT_FALSE(setup.control(GenerateCaptions::largeFileNote)->isVisibleTo(setup.view.get()));
    }
    {
        SetupFixture setup(std::nullopt, false);
        // Without a file there is no path to pass on, so the click starts nothing and the setup
        // does not go into loading.
        setup.press(GenerateCaptions::buttonForContinue);
        EXPECT_TRUE(setup.calls.empty());
        EXPECT_FALSE(setup.view->isLoading());
    }
}

TEST(GenerateCaptionsSetupViewTest, EveryOpenListShowsAtMostFiveRows) {
    SetupFixture setup(talk, false);
    setup.control(GenerateCaptions::processingTypePicker)->findChildren<QAbstractButton*>()[1]->click();  // the cloud
    // The item counts lie on both sides of the limit: 4 and 2 fit into five rows, 17 do not.
    const struct {
        GenerateCaptions id;
        std::size_t items;
    } pickers[] = {{GenerateCaptions::whisperModelPicker, 4}, {GenerateCaptions::cloudModelPicker, 2},
                   {GenerateCaptions::languagePicker, 17}};
    for (const auto& picker : pickers) {
        auto* control = screenControl<CustomPickerBase>(*setup.view, picker.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->maxCount(), 5);
        // Comparing with the layout computed for the same count also checks how many items the
        // picker really holds.
        EXPECT_EQ(control->currentLayout(), pickerLayout(picker.items, 5, false));
        control->setPresented(true);
        const PickerLayout open = control->currentLayout();
        // Only the 17 languages need to scroll; the list then stops at five rows, while shorter
        // lists may be lower.
        EXPECT_EQ(open.scrolls, picker.items > 5);
        EXPECT_LE(open.listHeight, 5 * PickerLayout::rowHeight);
        control->setPresented(false);
    }
}

TEST(GenerateCaptionsSetupViewTest, TheLargeFileNoteOnlyAfterContinueOnTheMachine) {
    SetupFixture setup(talk, true);
    // The size alone does not bring up the note; a start on this machine has to come with it.
    EXPECT_FALSE(setup.control(GenerateCaptions::largeFileNote)->isVisibleTo(setup.view.get()));
    setup.press(GenerateCaptions::buttonForContinue);
    EXPECT_EQ(setup.calls, std::vector<std::string>{"whisper small /media/talk.mp4"});
    EXPECT_TRUE(setup.control(GenerateCaptions::largeFileNote)->isVisibleTo(setup.view.get()));
}

TEST(GenerateCaptionsSetupViewTest, TheLargeFileNoteSlidesInFromBelowAndOutAgain) {
    SetupFixture setup(talk, true);
    auto* note = setup.control(GenerateCaptions::largeFileNote);
    // The note keeps its full height while its parent opens from 0 to that height. The parent's
    // height therefore tells how much of the note is in sight.
    auto* slot = note->parentWidget();
    auto* slide = setup.view->findChild<QVariantAnimation*>(QStringLiteral("largeFileNoteSlide"));
    ASSERT_NE(slide, nullptr);
    setup.press(GenerateCaptions::buttonForContinue);
    ASSERT_EQ(slide->state(), QAbstractAnimation::Running);
    EXPECT_EQ(slot->height(), 0) << "the note starts below its place, out of sight";

    // The animation's clock is set by hand, so the test neither waits for real time nor depends on
    // the machine's speed. Processing events lets the layout catch up before the heights are read.
    slide->setCurrentTime(slide->duration() / 4);
    QApplication::processEvents();
    const int quarter = slot->height();
    EXPECT_GT(quarter, 0);
    // Strictly between nothing and the whole note: it slides and does not jump to its end.
    EXPECT_LT(quarter, note->height());

    slide->setCurrentTime(slide->duration());
    QApplication::processEvents();
    EXPECT_EQ(slide->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(slot->height(), note->height()) << "the whole note shows once the slide ends";
    EXPECT_GT(note->height(), 0);
    // Once the slide is over, the note lies at the top of its slot with nothing cut off.
    EXPECT_EQ(note->y(), 0);
    {
        QWidget& view = *setup.view;
        // The view paints no background of its own for the picture, so the application's colour is
        // set here.
        view.setAutoFillBackground(true);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, qColor("tlBackground"));
        view.setPalette(palette);
        QDir().mkpath(QStringLiteral(TESSALOOM_BINARY_DIR "/screens"));
        ASSERT_TRUE(view.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/screens/setup_large_file_note.png")));
    }

    // The size turns out not to be large after all: the note leaves the way it came.
    setup.view->setIsLargeFile(false);
    ASSERT_EQ(slide->state(), QAbstractAnimation::Running);
    // The same animation runs in reverse, so its end is at time 0 and not at its duration.
    EXPECT_EQ(slide->direction(), QAbstractAnimation::Backward);
    slide->setCurrentTime(0);
    QApplication::processEvents();
    EXPECT_EQ(slot->height(), 0);
    // A height of 0 is not enough: the note must also be hidden, or it would still count as
    // visible.
    EXPECT_FALSE(note->isVisibleTo(setup.view.get()));
}

TEST(GenerateCaptionsSetupViewTest, CancelDropsTheFile) {
    SetupFixture setup(talk, false);
    setup.press(GenerateCaptions::buttonForCancel);
    // The view clears the file through the binding, which here writes straight into the fixture.
    EXPECT_EQ(setup.file, std::nullopt);
    EXPECT_TRUE(setup.calls.empty());
}

// The screen, with any alert it presents drawn over its middle as the window system would.
void saveScreen(QWidget& view, const QString& name) {
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    // Grabbing the view leaves out a message box, which is a window of its own, so it is painted
    // in below.
    QImage image = view.grab().toImage();
    if (auto* box = view.findChild<QMessageBox*>(); box && box->isVisible()) {
        const QImage alert = box->grab().toImage();
        QPainter painter(&image);
        // Half the leftover space goes on each side: an alert 310 wide over a screen 1110 wide
        // starts at (1110 - 310) / 2 = 400.
        painter.drawImage(QPoint((image.width() - alert.width()) / 2, (image.height() - alert.height()) / 2), alert);
    }
    // A fatal assertion returns from this function alone, so after a failed save the caller goes
    // on with its next picture.
    ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

TEST(GenerateCaptionsScreenPictures, EveryStage) {
    CaptionsInfo result;
    result.srtFileURL = "/tmp/talk.srt";
    // One row for each picture, the name being its file name. In the two download rows, 190 of 475
    // gives the stated 0.4, while a total of 0 stands for a size not known.
    const struct {
        const char* name;
        std::optional<AudioFile> file;
        GeneratingStage stage;
        // The default lets the rows without an alert leave this field out.
        std::optional<std::string> failure = std::nullopt;
    } cases[] = {
        {"screen_failure_alert", talk, GeneratingStage::none(), std::string("Failed to download the model.")},
        {"screen_none_with_file", talk, GeneratingStage::none()},
        {"screen_none_without_file", std::nullopt, GeneratingStage::none()},
        {"screen_processing_audio", talk, GeneratingStage::processingAudio()},
        {"screen_download_known", talk, GeneratingStage::downloadingModel(WhisperModelType::small, {0.4, 190, 475})},
        {"screen_download_unknown", talk, GeneratingStage::downloadingEncoder(WhisperModelType::small, {0, 12, 0})},
        {"screen_generating", talk, GeneratingStage::generatingCaptions(0.66)},
        {"screen_assembly", talk, GeneratingStage::generatingAssembly()},
        {"screen_finished", talk, GeneratingStage::finished(result)},
        {"screen_long_name", AudioFile{std::string(240, 'a') + "\n" + std::string(255, 'b') + ".mov", "/m/x.mov"},
         GeneratingStage::none()},
    };
    for (const auto& c : cases) {
        ScreenStore fixture(c.file, 10, c.stage, c.failure);
        GenerateCaptionsContrainer container(fixture.store);
        // The background is filled from the palette, which has to be set here because the test
        // program does not install the application's own.
        container.setAutoFillBackground(true);
        QPalette palette = container.palette();
        palette.setColor(QPalette::Window, qColor("tlBackground"));
        palette.setColor(QPalette::WindowText, qColor("grey70"));  // the application's dark palette
        container.setPalette(palette);
        container.resize(1110, 650);
        container.show();
        // Work still under way on the main executor or the pool could change the screen, so it has
        // to come to rest before anything is checked or drawn.
        ASSERT_TRUE(testsupport::settle({fixture.main, fixture.pool}));
        if (std::string(c.name) == "screen_long_name") {
            auto* name = screenControl<QLabel>(container, GenerateCaptions::fileNameText);
            // The name is 240 + 1 + 255 + 4 = 500 characters long with a line feed inside. The
            // label must shorten it to the panel's width and keep it on one line.
            EXPECT_LE(name->sizeHint().width(), GenerateCaptionsComponent::filePanelWidth);
            EXPECT_FALSE(name->text().contains(QLatin1Char('\n')));
        }
        if (c.failure) {
            auto* box = container.findChild<QMessageBox*>();
            ASSERT_NE(box, nullptr) << "the failure is presented over the setup";
            // Either of the box's two texts may carry the message, so the check does not fix how
            // the alert is laid out.
            EXPECT_TRUE(box->text().contains(QString::fromStdString(*c.failure)) ||
                        box->informativeText().contains(QString::fromStdString(*c.failure)));
        }
        if (std::string(c.name) == "screen_finished") {
            // Once finished, the stage has the screen to itself and the chosen file is no longer
            // shown beside it.
            EXPECT_FALSE(container.component()->filePanel()->isVisible());
        }
        saveScreen(container, QString::fromLatin1(c.name));
    }
}

TEST(GenerationTypeHintViewTest, TheProcessingHintOpensTheFixedPanelWhichLongTextsNeverGrow) {
    SetupFixture setup(talk, false);
    auto* hint = setup.view->findChild<HintView*>(QStringLiteral("generationTypeHintButton"));
    ASSERT_NE(hint, nullptr);
    hint->click();
    ASSERT_TRUE(hint->isPresented());
    // The panel belongs to the sheet the hint opens, so it is looked for there and not in the
    // setup view.
    auto* panel = hint->sheet()->findChild<QWidget*>(QStringLiteral("generationTypeHintPanel"));
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(panel->size(), QSize(490, 294));
    // Equal smallest and largest sizes leave no room for the layout to grow the panel around a
    // longer text.
    EXPECT_EQ(panel->minimumSize(), panel->maximumSize()) << "a fixed panel, whatever the texts";
    // The sheet lies on the application's dark palette, which this test program does not install.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    panel->setPalette(palette);
    // Taken after the palette is set, because the same image serves for the colour check and for
    // the saved picture.
    const QImage image = panel->grab().toImage();
    // The cards' texts read at 4.5:1 or better on the cards' own fill.
    const QWidget* card = nullptr;
    // A label whose parent is not the panel sits on a card, and that parent is the card. The loop
    // keeps the last one found.
    for (const QLabel* label : panel->findChildren<QLabel*>()) {
        if (label->parentWidget() != panel) card = label->parentWidget();
    }
    ASSERT_NE(card, nullptr);
    // Centred and 4 pixels below the card's top edge, a spot meant to hit the fill and not a
    // letter.
    const QPoint inside = card->mapTo(panel, QPoint(card->width() / 2, 4));
    // Widget positions are in logical pixels and the image in device pixels: at a ratio of 2 the
    // point (100, 4) is read at (200, 8).
    const QColor fill = image.pixelColor(inside * image.devicePixelRatio());
    const captions::Color cardFill{fill.redF(), fill.greenF(), fill.blueF(), 1};
    // Both text colours are measured against the fill as it was painted, so a change to the card's
    // colour is caught here as well.
    EXPECT_GE(contrastRatio(NamedColors::white(), cardFill), textContrast);
    EXPECT_GE(contrastRatio(NamedColors::tlSecondary(), cardFill), textContrast);
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/screens");
    QDir().mkpath(folder);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/hint_generation_type.png")));
    // Closes the sheet while the view it was opened from still exists.
    hint->setPresented(false);
}

}  // namespace
}  // namespace tessaloom
