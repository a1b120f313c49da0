// The titles-settings panel drawn from fixture props, its container on a store, and PNG renders of
// its states under the build folder (titles-settings/<state>.png) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include "AccessibilityIds/Captions.h"
#include "Code/Common/Actions/CaptionsActions.h"
#include "Code/Common/UI/SteppableNSSlider.h"
#include "Code/Common/UI/SteppableSliderWithNSSlider.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/SelectFile/SelectFileForm.h"
#include "Modules/TextEffects/UI/EffectSectionHeader.h"
#include "Modules/TitlesSettings/UI/TitlesSettingsComponent.h"
#include "Modules/TitlesSettings/UI/TitlesSettingsContainer.h"
#include "Modules/TitlesSettings/UI/TitlesSettingsHintView.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using AccessibilityIds::Captions;
using Props = TitlesSettingsComponent::Props;

// Returns null with a recorded failure when the id is not found; ASSERT is not possible here
// because the function returns a value.
template <class W>
W* part(QWidget& root, Captions id) {
    auto* found = root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
    EXPECT_TRUE(found) << AccessibilityIds::elementValue(id);
    return found;
}

// Props over plain values that record what the panel writes.
struct FixtureSettings {
    bool enabled = false;
    double words = 5;
    double lines = 2;
    // One entry per write in the order they happen, such as "enabled=true" or "words=6"; numbers
    // are cut to whole ones to keep the text simple.
    std::vector<std::string> writes;

    // The bindings read the fields at the time of the call, but a write is only recorded and
    // leaves the fields alone. To play the store's answer, a test sets the field itself and passes
    // new props. The bindings capture this object, so it must outlive the panel.
    Props props() {
        Props props;
        props.values = {enabled, words, lines};
        props.isMultilineEnabled = unaflow::Binding<bool>([this] { return enabled; }, [this](const bool& value) {
            writes.push_back(std::string("enabled=") + (value ? "true" : "false"));
        });
        props.maximumWordsInLine = unaflow::Binding<double>([this] { return words; }, [this](const double& value) {
            writes.push_back("words=" + std::to_string(static_cast<int>(value)));
        });
        props.multilineValue = unaflow::Binding<double>([this] { return lines; }, [this](const double& value) {
            writes.push_back("lines=" + std::to_string(static_cast<int>(value)));
        });
        return props;
    }
};

// The colours a button draws in, over a transparent ground: the fully covered pixels only.
std::set<QRgb> drawnColours(QWidget& button) {
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the image
    // and be counted as a drawn colour.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Smoothed edges have partial alpha and blended values; leaving them out reduces an
            // icon of one colour to a single entry.
            if (qAlpha(pixel) == 255) colours.insert(pixel);
        }
    }
    return colours;
}

TEST(TitlesSettingsComponent, TheChevronHasTheEffectEditorsColour) {
    FixtureSettings settings;
    TitlesSettingsComponent panel;
    panel.setProps(settings.props());
    panel.show();
    // The header of an effect section serves as the reference, so a change to only one of the two
    // chevrons fails the test.
    EffectSectionHeader effectHeader;
    effectHeader.setProps(EffectSectionHeader::Props{QStringLiteral("Glow"), false, false, {}, {}});
    effectHeader.show();
    auto* effectChevron = effectHeader.findChild<QAbstractButton*>(QStringLiteral("textEffects_sectionChevron"));
    ASSERT_NE(effectChevron, nullptr);
    // The sets are compared whole: a chevron with a second solid colour fails, and so does one
    // that draws nothing, since its set is empty.
    const std::set<QRgb> quaternary{qColor("quaternary").rgba()};
    EXPECT_EQ(drawnColours(*effectChevron), quaternary);
    EXPECT_EQ(drawnColours(*part<QPushButton>(panel, Captions::titlesSettingsChevron)), quaternary);
}

TEST(TitlesSettingsComponent, ToggleAndTitleWriteTheFlagAndTheChevronOnlyOpens) {
    FixtureSettings settings;
    TitlesSettingsComponent panel;
    panel.setProps(settings.props());
    panel.resize(420, 300);
    panel.show();

    // The flag is off in the fixture, so the click asks for on. The fixture still reads false
    // afterwards, because the write is only recorded.
    part<QCheckBox>(panel, Captions::titlesSettingsToggle)->click();
    EXPECT_EQ(settings.writes, std::vector<std::string>{"enabled=true"});

    settings.writes.clear();
    // Sets the flag by hand, as a store would after the first write, so that the title has a true
    // value to flip.
    settings.enabled = true;
    panel.setProps(settings.props());
    part<QPushButton>(panel, Captions::titlesSettingsTitle)->click();  // flips what the flag reads now
    EXPECT_EQ(settings.writes, std::vector<std::string>{"enabled=false"});

    settings.writes.clear();
    // The chevron is clicked twice and compared with the state before, so the check does not
    // depend on whether the panel is open at this point.
    const bool before = panel.isExpanded();
    part<QPushButton>(panel, Captions::titlesSettingsChevron)->click();
    EXPECT_NE(panel.isExpanded(), before);
    part<QPushButton>(panel, Captions::titlesSettingsChevron)->click();
    EXPECT_EQ(panel.isExpanded(), before);
    EXPECT_TRUE(settings.writes.empty());
}

TEST(TitlesSettingsComponent, OpenStateFollowsTheToggleAndSurvivesOtherUpdates) {
    FixtureSettings settings;
    TitlesSettingsComponent panel;
    settings.enabled = true;
    // The first props set the starting value of the toggle and do not count as turning it on, so
    // the panel stays closed although the flag is true.
    panel.setProps(settings.props());
    EXPECT_FALSE(panel.isExpanded()) << "closed at first, even with multi-line titles on";

    part<QPushButton>(panel, Captions::titlesSettingsChevron)->click();
    settings.words = 9;  // a store update that leaves the toggle alone
    panel.setProps(settings.props());
    EXPECT_TRUE(panel.isExpanded());

    // The open state reacts to a change of the flag between two calls of setProps, not to its
    // value: true to true above kept the panel as it was, while true to false closes it.
    settings.enabled = false;  // turning it off closes the panel
    panel.setProps(settings.props());
    EXPECT_FALSE(panel.isExpanded());
    settings.enabled = true;  // turning it on opens it
    panel.setProps(settings.props());
    EXPECT_TRUE(panel.isExpanded());
}

TEST(TitlesSettingsComponent, SlidersAreDimmedAndDisabledWhileTheToggleIsOff) {
    FixtureSettings settings;
    TitlesSettingsComponent panel;
    panel.setProps(settings.props());
    panel.resize(420, 300);
    panel.show();
    auto* sliders = part<QWidget>(panel, Captions::titlesSettingsSliders);
    EXPECT_FALSE(sliders->isVisible());
    // The chevron opens the panel even with the toggle off, which is how the dimmed sliders come
    // into view.
    part<QPushButton>(panel, Captions::titlesSettingsChevron)->click();
    ASSERT_TRUE(sliders->isVisible());

    // Fetches the effect again at each call, so the reading is right even if the panel replaces
    // it. The cast relies on the sliders' widget carrying an opacity effect.
    const auto opacity = [&] { return static_cast<QGraphicsOpacityEffect*>(sliders->graphicsEffect())->opacity(); };
    EXPECT_FALSE(sliders->isEnabled());
    EXPECT_DOUBLE_EQ(opacity(), 0.4);
    auto* words = part<SteppableSliderWithNSSlider>(panel, Captions::titlesSettingsWordsSlider);
    QTest::keyClick(words->slider(), Qt::Key_Right);
    EXPECT_TRUE(settings.writes.empty()) << "a disabled slider does not react";

    settings.enabled = true;
    panel.setProps(settings.props());
    EXPECT_TRUE(sliders->isEnabled());
    EXPECT_DOUBLE_EQ(opacity(), 1.0);
    // The slider could not take the focus while it was disabled, so it is given now, before the
    // key is sent.
    words->slider()->setFocus();
    QTest::keyClick(words->slider(), Qt::Key_Right);
    // One press of the right arrow moves the words from 5 to 6. The list holds just this entry, so
    // setting the props wrote nothing back.
    EXPECT_EQ(settings.writes, std::vector<std::string>{"words=6"});
}

TEST(TitlesSettingsComponent, LinesLabelShowsTheTruncatedCount) {
    struct Row {
        double lines;
        const char* text;
    };
    // 7.9 tells cutting from rounding: rounding would show 8.
    for (const Row& row : {Row{3.0, "Lines in a title: 3"}, Row{7.9, "Lines in a title: 7"}}) {
        FixtureSettings settings;
        settings.lines = row.lines;
        TitlesSettingsComponent panel;
        panel.setProps(settings.props());
        EXPECT_EQ(part<QLabel>(panel, Captions::titlesSettingsLinesLabel)->text().toStdString(), row.text);
    }
}

// --- the container on a store ----------------------------------------------------------------------

captions::Subtitles containerCues() {
    return captions::Subtitles::Coder().decode("1\n00:00:00,000 --> 00:00:02,000\none two three\n");
}

TEST(TitlesSettingsContainer, TheToggleAsksForAReflowWithTheStoredSettings) {
    AppState state(roottest::FakeServices().services());
    state.editTitlesForm.originalSubtitle = containerCues();
    // A fraction on purpose: the request below must carry 7, so the value is cut to a whole number
    // and not rounded to 8.
    state.editTitlesForm.maximumWordsInLine = 7.9;
    state.editTitlesForm.multilineValue = 2.0;
    state.selectFileForm.selectedFile = AudioFile{"talk.mov", "/media/talk.mov"};
    // The test keeps hold of the executor and the pool that the store runs on, so that settle can
    // be given both and wait until neither has work left.
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto pool = std::make_shared<testsupport::TrackedPool>(2);
    auto store = unaflow::EnvironmentStore<AppState>::create(std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
    // Subscribed before the click, so that the recorder sees the very first action.
    auto recorder = unaflow::subscribe<testing::RecordingAppMiddleware>(*store);

    TitlesSettingsContainer container(store);
    container.show();
    ASSERT_TRUE(testsupport::settle({main, pool}));
    ::testing::internal::CaptureStdout();
    // The output is captured around the click alone, so the expected line has to be printed before
    // click returns.
    part<QCheckBox>(container, Captions::titlesSettingsToggle)->click();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("- willDispatchModifySRTFile: true"), std::string::npos) << printed;

    // Waits for two actions before any is read, which also makes index 0 valid. The request for
    // the reflow has to be the first of them.
    ASSERT_TRUE(recorder->waitUntil([](const auto& actions) { return actions.size() >= 2; }));
    const auto actions = recorder->actions();
    const auto* request = actions[0].as<Actions::ModifySRTFile>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->maximumWordsPerLine, 7);
    EXPECT_EQ(request->maximumLines, 2);
    EXPECT_TRUE(store->state()->editTitlesForm.isMultilineEnabled);
    // The store already holds the flag here, but the container has to receive the new state before
    // its panel can open, hence a second settle.
    ASSERT_TRUE(testsupport::settle({main, pool}));
    EXPECT_TRUE(container.component()->isExpanded()) << "turning multi-line titles on opens the panel";
}

// --- pictures ----------------------------------------------------------------------------------------

std::filesystem::path pictureFolder() {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "titles-settings";
    std::filesystem::create_directories(folder);
    return folder;
}

// The edit-titles screen's dark editor column around one widget.
class DarkColumn : public QWidget {
public:
    // The layout makes the content a child of this widget, so a widget passed in with new is
    // deleted together with the column.
    explicit DarkColumn(QWidget* content, int width) {
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, qColor(NamedColors::tlBackground()));
        // Children inherit the palette, so text without a colour of its own is drawn white on the
        // dark ground.
        palette.setColor(QPalette::WindowText, qColor(NamedColors::white()));
        setPalette(palette);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 16, 0, 16);
        layout->addWidget(content);
        setFixedWidth(width);
    }
    void save(const char* name) {
        // The width is fixed, so only the height adapts to the content. The events are then
        // handled so that the layout is complete before the grab.
        adjustSize();
        show();
        QApplication::processEvents();
        ASSERT_TRUE(grab().save(QString::fromStdString((pictureFolder() / name).string())));
    }
};

TEST(TitlesSettingsPictures, PanelStatesAndHint) {
    struct Row {
        const char* file;
        bool enabled;
        double words;
        double lines;
        bool open;
    };
    const std::vector<Row> rows{
        {"closed.png", true, 5, 2, false},
        {"open_on.png", true, 5, 3, true},
        {"open_off_dimmed.png", false, 5, 3, true},
        {"open_at_ends.png", true, 20, 10, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // Declared before the column and so destroyed after it; the panel inside the column holds
        // bindings that point to these settings.
        FixtureSettings settings;
        settings.enabled = row.enabled;
        settings.words = row.words;
        settings.lines = row.lines;
        auto* panel = new TitlesSettingsComponent;
        panel->setProps(settings.props());
        // A new panel is closed even when the flag is on, so every open state needs this click. It
        // comes after setProps so that the first props cannot affect the result.
        if (row.open) part<QPushButton>(*panel, Captions::titlesSettingsChevron)->click();
        DarkColumn column(panel, 380);
        column.save(row.file);
    }
    // The hint has no props or states, so one picture is enough; it gets a wider column than the
    // panel, 530 instead of 380.
    DarkColumn hint(new TitlesSettingsHintView, 530);
    hint.save("hint.png");
}

}  // namespace
}  // namespace tessaloom
