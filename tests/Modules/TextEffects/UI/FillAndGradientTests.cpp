// The fill-type switch and the gradient editor, drawn from bindings over plain values, with PNG renders
// (text-effects/fill-type-picker.png, text-effects/gradient-editor.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "AccessibilityIds/TextEffects.h"
#include "tests/Modules/TextEffects/UI/TextEffectsParts.h"
#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/TextEffects/UI/FillTypePicker.h"
#include "Modules/TextEffects/UI/GradientFillEditor.h"
#include "Unaflow/Qt/QtMainExecutor.h"

namespace tessaloom {
namespace {

using AccessibilityIds::TextEffects;

// Changes a copy of the widget's palette, so the roles not named here keep their colours. The fill
// must be switched on for a child widget to paint its Window colour.
void paintDark(QWidget& widget) {
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, qColor(NamedColors::tlBackground()));
    palette.setColor(QPalette::WindowText, qColor(NamedColors::white()));
    widget.setPalette(palette);
}

// Changes the widget's colours, margins and width for good, so the tests call it last. A failed
// save fails the test.
void saveFillPicture(QWidget& widget, const char* name) {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "text-effects";
    std::filesystem::create_directories(folder);
    paintDark(widget);
    widget.setContentsMargins(24, 12, 24, 12);
    // The width is fixed first, so that adjustSize is left to find the height the content needs.
    widget.setFixedWidth(620);
    widget.adjustSize();
    widget.show();
    // Lets pending layout and paint events run before the widget is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(QString::fromStdString((folder / name).string())));
}

TEST(FillTypePicker, PressingASegmentWritesItsTypeAndTheSelectedOneIsMarked) {
    captions::FillType stored = captions::FillType::color;
    std::vector<captions::FillType> writes;
    FillTypePicker picker;
    // Plays the store's echo. The callback only records the type, so a test must call this again
    // before it reads the marks.
    const auto give = [&] {
        picker.setProps({stored, [&](captions::FillType type) {
                             writes.push_back(type);
                             stored = type;
                         }});
    };
    give();
    auto* color = testing::textEffectsPart<QPushButton>(picker, TextEffects::fillTypeColorSegment);
    auto* gradient = testing::textEffectsPart<QPushButton>(picker, TextEffects::fillTypeGradientSegment);
    EXPECT_EQ(color->text(), "Color");
    EXPECT_EQ(gradient->text(), "Gradient");
    EXPECT_TRUE(color->property("selected").toBool());

    QTest::mouseClick(gradient, Qt::LeftButton);
    give();
    EXPECT_TRUE(gradient->property("selected").toBool());
    EXPECT_FALSE(color->property("selected").toBool());
    // The selected segment is recognised by its fill colour, written as #AARRGGBB in its style
    // sheet; a style sheet that spelled the colour another way would fail here.
    EXPECT_TRUE(gradient->styleSheet().contains(qColor("quaternary").name(QColor::HexArgb)));
    EXPECT_FALSE(color->styleSheet().contains(qColor("quaternary").name(QColor::HexArgb)));
    QTest::mouseClick(gradient, Qt::LeftButton);  // the selected one writes again
    EXPECT_EQ(writes, (std::vector<captions::FillType>{captions::FillType::gradient, captions::FillType::gradient}));
    saveFillPicture(picker, "fill-type-picker.png");
}

// A gradient editor over one stored gradient; each write is stored and counted.
struct GradientFixture {
    explicit GradientFixture(std::string locale = "en_US") : editor(unaflow::QtMainExecutor::create()) {
        stored.startLocation = 0.1;  // never touched by the editor
        stored.endLocation = 0.9;
        // The getter returns the gradient as it is at that moment, and the setter replaces all of
        // it. A write built from an old copy would therefore undo changes to other fields, which
        // the tests look for.
        props.gradient = unaflow::Binding<captions::GradientFill>([this] { return stored; },
                                                                  [this](const captions::GradientFill& value) {
                                                                      stored = value;
                                                                      ++writes;
                                                                  });
        props.locale = std::move(locale);
        editor.setProps(props);
        editor.resize(620, 240);
        editor.show();
        // Needed for the fields and the menu to take keyboard focus.
        QApplication::setActiveWindow(&editor);
    }
    // Clears the active window while the editor still exists, as members are destroyed after this
    // body.
    ~GradientFixture() { QApplication::setActiveWindow(nullptr); }

    QWidget& row(TextEffects id) { return *testing::textEffectsPart<QWidget>(editor, id); }

    // Replaces the row's text and commits it with Return. The field is looked up inside the row,
    // because the angle and midpoint rows use the same id for their fields.
    void type(TextEffects rowId, const QString& text) {
        auto* field = testing::textEffectsPart<QLineEdit>(row(rowId), TextEffects::rowField);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    captions::GradientFill stored;
    int writes = 0;
    GradientFillEditor::Props props;
    // Declared last, so it is destroyed first, while the gradient its binding reads and writes is
    // still there.
    GradientFillEditor editor;
};

TEST(GradientFillEditor, ValueRowsStoreWhatIsTypedClampedNotRounded) {
    struct Row {
        const char* name;
        std::string locale;
        TextEffects row;
        QString typed;
        std::optional<double> stored;  // nothing: nothing written, the field shows the stored value again
    };
    // Angles are held within 0 to 360 and midpoints within 0 to 1, so 400 becomes 360 and 3
    // becomes 1. Fractions survive: 12.5 is stored as typed, and so is "12,5" in German.
    const std::vector<Row> rows{
        {"angleAbove", "en_US", TextEffects::gradientAngleRow, "400", 360},
        {"angleBelow", "en_US", TextEffects::gradientAngleRow, "-5", 0},
        {"angleFraction", "en_US", TextEffects::gradientAngleRow, "12.5", 12.5},
        {"angleGerman", "de_DE", TextEffects::gradientAngleRow, "12,5", 12.5},
        {"midpointFraction", "en_US", TextEffects::gradientMidpointRow, "0.25", 0.25},
        {"midpointAbove", "en_US", TextEffects::gradientMidpointRow, "3", 1},
        {"notANumber", "en_US", TextEffects::gradientAngleRow, "abc", std::nullopt},
        {"nan", "en_US", TextEffects::gradientAngleRow, "nan", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GradientFixture fixture(row.locale);
        const captions::GradientFill before = fixture.stored;
        fixture.type(row.row, row.typed);
        auto* field = testing::textEffectsPart<QLineEdit>(fixture.row(row.row), TextEffects::rowField);
        // Tests whether a value is expected, not whether it is zero: "angleBelow" expects a stored
        // 0 and goes on to the checks below.
        if (!row.stored) {
            EXPECT_EQ(fixture.writes, 0);
            // The text goes back to the gradient's starting values, 0 for the angle and 0.5 for
            // the midpoint.
            EXPECT_EQ(field->text(), row.row == TextEffects::gradientAngleRow ? "0" : "0.5");
            continue;
        }
        // Exactly one write, even for "angleBelow", where -5 is raised to the 0 already stored.
        ASSERT_EQ(fixture.writes, 1);
        const double written =
            row.row == TextEffects::gradientAngleRow ? fixture.stored.angle : fixture.stored.midpoint;
        EXPECT_DOUBLE_EQ(written, *row.stored);
        // Putting the two row values back leaves a gradient that must equal the first one, so a
        // change to a colour, the interpolation or a location would show.
        captions::GradientFill others = fixture.stored;
        others.angle = before.angle;
        others.midpoint = before.midpoint;
        EXPECT_EQ(others, before) << "one field written, the locations kept";
    }
}

TEST(GradientFillEditor, SlidersTakeFractionsAndResetsRestoreTheDefaults) {
    GradientFixture fixture;
    // The slider counts in whole steps, a thousand over the row's range: 333 gives 0.333 of 0 to
    // 1, and 500 below gives half of 360, which is 180.
    testing::textEffectsPart<QSlider>(fixture.row(TextEffects::gradientMidpointRow), TextEffects::rowSlider)->setValue(333);
    EXPECT_DOUBLE_EQ(fixture.stored.midpoint, 0.333);
    testing::textEffectsPart<QSlider>(fixture.row(TextEffects::gradientAngleRow), TextEffects::rowSlider)->setValue(500);
    EXPECT_DOUBLE_EQ(fixture.stored.angle, 180);

    // Both values were moved off their defaults above, so the resets have something to restore.
    QTest::mouseClick(testing::textEffectsPart<QPushButton>(fixture.row(TextEffects::gradientMidpointRow), TextEffects::rowReset),
                      Qt::LeftButton);
    QTest::mouseClick(testing::textEffectsPart<QPushButton>(fixture.row(TextEffects::gradientAngleRow), TextEffects::rowReset),
                      Qt::LeftButton);
    EXPECT_DOUBLE_EQ(fixture.stored.midpoint, 0.5);
    EXPECT_DOUBLE_EQ(fixture.stored.angle, 0);
}

TEST(GradientFillEditor, TheMenuListsTheThreeModesAndTheWellsWriteTheirColour) {
    GradientFixture fixture("de_DE");
    // The locale is German, yet the item titles are expected in English: it affects how numbers
    // are read and shown, not these names.
    auto* menu = testing::textEffectsPart<QComboBox>(fixture.editor, TextEffects::gradientInterpolationMenu);
    ASSERT_EQ(menu->count(), 3);
    EXPECT_EQ(menu->itemText(0), "Constant");
    EXPECT_EQ(menu->itemText(1), "Linear");
    EXPECT_EQ(menu->itemText(2), "Smooth");
    EXPECT_EQ(menu->currentText(), "Smooth");
    // The key press needs the menu focused. Smooth is the last of the three items, so one step up
    // lands on Linear.
    menu->setFocus();
    QTest::keyClick(menu, Qt::Key_Up);  // Smooth -> Linear
    EXPECT_EQ(fixture.stored.interpolation, captions::InterpolationMode::linear);

    auto* start = testing::textEffectsPart<basekit::ColorPickerPopoverView>(fixture.editor, TextEffects::gradientStartColorWell);
    // Hands the colour to the well directly, as a colour panel would, so no panel has to open.
    start->well()->colorPanelDidChangeColor(QColor::fromRgbF(1.0f, 0.0f, 0.0f));
    // Gives queued work a chance to run before the stored gradient is read.
    unaflow::pumpEvents();
    // The fourth component is 1 because fromRgbF makes an opaque colour unless told otherwise.
    EXPECT_EQ(fixture.stored.startColor, (captions::Color{1, 0, 0, 1}));
    EXPECT_EQ(fixture.stored.endColor, captions::Color::black());
    EXPECT_EQ(fixture.stored.interpolation, captions::InterpolationMode::linear) << "read afresh at the write";
    EXPECT_EQ(fixture.stored.startLocation, 0.1);
    // One write from the menu and one from the colour well.
    EXPECT_EQ(fixture.writes, 2);

    // Set behind the editor's back, so setProps must follow for the picture to show 12.5.
    fixture.stored.angle = 12.5;
    fixture.editor.setProps(fixture.props);
    saveFillPicture(fixture.editor, "gradient-editor.png");
}

}  // namespace
}  // namespace tessaloom
