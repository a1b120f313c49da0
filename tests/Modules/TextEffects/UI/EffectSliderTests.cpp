/*
 * Checks how a slider row turns typed text, slider moves, the reset button and double clicks into
 * writes, and what it shows when the stored value changes. The fixture only records writes and
 * never echoes them, so the row keeps its old props until a test calls setProps itself. Typing
 * needs keyboard focus, which is why the fixture makes the row the active window before a test
 * touches the field.
 */
#include "Modules/TextEffects/UI/EffectSlider.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using tessaloom::EffectSlider;

// A row in a shown window, recording what it writes; the store is played by setProps.
struct EffectSliderFixture {
    explicit EffectSliderFixture(double value, tessaloom::EffectSliderRow row, std::string locale = "en_US") {
        props.title = QStringLiteral("Opacity");
        props.value = value;
        props.row = row;
        props.locale = std::move(locale);
        props.onChange = [this](double written) { writes.push_back(written); };
        slider.setProps(props);
        slider.resize(520, 32);
        slider.show();
        // A widget gets keyboard focus only in the active window, so the hasFocus checks depend on
        // this call.
        QApplication::setActiveWindow(&slider);
    }
    // Runs before the members are destroyed, so the application lets go of the row while it still
    // exists.
    ~EffectSliderFixture() { QApplication::setActiveWindow(nullptr); }

    QLineEdit& field() { return *slider.findChild<QLineEdit*>("textEffects_rowField"); }
    QSlider& bar() { return *slider.findChild<QSlider*>("textEffects_rowSlider"); }

    // Leaves the text uncommitted, since no Return is sent. A failed ASSERT here ends this helper,
    // not the test that called it.
    void type(const QString& text) {
        field().setFocus();
        ASSERT_TRUE(field().hasFocus());
        // With everything selected, the first key replaces the shown value instead of adding to
        // it.
        field().selectAll();
        QTest::keyClicks(&field(), text);
    }

    EffectSlider::Props props;
    std::vector<double> writes;
    EffectSlider slider;
};

const tessaloom::EffectSliderRow blurRow{{0, 10}, 0, false};
const tessaloom::EffectSliderRow opacityRow{{0, 100}, 100, true};

TEST(EffectSlider, ReturnStoresTheTypedValueAndLeavesTheField) {
    struct Row {
        const char* name;
        tessaloom::EffectSliderRow row;
        std::string locale;
        QString typed;
        std::vector<double> writes;
        QString shownAfter;
    };
    // Typing respects the lower bound only: -3 becomes 0, while 25 stays although the row ends at
    // 10. The plain row rounds 4.5 to 5, but the percentage row keeps 62.5. The German row is
    // typed with a plain space and shown with a non-breaking one.
    const std::vector<Row> rows = {
        {"rounded", blurRow, "en_US", "4.5", {5}, "5"},
        {"aboveRangeKept", blurRow, "en_US", "25", {25}, "25"},
        {"raisedToLower", blurRow, "en_US", "-3", {0}, "0"},
        {"percent", opacityRow, "en_US", "62.5%", {62.5}, "62.5%"},
        {"germanPercent", opacityRow, "de_DE", "12,5 %", {12.5}, QString::fromUtf8("12,5\u00A0%")},
        {"notANumber", blurRow, "en_US", "abc", {}, "3"},
        {"nan", blurRow, "en_US", "nan", {}, "3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The plain row starts at 3, which is the text that must return when the input is no
        // number.
        EffectSliderFixture fixture(row.row.isPercentage ? 40 : 3, row.row, row.locale);
        fixture.type(row.typed);
        QTest::keyClick(&fixture.field(), Qt::Key_Return);
        EXPECT_EQ(fixture.writes, row.writes);
        EXPECT_EQ(fixture.field().text(), row.shownAfter);
        EXPECT_FALSE(fixture.field().hasFocus());
    }
}

TEST(EffectSlider, AStoreUpdateWhileTypingKeepsTheTextAndCursor) {
    EffectSliderFixture fixture(3, blurRow);
    fixture.type("7.2");
    // Placed after the first character, because setting the text again would move the cursor to
    // the end and so be noticed.
    fixture.field().setCursorPosition(1);
    fixture.props.value = 9;  // a change made elsewhere arrives while the user types
    fixture.slider.setProps(fixture.props);
    EXPECT_EQ(fixture.field().text(), "7.2");
    EXPECT_EQ(fixture.field().cursorPosition(), 1);
    EXPECT_EQ(fixture.bar().value(), 9);
    EXPECT_TRUE(fixture.writes.empty());
}

TEST(EffectSlider, AStoredValueOutsideTheRangeShowsWithoutBeingWrittenBack) {
    EffectSliderFixture fixture(120, opacityRow);
    // The slider stops at its end, 100, and that clamped position must not come back as a write.
    EXPECT_EQ(fixture.bar().value(), 100);
    EXPECT_EQ(fixture.field().text(), "120%");
    // Passing through the field without typing writes nothing either.
    fixture.field().setFocus();
    ASSERT_TRUE(fixture.field().hasFocus());
    fixture.bar().setFocus();
    EXPECT_FALSE(fixture.field().hasFocus());
    EXPECT_TRUE(fixture.writes.empty());
}

TEST(EffectSlider, SliderResetAndDoubleClickWrite) {
    EffectSliderFixture fixture(40, opacityRow);
    fixture.bar().setValue(63);
    QTest::mouseClick(fixture.slider.findChild<QPushButton*>("textEffects_rowReset"), Qt::LeftButton);
    // The event goes straight to the row widget, 5 pixels from its right edge and half way down
    // its 32 pixels.
    QTest::mouseDClick(&fixture.slider, Qt::LeftButton, {}, QPoint(515, 16));
    // In order: the slider move, the reset button and the double click. The last two both write
    // 100, so a repeated value is not dropped.
    EXPECT_EQ(fixture.writes, (std::vector<double>{63, 100, 100}));
    // Over the panels' dark background, as the editors show it.
    QPalette dark = fixture.slider.palette();
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1e, 0x1e));
    fixture.slider.setPalette(dark);
    fixture.slider.setAutoFillBackground(true);
    fixture.props.value = 120;  // beyond the range: the slider at its end, the field as stored
    fixture.slider.setProps(fixture.props);
    fixture.slider.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/effect-slider-row.png"));
}

}  // namespace
