// The four effect editors on a store: what each control writes (one field update on its own effect's
// field), how the section opens, closes and dims, and PNG renders of their states under the build
// folder (text-effects/<editor>-<state>.png) for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "AccessibilityIds/TextEffects.h"
#include "tests/Modules/TextEffects/UI/TextEffectsParts.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/TextEffects/DropShadow/UI/DropShadowEffectContainer.h"
#include "Modules/TextEffects/EffectValuePaths.h"
#include "Modules/TextEffects/Face/UI/FaceEffectContainer.h"
#include "Modules/TextEffects/Glow/UI/GlowEffectContainer.h"
#include "Modules/TextEffects/Outline/UI/OutlineEffectContainer.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/ActionLogger.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using AccessibilityIds::TextEffects;

// A part of one slider row: the row by its own name, then the part inside it.
template <class W>
W* editorRowPart(QWidget& root, TextEffects row, TextEffects id) {
    // Looks up in two steps because part names such as rowSlider are the same in every row;
    // searching from the root could find another row's part. Returns null when the row itself is
    // absent.
    QWidget* found = testing::textEffectsPart<QWidget>(root, row);
    return found ? testing::textEffectsPart<W>(*found, id) : nullptr;
}

// Where each action was dispatched from, as the action logger sees it.
class DispatchPositions final : public unaflow::ActionLogger {
public:
    std::vector<std::shared_ptr<const unaflow::ActionFilter>> actionFilters() const override { return filters_; }
    std::shared_ptr<const unaflow::ActionDescriptor> actionDescriptor() const override { return descriptor_; }
    // Runs on the logging queue while the test thread may be in waitFor. The inner block releases
    // the mutex before notifying, so the woken waiter can take it at once.
    void log(const unaflow::LoggingAction& action, const std::string&) override {
        {
            const std::lock_guard lock(mutex_);
            positions_.push_back(action.position);
        }
        arrived_.notify_all();
    }
    // Returns a copy of the positions once `count` have arrived. After 20 seconds it gives up and
    // returns what there is, perhaps nothing, so callers must check the size before indexing.
    std::vector<unaflow::SourcePos> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return positions_.size() >= count; });
        return positions_;
    }

private:
    const std::vector<std::shared_ptr<const unaflow::ActionFilter>> filters_{unaflow::ActionFilter::verbose()};
    const std::shared_ptr<const unaflow::ActionDescriptor> descriptor_ =
        std::make_shared<unaflow::StringDescribingActionDescriptor>();
    // Guards positions_, which the logging queue appends to and the test thread reads.
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<unaflow::SourcePos> positions_;
};

struct EffectEditorCase {
    const char* name;
    EffectEditor editor;
    std::string field;  // the form field of its effect record
};

// The table that the tests over all editors loop through. Its order has no meaning, but `field`
// must match the first part of the path the editor writes, since expected paths are built from it.
const std::vector<EffectEditorCase>& effectEditorCases() {
    static const std::vector<EffectEditorCase> cases{
        {"face", EffectEditor::face, "faceEffect"},
        {"outline", EffectEditor::outline, "outlineEffect"},
        {"glow", EffectEditor::glow, "glowEffect"},
        {"dropShadow", EffectEditor::dropShadow, "dropShadowEffect"},
    };
    return cases;
}

// One editor's container on a store holding `form`, with every field update recorded.
class EditorOnStore {
public:
    // With `logPositions`, a logger records where each action was dispatched from; the test must
    // then wait for every log (the logging queue runs on its own).
    explicit EditorOnStore(EffectEditor editor, const std::function<void(EditTitlesForm&)>& prepare = {},
                           bool logPositions = false) {
        // The form is prepared before the state moves into the store, so the seeded values are the
        // store's starting state and never appear among the recorded actions.
        AppState state(roottest::FakeServices().services());
        if (prepare) prepare(state.editTitlesForm);
        std::vector<std::shared_ptr<unaflow::ActionLogger>> loggers;
        if (logPositions) loggers.push_back(positions_);
        store_ = unaflow::EnvironmentStore<AppState>::create(
            std::move(state), std::move(loggers),
            unaflow::StoreRuntime{main_, pool_, nullptr});
        // Subscribed before the container exists, so an action dispatched while the editor is
        // being built would be recorded as well.
        recorder_ = unaflow::subscribe<testing::RecordingAppMiddleware>(*store_);
        switch (editor) {
            case EffectEditor::face: adopt(new FaceEffectContainer(store_)); break;
            case EffectEditor::outline: adopt(new OutlineEffectContainer(store_)); break;
            case EffectEditor::glow: adopt(new GlowEffectContainer(store_)); break;
            case EffectEditor::dropShadow: adopt(new DropShadowEffectContainer(store_)); break;
        }
        container_->resize(600, 320);
        container_->show();
        // Brings the editor up to date with the seeded state before the test body looks at it.
        deliver();
    }
    // The container goes first, while the store and executors it was built on are still held by
    // the members; the pump then lets remaining Qt events run before those are released.
    ~EditorOnStore() {
        delete container_;
        unaflow::pumpEvents();
    }

    EffectEditorSection& section() { return *section_; }
    QWidget& container() { return *container_; }
    QWidget& content() { return *testing::textEffectsPart<QWidget>(*section_, TextEffects::sectionContent); }
    // The cast is unchecked: it relies on the content widget carrying an opacity effect, which is
    // how the section dims itself.
    double contentOpacity() { return static_cast<QGraphicsOpacityEffect*>(content().graphicsEffect())->opacity(); }
    const EditTitlesForm& form() { return store_->state()->editTitlesForm; }
    unaflow::EnvironmentStore<AppState>& store() { return *store_; }
    DispatchPositions& positions() { return *positions_; }

    // Delivers the store's new state to the editor, once the store's queues are quiet.
    void deliver() { ASSERT_TRUE(testsupport::settle({main_, pool_})); }

    // The paths of the field updates dispatched so far, in order (other actions are left out).
    std::vector<std::string> writtenPaths() {
        // Actions that are not field updates give a null fieldUpdate() and are skipped, so the
        // result can be shorter than the count passed to waitForActions.
        std::vector<std::string> paths;
        for (const auto& action : recorder_->actions()) {
            if (const auto* update = action.fieldUpdate()) paths.push_back(update->pathName());
        }
        return paths;
    }
    // `count` is the total since the editor was built and includes actions of every kind, so a
    // test passes 1, then 2, and so on. A failed wait ends only this helper; the calling test
    // carries on.
    void waitForActions(std::size_t count) {
        ASSERT_TRUE(recorder_->waitUntil([count](const auto& actions) { return actions.size() >= count; }));
    }

private:
    // A template because component() belongs to the concrete container types and not to QWidget.
    // Both pointers are kept as base types, so the rest of the class needs no knowledge of which
    // editor it holds.
    template <class C>
    void adopt(C* container) {
        container_ = container;
        section_ = container->component();
    }

    // Work for the main queue waits here until deliver() settles it, which lets a test decide when
    // the editor redraws. The executors are declared before the store and so are released after
    // it.
    std::shared_ptr<unaflow::ManualExecutor> main_ = std::make_shared<unaflow::ManualExecutor>();
    std::shared_ptr<testsupport::TrackedPool> pool_ = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<DispatchPositions> positions_ = std::make_shared<DispatchPositions>();
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store_;
    std::shared_ptr<testing::RecordingAppMiddleware> recorder_;
    // Owned by this class through a plain pointer and deleted in the destructor. section_ comes
    // from the container and is not deleted here.
    QWidget* container_ = nullptr;
    EffectEditorSection* section_ = nullptr;
};

TEST(EffectEditors, AFreshEditorIsClosedAndShowsTheStoredSwitch) {
    for (const EffectEditorCase& row : effectEditorCases()) {
        SCOPED_TRACE(row.name);
        EditorOnStore editor(row.editor);
        // Holds for the face too, whose effect is on: an editor starts closed whatever the stored
        // switch says.
        EXPECT_FALSE(editor.section().isExpanded());
        EXPECT_FALSE(editor.content().isVisible());
        EXPECT_FALSE(editor.section().showGradientFill());
        // A fresh editing state has the face on and the other three off.
        EXPECT_EQ(testing::textEffectsPart<QCheckBox>(editor.section(), TextEffects::sectionCheckBox)->isChecked(),
                  row.editor == EffectEditor::face);
    }
}

TEST(EffectEditors, CheckingTheOutlineWritesOneUpdateAndOpensUncheckingKeepsItsSettings) {
    const captions::Color red{1, 0, 0, 1};
    // Four values away from their defaults, so that a switch which also reset the record would
    // show at the end of the test. The final `true` turns on position logging, and each dispatch
    // below needs its matching waitFor.
    EditorOnStore editor(EffectEditor::outline, [&](EditTitlesForm& form) {
        form.outlineEffect.width = 6;
        form.outlineEffect.opacity = 70;
        form.outlineEffect.blur = 2;
        form.outlineEffect.color = red;
    }, true);
    auto* box = testing::textEffectsPart<QCheckBox>(editor.section(), TextEffects::sectionCheckBox);
    box->click();
    editor.waitForActions(1);
    EXPECT_EQ(editor.writtenPaths(), std::vector<std::string>{"outlineEffect.isEnabled"});
    // The store already has the new value here, but the widgets follow only after deliver(), so
    // the checks on the section come after it.
    EXPECT_TRUE(editor.form().outlineEffect.isEnabled);
    editor.deliver();
    EXPECT_TRUE(editor.section().isExpanded());
    EXPECT_TRUE(editor.content().isVisible());
    EXPECT_DOUBLE_EQ(editor.contentOpacity(), 1.0);

    const auto positions = editor.positions().waitFor(1);
    ASSERT_FALSE(positions.empty());
    // The position names the binding inside the container, in the form the container passes it,
    // and not the place of the click in this test. The line number is only required to be
    // positive, so code there may move.
    EXPECT_EQ(positions[0].file, "Modules/TextEffects/Outline/OutlineEffectContainer");
    EXPECT_EQ(positions[0].function, "bind(_:_:)");
    EXPECT_GT(positions[0].line, 0);

    box->click();
    // Two in total: the check and the uncheck.
    editor.waitForActions(2);
    editor.deliver();
    EXPECT_FALSE(editor.form().outlineEffect.isEnabled);
    EXPECT_FALSE(editor.section().isExpanded());
    EXPECT_FALSE(editor.content().isVisible());
    const captions::OutlineEffect& kept = editor.form().outlineEffect;
    EXPECT_EQ(kept.width, 6);
    EXPECT_EQ(kept.opacity, 70);
    EXPECT_EQ(kept.blur, 2);
    EXPECT_EQ(kept.color, red);
    // Also waits for the second click's log, so that no logging is outstanding when the editor is
    // destroyed.
    EXPECT_EQ(editor.positions().waitFor(2).size(), 2U);
}

TEST(EffectEditors, ASwitchedOffGlowOpenedWithTheChevronIsDimmedAndStoresItsRadius) {
    EditorOnStore editor(EffectEditor::glow);
    // Opening with the chevron dispatches nothing: the only path recorded below is the radius.
    // Expansion is thus the section's own state and separate from isEnabled.
    QTest::mouseClick(testing::textEffectsPart<QWidget>(editor.section(), TextEffects::sectionChevron), Qt::LeftButton);
    ASSERT_TRUE(editor.content().isVisible());
    EXPECT_DOUBLE_EQ(editor.contentOpacity(), 0.35);
    EXPECT_TRUE(editor.content().isEnabled()) << "dimmed, still editable";

    // Setting the value in code emits the same valueChanged signal as a drag, so the editor's
    // normal write path runs.
    editorRowPart<QSlider>(editor.section(), TextEffects::radiusRow, TextEffects::rowSlider)->setValue(40);
    editor.waitForActions(1);
    EXPECT_EQ(editor.writtenPaths(), std::vector<std::string>{"glowEffect.radius"});
    EXPECT_EQ(editor.form().glowEffect.radius, 40);
    // Changing a setting does not switch the effect on.
    EXPECT_FALSE(editor.form().glowEffect.isEnabled);
    editor.deliver();
    EXPECT_TRUE(editor.section().isExpanded()) << "an edit leaves the section open";
}

// Every row of every editor: its slider's range, and its reset writing the row's default into its
// own field. Every control of an editor writes inside its own effect record and nowhere else.
TEST(EffectEditors, EveryRowResetsToItsDefaultWithinItsRangeAndNoEditorWritesOutsideItsEffect) {
    struct RangeRow {
        EffectEditor editor;
        const char* field;
        double lower, upper, defaultValue;
    };
    // Rows are clicked in this order and the written paths are compared in order, so the two lists
    // are built together. Only the rows listed here are tried; a new slider row needs its own
    // entry.
    const std::vector<RangeRow> expected{
        {EffectEditor::face, "opacity", 0, 100, 100},      {EffectEditor::face, "blur", 0, 10, 0},
        {EffectEditor::outline, "opacity", 0, 100, 0},     {EffectEditor::outline, "blur", 0, 10, 0},
        {EffectEditor::outline, "width", 0, 20, 0},        {EffectEditor::glow, "opacity", 0, 100, 0},
        {EffectEditor::glow, "blur", 0, 10, 0},            {EffectEditor::glow, "radius", 0, 100, 0},
        {EffectEditor::dropShadow, "opacity", 0, 100, 0},  {EffectEditor::dropShadow, "blur", 0, 10, 0},
        {EffectEditor::dropShadow, "distance", 0, 100, 0}, {EffectEditor::dropShadow, "angle", 0, 360, 0},
    };
    for (const EffectEditorCase& editorCase : effectEditorCases()) {
        SCOPED_TRACE(editorCase.name);
        // Every value away from its default, so each reset shows.
        EditorOnStore editor(editorCase.editor, [](EditTitlesForm& form) {
            // 5 is inside every range and differs from both defaults in the table, 0 and 100, so
            // each reset is a real change.
            form.faceEffect.opacity = form.outlineEffect.opacity = form.glowEffect.opacity = form.dropShadowEffect.opacity = 5;
            form.faceEffect.blur = form.outlineEffect.blur = form.glowEffect.blur = form.dropShadowEffect.blur = 5;
            form.outlineEffect.width = form.glowEffect.radius = form.dropShadowEffect.distance = 5;
            form.dropShadowEffect.angle = 5;
        });
        // A copy, taken before any control is touched, for comparing the other three records at
        // the end.
        const EditTitlesForm before = editor.form();
        // Opens the section so that the reset buttons are visible and can take mouse clicks.
        QTest::mouseClick(testing::textEffectsPart<QWidget>(editor.section(), TextEffects::sectionChevron), Qt::LeftButton);

        std::size_t writes = 0;
        std::vector<std::string> expectedPaths;
        for (const RangeRow& row : expected) {
            if (row.editor != editorCase.editor) continue;
            SCOPED_TRACE(row.field);
            // The row's name is derived from the field name, which ties the path expected below to
            // the row being clicked.
            auto* slider = editorRowPart<QSlider>(editor.section(), effectRowIdentifier(row.field), TextEffects::rowSlider);
            ASSERT_TRUE(slider);
            EXPECT_EQ(slider->minimum(), row.lower);
            EXPECT_EQ(slider->maximum(), row.upper);
            QTest::mouseClick(editorRowPart<QPushButton>(editor.section(), effectRowIdentifier(row.field), TextEffects::rowReset),
                              Qt::LeftButton);
            // One click must give one action. Waiting after each keeps the recorded order the same
            // as the click order.
            editor.waitForActions(++writes);
            expectedPaths.push_back(editorCase.field + "." + row.field);
        }
        // Then the check box and a slider movement.
        testing::textEffectsPart<QCheckBox>(editor.section(), TextEffects::sectionCheckBox)->click();
        expectedPaths.push_back(editorCase.field + ".isEnabled");
        // 3 differs from both the seeded 5 and the reset 0. QSlider emits nothing when it is set
        // to the value it already has, and then the wait below would fail.
        editorRowPart<QSlider>(editor.section(), TextEffects::blurRow, TextEffects::rowSlider)->setValue(3);
        expectedPaths.push_back(editorCase.field + ".blur");
        // The resets plus the check box and the slider: the face has two rows and so 4 actions,
        // the drop shadow has four rows and so 6.
        editor.waitForActions(writes + 2);
        // Compares the whole list, so a surplus write or one to another record fails as well. For
        // the face it is opacity, blur, isEnabled, blur.
        EXPECT_EQ(editor.writtenPaths(), expectedPaths);

        const EditTitlesForm& after = editor.form();
        // Blur is expected to be 3 and not its default, because the slider moved after the reset.
        // Opacity is compared with a newly made record, which gives 100 for the face and 0 for the
        // others.
        const auto expectDefaultsWritten = [&](auto record, auto fresh) {
            EXPECT_EQ(record.opacity, fresh.opacity);
            EXPECT_EQ(record.blur, 3);
        };
        switch (editorCase.editor) {
            case EffectEditor::face:
                expectDefaultsWritten(after.faceEffect, captions::FaceEffect{});
                break;
            case EffectEditor::outline:
                expectDefaultsWritten(after.outlineEffect, captions::OutlineEffect{});
                // Fields that only some effects have are checked per case, as the shared lambda
                // can name only those that all four records have.
                EXPECT_EQ(after.outlineEffect.width, 0);
                break;
            case EffectEditor::glow:
                expectDefaultsWritten(after.glowEffect, captions::GlowEffect{});
                EXPECT_EQ(after.glowEffect.radius, 0);
                break;
            case EffectEditor::dropShadow:
                expectDefaultsWritten(after.dropShadowEffect, captions::DropShadowEffect{});
                EXPECT_EQ(after.dropShadowEffect.distance, 0);
                EXPECT_EQ(after.dropShadowEffect.angle, 0);
                break;
        }
        // The other three records are as they were.
        EXPECT_TRUE(editorCase.editor == EffectEditor::face || after.faceEffect == before.faceEffect);
        EXPECT_TRUE(editorCase.editor == EffectEditor::outline || after.outlineEffect == before.outlineEffect);
        EXPECT_TRUE(editorCase.editor == EffectEditor::glow || after.glowEffect == before.glowEffect);
        EXPECT_TRUE(editorCase.editor == EffectEditor::dropShadow || after.dropShadowEffect == before.dropShadowEffect);
    }
}

// Typing survives the store redrawing the editor (another field of the same effect changed
// elsewhere); Return stores the entry and leaves the field. A restored value above a row's range
// shows as it is, the slider at its end, and is not written back.
TEST(EffectEditors, TypingSurvivesRedrawsAndReturnStoresWhileARestoredValueStaysUnwritten) {
    // Blur's range ends at 10, so 40 stands for a value restored from elsewhere. The field must
    // show 40 while the slider stops at 10, and that clamping must not turn into a write.
    EditorOnStore editor(EffectEditor::glow, [](EditTitlesForm& form) { form.glowEffect.blur = 40; });
    // Qt gives a widget keyboard focus only in the active window, so without this the hasFocus()
    // check below could fail.
    QApplication::setActiveWindow(&editor.container());
    testing::textEffectsPart<QAbstractButton>(editor.section(), TextEffects::sectionChevron)->click();
    auto* blur = editorRowPart<QLineEdit>(editor.section(), TextEffects::blurRow, TextEffects::rowField);
    EXPECT_EQ(blur->text(), "40");
    EXPECT_EQ(editorRowPart<QSlider>(editor.section(), TextEffects::blurRow, TextEffects::rowSlider)->value(), 10);

    auto* radius = editorRowPart<QLineEdit>(editor.section(), TextEffects::radiusRow, TextEffects::rowField);
    radius->setFocus();
    ASSERT_TRUE(radius->hasFocus());
    // Selected so that the typed digits replace the shown entry instead of being added to it.
    radius->selectAll();
    QTest::keyClicks(radius, "42");
    // Dispatched straight to the store to play the part of a change made elsewhere. It is the
    // first recorded action, which is why the wait after Return asks for two.
    editor.store().dispatch(unaflow::AnyAction(unaflow::Actions::UpdateFormField(
        EditTitlesFormFields::glowEffect().then(UNAFLOW_FIELD(captions::GlowEffect, opacity)), 55.0)));
    editor.deliver();
    // Shows that the redraw really took place; without it, the unchanged radius text below would
    // prove nothing.
    EXPECT_EQ(editorRowPart<QLineEdit>(editor.section(), TextEffects::opacityRow, TextEffects::rowField)->text(), "55%");
    EXPECT_EQ(radius->text(), "42");
    EXPECT_EQ(radius->cursorPosition(), 2);

    QTest::keyClick(radius, Qt::Key_Return);
    // The typed radius reaches the store only with Return; until then the path list holds just the
    // opacity.
    editor.waitForActions(2);
    EXPECT_EQ(editor.form().glowEffect.radius, 42);
    EXPECT_FALSE(radius->hasFocus());
    EXPECT_EQ(editor.writtenPaths(), (std::vector<std::string>{"glowEffect.opacity", "glowEffect.radius"}))
        << "the restored blur is never written back";
    EXPECT_EQ(editor.form().glowEffect.blur, 40);
    // Undoes the activation above so that later tests do not inherit an active window.
    QApplication::setActiveWindow(nullptr);
}

TEST(EffectEditors, AColourPickedForTheShadowWritesOnlyItsColourAndKeepsAGradientFill) {
    EditorOnStore editor(EffectEditor::dropShadow,
                         [](EditTitlesForm& form) { form.dropShadowEffect.fillType = captions::FillType::gradient; });
    QTest::mouseClick(testing::textEffectsPart<QWidget>(editor.section(), TextEffects::sectionChevron), Qt::LeftButton);
    auto* row = testing::textEffectsPart<QWidget>(editor.section(), TextEffects::colorRow);
    EXPECT_TRUE(row->isVisible()) << "a stored gradient fill still shows the colour row";

    auto* well = testing::textEffectsPart<basekit::ColorPickerPopoverView>(editor.section(), TextEffects::colorWell);
    // Calls the well's colour callback directly, so no popover or colour panel has to be opened.
    well->well()->colorPanelDidChangeColor(QColor::fromRgbF(0.0f, 0.5f, 1.0f));
    editor.deliver();
    editor.waitForActions(1);
    EXPECT_EQ(editor.writtenPaths(), std::vector<std::string>{"dropShadowEffect.color"});
    // Picking a colour must not turn the fill back to a plain colour; the stored gradient is
    // checked below for the same reason.
    EXPECT_EQ(editor.form().dropShadowEffect.fillType, captions::FillType::gradient);
    EXPECT_NEAR(editor.form().dropShadowEffect.color.blue, 1.0, 1e-6);
    // Wider than for blue because 0.5 may be rounded to a whole channel step: in 8 bits it becomes
    // 128/255, about 0.502, while 1.0 is exact.
    EXPECT_NEAR(editor.form().dropShadowEffect.color.green, 0.5, 1e-2);
    EXPECT_EQ(editor.form().dropShadowEffect.gradient, captions::GradientFill{});
}

TEST(EffectEditors, AResetOfThePreferencesShowsTheDefaultsAndClosesAnEffectItSwitchesOff) {
    EditorOnStore editor(EffectEditor::outline, [](EditTitlesForm& form) {
        form.outlineEffect.isEnabled = true;
        form.outlineEffect.width = 7;
    });
    // Needed even though the outline is on, since an editor starts closed.
    QTest::mouseClick(testing::textEffectsPart<QWidget>(editor.section(), TextEffects::sectionChevron), Qt::LeftButton);
    ASSERT_TRUE(editor.section().isExpanded());
    auto* width = editorRowPart<QLineEdit>(editor.section(), TextEffects::widthRow, TextEffects::rowField);
    EXPECT_EQ(width->text(), "7");

    editor.store().dispatch(unaflow::AnyAction(Actions::ResetTextPreferences{}));
    // The reset is an action but not a field update, so it satisfies this wait and still leaves
    // writtenPaths() empty.
    editor.waitForActions(1);
    editor.deliver();
    EXPECT_FALSE(editor.section().isExpanded());
    EXPECT_FALSE(testing::textEffectsPart<QCheckBox>(editor.section(), TextEffects::sectionCheckBox)->isChecked());
    // Reads through the pointer taken before the reset: the redraw updates the existing field and
    // does not build a new one.
    EXPECT_EQ(width->text(), "0");
    // A second settle gives any write set off by the first redraw time to reach the recorder, so
    // the empty list below means something.
    editor.deliver();
    EXPECT_TRUE(editor.writtenPaths().empty()) << "the editor writes nothing in response";
}

// --- pictures ----------------------------------------------------------------------------------------

std::filesystem::path effectPictureFolder() {
    // The base path is a macro fixed at build time. Creating a folder that already exists is not
    // an error, so repeated runs share it.
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "text-effects";
    std::filesystem::create_directories(folder);
    return folder;
}

// Grabs the editor on the edit-titles screen's dark column.
void saveEditorPicture(QWidget& container, const std::string& name) {
    // Makes the widget paint its Window colour, set just below, behind its contents when grabbed.
    container.setAutoFillBackground(true);
    QPalette palette = container.palette();
    palette.setColor(QPalette::Window, qColor(NamedColors::tlBackground()));
    palette.setColor(QPalette::WindowText, qColor(NamedColors::white()));
    container.setPalette(palette);
    container.setContentsMargins(0, 16, 0, 16);
    container.setFixedWidth(620);
    // The height is taken after the margins are set, so the hint includes their 16 pixels above
    // and below.
    container.resize(620, container.sizeHint().height());
    // Lets pending layout and paint events run at the new size before the grab.
    QApplication::processEvents();
    // Only the saving is checked, not the pixels; those are left to the person looking.
    EXPECT_TRUE(container.grab().save(QString::fromStdString((effectPictureFolder() / name).string())));
}

// Four editors in five states give twenty pictures, each from a newly built store and editor, so
// no state carries over.
TEST(EffectEditorPictures, EachEditorClosedOpenOffAtItsEndsAndFarOutOfRange) {
    struct State {
        const char* suffix;
        bool enabled;
        bool open;
        double value;  // every row's value
    };
    // The 0 given for "ends" is not used. The 250 of the last state is beyond every range except
    // the angle's, which runs to 360.
    const std::vector<State> states{
        {"closed", true, false, 0},    {"open", true, true, 30},       {"off", false, true, 30},
        {"ends", true, true, 0},       {"typed-out-of-range", true, true, 250}};
    for (const EffectEditorCase& editorCase : effectEditorCases()) {
        for (const State& state : states) {
            SCOPED_TRACE(std::string(editorCase.name) + "-" + state.suffix);
            // "ends" stores each row's upper bound; the others one value in every row.
            EditorOnStore editor(editorCase.editor, [&](EditTitlesForm& form) {
                // The first argument is unused and only labels the call, because the records below
                // are filled by position and the numbers alone would not tell which field they
                // set.
                const auto value = [&](const char*, double upper) {
                    return std::string(state.suffix) == "ends" ? upper : state.value;
                };
                // All four records are filled whichever editor is shown. The order is switch, fill
                // type, colour, gradient, opacity, blur, then the effect's own fields, so a change
                // in a record's field order must be followed here.
                form.faceEffect = {state.enabled, captions::FillType::color, captions::Color{1, 0.85, 0.2, 1}, {},
                                   value("opacity", 100), value("blur", 10)};
                form.outlineEffect = {state.enabled, captions::FillType::color, captions::Color{0.1, 0.6, 1, 1}, {},
                                      value("opacity", 100), value("blur", 10), value("width", 20)};
                form.glowEffect = {state.enabled, captions::FillType::color, captions::Color{0.9, 0.3, 0.9, 1}, {},
                                   value("opacity", 100), value("blur", 10), value("radius", 100)};
                form.dropShadowEffect = {state.enabled, captions::FillType::color, captions::Color{0, 0, 0, 1}, {},
                                         value("opacity", 100), value("blur", 10), value("distance", 100),
                                         value("angle", 360)};
            });
            if (state.open) {
                // Opened while hidden, so the chevron stands at its end instead of turning.
                editor.container().hide();
                testing::textEffectsPart<QAbstractButton>(editor.section(), TextEffects::sectionChevron)->click();
                // Shown again before the picture is taken, so layout and painting run on a visible
                // widget.
                editor.container().show();
            }
            // Gives names such as glow-ends.png; a later run replaces the picture of the same
            // name.
            saveEditorPicture(editor.container(), std::string(editorCase.name) + "-" + state.suffix + ".png");
        }
    }
}

}  // namespace
}  // namespace tessaloom
