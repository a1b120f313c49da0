// The text background section: its switch and colour written into the edit-titles form, the colour
// row dimmed and disabled while the background is off, the body unfolding and folding with the
// spring, and PNG renders (text-effects/text-background-{on,off}.png, and the frames of the motion,
// text-background-{opening,closing}-{0..4}.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QTest>
#include <QVariantAnimation>

#include "AccessibilityIds/TextEffects.h"
#include "tests/Modules/TextEffects/UI/TextEffectsParts.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/TextBackground/UI/TextBackgroundContainer.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using AccessibilityIds::TextEffects;
using Props = TextBackgroundComponent::Props;

// Props over plain values that record what the section writes.
struct FixtureBackground {
    bool enabled = false;
    captions::Color color{0.2, 0.2, 0.8, 1};
    std::vector<std::string> writes;

    // The setters only note the write and leave the values alone. To show a change, a test sets
    // the field itself and calls setProps with new props. The callbacks capture this, so the
    // fixture must outlive the section.
    Props props() {
        Props props;
        // The section gets each value twice: as a copy taken now, and below as a binding that
        // reads the field whenever it is asked.
        props.values.isTextBackgroundEnabled = enabled;
        props.values.textBackgroundColor = color;
        props.isTextBackgroundEnabled = unaflow::Binding<bool>([this] { return enabled; }, [this](const bool& value) {
            writes.push_back(value ? "enabled=true" : "enabled=false");
        });
        props.textBackgroundColor = unaflow::Binding<captions::Color>([this] { return color; },
                                                                      [this](const captions::Color&) { writes.push_back("color"); });
        return props;
    }
};

TEST(TextBackgroundComponent, TheColourRowIsDimmedAndDisabledWhileTheBackgroundIsOff) {
    FixtureBackground background;
    TextBackgroundComponent section;
    section.setProps(background.props());
    section.resize(520, 120);
    section.show();
    // The row exists from the start and is found even while the section is folded; only its
    // visibility changes.
    auto* row = testing::textEffectsPart<QWidget>(section, TextEffects::colorRow);
    EXPECT_FALSE(row->isVisible()) << "closed when made";
    // The chevron opens the section although the background is off, which makes the dimmed row
    // visible in the first place.
    QTest::mouseClick(testing::textEffectsPart<QWidget>(section, TextEffects::sectionChevron), Qt::LeftButton);
    ASSERT_TRUE(row->isVisible());

    // Asks the row for its effect on each call, so the value is current after every setProps. The
    // cast relies on the row carrying an opacity effect.
    const auto opacity = [&] { return static_cast<QGraphicsOpacityEffect*>(row->graphicsEffect())->opacity(); };
    EXPECT_FALSE(row->isEnabled());
    EXPECT_DOUBLE_EQ(opacity(), 0.35);
    // In Qt a child of a disabled widget counts as disabled too, so disabling the row is enough to
    // block the colour well.
    EXPECT_FALSE(testing::textEffectsPart<QWidget>(section, TextEffects::colorWell)->isEnabled());
    // Unfolding is a matter of the view alone and must not write to the form.
    EXPECT_TRUE(background.writes.empty());

    background.enabled = true;
    section.setProps(background.props());
    EXPECT_TRUE(row->isEnabled());
    EXPECT_DOUBLE_EQ(opacity(), 1.0);
    // Switching on leaves the section open, so the fold that follows can only come from switching
    // off.
    EXPECT_TRUE(section.isExpanded());
    background.enabled = false;  // switched off elsewhere: the section shuts
    section.setProps(background.props());
    EXPECT_FALSE(section.isExpanded());
}

TEST(TextBackgroundComponent, OpeningAndClosingUnfoldTheBodyWithTheSpring) {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "text-effects";
    std::filesystem::create_directories(folder);
    FixtureBackground background;
    background.enabled = true;
    TextBackgroundComponent section;
    section.setProps(background.props());
    // A widget grabbed by itself has no window behind it, so it paints the app's background colour
    // into the pictures.
    section.setAutoFillBackground(true);
    QPalette palette = section.palette();
    palette.setColor(QPalette::Window, qColor(NamedColors::tlBackground()));
    section.setPalette(palette);
    section.resize(620, 120);
    section.show();
    auto* row = testing::textEffectsPart<QWidget>(section, TextEffects::colorRow);
    // The body is what the animation resizes; it is reached through the row because the row is its
    // direct child.
    auto* body = row->parentWidget();
    // Found by object name, so renaming the animation in the section would fail at the assertion
    // below.
    auto* reveal = section.findChild<QVariantAnimation*>(QStringLiteral("sectionReveal"));
    ASSERT_NE(reveal, nullptr);

    // Frames of each motion, a fifth of the way apart: the body grows, then shrinks, step by step.
    const auto frames = [&](const char* name) {
        std::vector<int> heights;
        for (int step = 0; step <= 4; ++step) {
            // Multiplies before dividing to keep integer precision. With a duration of 500 the
            // five steps land at 0, 125, 250, 375 and 500, so both end points are included.
            reveal->setCurrentTime(reveal->duration() * step / 4);
            QApplication::processEvents();
            // The animation only changes size limits or hints until the layout runs. Activating it
            // here makes the height read next belong to this step.
            section.layout()->activate();
            // A hidden widget may keep its last height, so hidden is counted as 0 explicitly.
            heights.push_back(body->isVisible() ? body->height() : 0);
            const auto file = folder / ("text-background-" + std::string(name) + "-" + std::to_string(step) + ".png");
            EXPECT_TRUE(section.grab().save(QString::fromStdString(file.string())));
        }
        return heights;
    };

    QTest::mouseClick(testing::textEffectsPart<QWidget>(section, TextEffects::sectionChevron), Qt::LeftButton);
    EXPECT_TRUE(section.isExpanded());
    ASSERT_EQ(reveal->state(), QAbstractAnimation::Running);
    // Pausing takes the animation off the clock, so only setCurrentTime in frames() moves it and
    // the heights do not depend on the speed of the machine. It has to be running first, as
    // asserted, since Qt pauses only a running animation.
    reveal->pause();
    // The last frame sets the time to the full duration, where Qt stops the animation. That is why
    // the second click below finds it ready to run again.
    const std::vector<int> opening = frames("opening");
    EXPECT_GE(reveal->duration(), 500);
    EXPECT_EQ(opening.front(), 0);
    // The sorted check further down also accepts equal neighbours, so these two strict comparisons
    // are what rule out a body that jumps open at once.
    EXPECT_GT(opening[2], opening[1]);
    EXPECT_GT(opening.back(), opening[2]);
    EXPECT_TRUE(std::is_sorted(opening.begin(), opening.end())) << "it grows";
    EXPECT_TRUE(row->isVisible());

    QTest::mouseClick(testing::textEffectsPart<QWidget>(section, TextEffects::sectionChevron), Qt::LeftButton);
    EXPECT_FALSE(section.isExpanded());
    ASSERT_EQ(reveal->state(), QAbstractAnimation::Running);
    reveal->pause();
    const std::vector<int> closing = frames("closing");
    // Folding begins at the full height that opening ended with, so there is no jump between the
    // two motions.
    EXPECT_EQ(closing.front(), opening.back());
    EXPECT_LT(closing[2], closing.front());
    EXPECT_EQ(closing.back(), 0);
    // Read backwards the heights must not fall, which means that read forwards they must not rise.
    EXPECT_TRUE(std::is_sorted(closing.rbegin(), closing.rend())) << "it shrinks";
    EXPECT_FALSE(row->isVisible());
}

TEST(TextBackgroundContainer, TheSwitchAndTheColourWriteTheirFormFields) {
    AppState state(roottest::FakeServices().services());
    // Set before the store is built so that the bindings checked at the end have something other
    // than a default to read.
    state.editTitlesForm.textBackgroundWidth = 300;
    state.editTitlesForm.textBackgroundCornerRadius = 12;
    // Runs main-thread work only when driven, here by settle(), so the test decides when a state
    // change is mapped to the section.
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<testsupport::TrackedPool>(2);
    auto store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
    auto recorder = unaflow::subscribe<testing::RecordingAppMiddleware>(*store);
    // Collects the names of all field updates in the order they were recorded, whichever form they
    // belong to, and skips other actions.
    const auto paths = [&] {
        std::vector<std::string> found;
        for (const auto& action : recorder->actions()) {
            if (const auto* update = action.fieldUpdate()) found.push_back(update->pathName());
        }
        return found;
    };

    TextBackgroundContainer container(store);
    container.show();
    // Lets the first mapping reach the component, so the check box below shows the form's value
    // and not merely its initial look.
    ASSERT_TRUE(testsupport::settle({main, pool}));
    auto& section = *container.component();
    EXPECT_FALSE(testing::textEffectsPart<QCheckBox>(section, TextEffects::sectionCheckBox)->isChecked());
    testing::textEffectsPart<QCheckBox>(section, TextEffects::sectionCheckBox)->click();
    ASSERT_TRUE(testsupport::settle({main, pool}));
    EXPECT_TRUE(store->state()->editTitlesForm.isTextBackgroundEnabled);
    // Nobody touched the chevron: the section unfolds because the switch went through the store
    // and came back as a new value.
    EXPECT_TRUE(section.isExpanded());

    // Hands the colour to the well's own handler, as the colour panel would, so no panel has to be
    // opened or operated.
    testing::textEffectsPart<basekit::ColorPickerPopoverView>(section, TextEffects::colorWell)
        ->well()
        ->colorPanelDidChangeColor(QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.5f));
    ASSERT_TRUE(testsupport::settle({main, pool}));
    // The recorder receives actions apart from the state change, so both updates, the switch and
    // the colour, are awaited before their order is compared.
    ASSERT_TRUE(recorder->waitUntil([](const auto& actions) { return actions.size() >= 2; }));
    EXPECT_EQ(paths(), (std::vector<std::string>{"isTextBackgroundEnabled", "textBackgroundColor"}));
    const captions::Color picked = store->state()->editTitlesForm.textBackgroundColor;
    EXPECT_EQ(picked.red, 0);
    EXPECT_NEAR(picked.alpha, 0.5, 1e-3);  // the well keeps 16 bits per channel

    // The box's size and rounding are bound without a control: they read and write their own fields.
    const Props& props = section.props();
    EXPECT_EQ(props.width.get(), 300);
    EXPECT_EQ(props.cornerRadius.get(), 12);
    props.height.set(80);
    // Read right after set(), without settling: the write is reduced at once, and only the
    // recorder needs the wait that follows.
    EXPECT_EQ(store->state()->editTitlesForm.textBackgroundHeight, 80);
    ASSERT_TRUE(recorder->waitUntil([](const auto& actions) { return actions.size() >= 3; }));
    EXPECT_EQ(paths().back(), "textBackgroundHeight");
}

TEST(TextBackgroundPictures, OnAndOff) {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "text-effects";
    std::filesystem::create_directories(folder);
    for (const bool on : {true, false}) {
        FixtureBackground background;
        background.enabled = on;
        TextBackgroundComponent section;
        section.setProps(background.props());
        // The click comes after setProps, so the section is opened in both pictures; with the
        // background off it shows the dimmed row.
        testing::textEffectsPart<QAbstractButton>(section, TextEffects::sectionChevron)->click();  // hidden: no turning
        section.setContentsMargins(0, 16, 0, 16);
        section.setAutoFillBackground(true);
        QPalette palette = section.palette();
        palette.setColor(QPalette::Window, qColor(NamedColors::tlBackground()));
        palette.setColor(QPalette::WindowText, qColor(NamedColors::white()));
        section.setPalette(palette);
        // The width is fixed first so that adjustSize() only has to find the height that suits it.
        section.setFixedWidth(620);
        section.adjustSize();
        section.show();
        // Gives the pending layout and show events their turn, so the picture is taken of the
        // finished arrangement.
        QApplication::processEvents();
        const std::string name = on ? "text-background-on.png" : "text-background-off.png";
        EXPECT_TRUE(section.grab().save(QString::fromStdString((folder / name).string())));
    }
}

}  // namespace
}  // namespace tessaloom
