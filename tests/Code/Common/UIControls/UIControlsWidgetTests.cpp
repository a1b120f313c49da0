/*
 * Drives the controls with synthetic mouse events, direct calls and directly emitted signals, then
 * checks the value that arrives, how often it was written, and what is laid out or painted. An
 * edited value usually sits in a Bound, whose write counter tells a user's choice from a mere
 * refresh; the numeric input reports to a vector instead. Child widgets are looked up by object
 * name, so renaming one in a control breaks its test here. Where geometry or pixels matter, the
 * widget gets its size before they are read, and several tests also wait for the window to be
 * exposed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include "Code/Common/UI/AssetCatalog.h"
#include "Code/Common/UI/BidirectionalSlider.h"
#include "Code/Common/UI/CloseButton.h"
#include "Code/Common/UI/ComboBoxView.h"
#include "Code/Common/UI/CustomPicker.h"
#include "Code/Common/UI/CustomRadioButtonPicker.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/PixelsTextField.h"
#include "Code/Common/UI/RoundedCornersShape.h"
#include "Code/Common/UI/SteppableNSSlider.h"
#include "Code/Common/UI/SteppableNumericInput.h"
#include "Code/Common/UI/SteppableSliderWithNSSlider.h"

#include "Code/Common/UIKit/ButtonStyles.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "tests/Code/Common/UIControls/UIControlsTestSupport.h"

namespace tessaloom {
namespace {

using testing::Language;
using testing::languages;

// A value behind a binding that counts its writes.
template <class T>
struct Bound {
    // Tests also assign this directly to imitate a change from outside. That bypasses the binding,
    // so the counter stays as it was.
    T value;
    int writes = 0;
    // Both lambdas capture this object's address, so the Bound must stay in place and outlive any
    // use of the binding.
    unaflow::Binding<T> binding() {
        return unaflow::Binding<T>([this] { return value; },
                                   [this](const T& written) {
                                       value = written;
                                       ++writes;
                                   });
    }
};

// A window with the picker on top and a label below it, as the setup screen lays them out.
struct PickerScreen {
    // The count must be at least 1, because the initial choice is the front of the list. A list
    // longer than maxCount is expected to scroll, so the default of 5 shows three rows in full and
    // puts eight in a scroll area.
    explicit PickerScreen(std::size_t count, double maxCount = 5) : selection{languages(count).front()} {
        window.resize(400, 500);
        auto* column = new QVBoxLayout(&window);
        picker = new CustomPicker<Language>(languages(count), selection.binding(), maxCount, &window);
        below = new QLabel(QStringLiteral("below"), &window);
        column->addWidget(picker);
        column->addWidget(below);
        // The stretch takes the spare height, so the picker and the label stay together at the top
        // and an open list has the label to cover.
        column->addStretch(1);
        window.show();
        // Lets the pending show and layout events run, so that geometry read right after
        // construction is already final.
        QApplication::processEvents();
    }
    QWidget window;
    Bound<Language> selection;
    // The window owns both widgets through Qt's parent relation; these pointers only refer to them
    // and must not be deleted.
    CustomPicker<Language>* picker = nullptr;
    QLabel* below = nullptr;
};

// The list's slide is switched off, so rows are where a click finds them at once.
class CustomPickerTest : public ::testing::Test {
protected:
    // The switch is static and so shared by every picker in the process. TearDown turns it on
    // again, so that tests outside this fixture are not affected.
    void SetUp() override { CustomPickerBase::setAnimationsEnabled(false); }
    void TearDown() override { CustomPickerBase::setAnimationsEnabled(true); }
};

// Follows one whole choice: the box opens the list, a click outside changes nothing, and a click
// on a row writes once and closes the list.
TEST_F(CustomPickerTest, ARowClosesTheListAndWritesItsChoice) {
    PickerScreen screen(3);
    const QRect belowBefore = screen.below->geometry();

    QTest::mouseClick(screen.picker, Qt::LeftButton);
    ASSERT_TRUE(screen.picker->isPresented());
    auto* list = screen.window.findChild<QWidget*>(QStringLiteral("customPickerList"));
    ASSERT_NE(list, nullptr);
    // The list lies over the label below without moving it.
    EXPECT_EQ(screen.below->geometry(), belowBefore);
    // The picker and the list are compared in window coordinates: the list has to start exactly at
    // the y just below the closed box.
    EXPECT_EQ(list->geometry().top(), screen.picker->mapTo(&screen.window, QPoint(0, screen.picker->height())).y());
    EXPECT_TRUE(list->geometry().intersects(screen.below->geometry()));
    // Three rows are fewer than the limit of five, so no scroll area may be created.
    EXPECT_EQ(screen.window.findChild<QScrollArea*>(QStringLiteral("customPickerScroll")), nullptr);

    // A click elsewhere leaves it open and writes nothing.
    QTest::mouseClick(screen.below, Qt::LeftButton);
    EXPECT_TRUE(screen.picker->isPresented());

    // Only the row of the current choice is marked (and ticked).
    std::vector<QString> marks;
    for (int index = 0; index < 3; ++index) {
        // Rows are named by their index in the option list. The accessible description carries the
        // mark, so it can be checked without comparing pixels.
        marks.push_back(list->findChild<QWidget*>(QStringLiteral("customPickerRow_%1").arg(index))->accessibleDescription());
    }
    // The selection starts as the first language, so row 0 is marked and the other two
    // descriptions are empty.
    EXPECT_EQ(marks, (std::vector<QString>{QStringLiteral("selected"), QString(), QString()}));

    auto* row = list->findChild<QWidget*>(QStringLiteral("customPickerRow_2"));
    ASSERT_NE(row, nullptr);
    // Aims 5 pixels from the right edge to show that the whole width of the row takes the click,
    // not just its text.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 5, row->height() / 2));  // right of the title
    EXPECT_FALSE(screen.picker->isPresented());
    EXPECT_EQ(screen.selection.value, (Language{"fr", "French"}));
    // Exactly one write: opening the list and clicking the label must not have added any.
    EXPECT_EQ(screen.selection.writes, 1);
}

// Closing the list by a second click on the box is no choice and writes nothing, whereas clicking
// the row already chosen counts as a choice. The value stays English, so only the counter can show
// that second case.
TEST_F(CustomPickerTest, TheBoxTogglesAndTheChosenItemIsWrittenAgain) {
    PickerScreen screen(3);
    QTest::mouseClick(screen.picker, Qt::LeftButton);
    QTest::mouseClick(screen.picker, Qt::LeftButton);
    EXPECT_FALSE(screen.picker->isPresented());
    EXPECT_EQ(screen.selection.writes, 0);

    // Third click on the box: the list was closed by the second one, so this opens it again and
    // row 0 can be found.
    QTest::mouseClick(screen.picker, Qt::LeftButton);
    auto* row = screen.window.findChild<QWidget*>(QStringLiteral("customPickerRow_0"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(screen.selection.value, (Language{"en", "English"}));
    EXPECT_EQ(screen.selection.writes, 1);
}

TEST_F(CustomPickerTest, LongListsScrollInAFrameOfMaxCountRows) {
    PickerScreen screen(8);
    screen.picker->setPresented(true);
    auto* scroll = screen.window.findChild<QScrollArea*>(QStringLiteral("customPickerScroll"));
    ASSERT_NE(scroll, nullptr);
    // Five visible rows of 37 pixels each make 185, although the list holds eight.
    EXPECT_EQ(scroll->height(), 185);
    EXPECT_EQ(screen.picker->height(), 37);  // the layout keeps the closed box's height
    // The padding is the negative of the list's height, 5 × 37, which matches the rule that an
    // open list takes no room in the layout.
    EXPECT_EQ(screen.picker->currentLayout().bottomPadding, -185);
    // The kit's thin bar: no arrow buttons, and it ends above the rounded bottom corner.
    screen.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.window));
    QScrollBar* bar = scroll->verticalScrollBar();
    EXPECT_LE(bar->width(), 8);
    // The option is filled by hand because the scroll bar's own initStyleOption() is protected.
    // The style needs the range, position and page step to work out where the parts of the bar
    // lie.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.pageStep = bar->pageStep();
    // An empty rectangle means that the style reserves no room for the arrow button at the end of
    // the bar.
    EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar).isEmpty());
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    // The groove has to stop at least 12 pixels short of the bar's lower end.
    EXPECT_LE(groove.bottom(), bar->height() - 12);
}

// The two screens differ only in the font set on the window, which Qt passes down to children that
// have not set their own. Any difference between the grabbed images therefore comes from that
// font.
TEST_F(CustomPickerTest, RowsAreDrawnInTheKitsBodyFaceWhateverFontTheyInherit) {
    PickerScreen plain(5);
    PickerScreen inherited(5);
    inherited.window.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 30));
    // Lets the font change and any new layout it causes take effect before the grab; otherwise the
    // images could match too early.
    QApplication::processEvents();
    const QImage expected = plain.picker->grab().toImage();
    EXPECT_EQ(inherited.picker->grab().toImage(), expected) << "the inherited font must not reach the rows";
}

TEST(ComboBoxViewTest, UpdatesDoNotEchoAndChoicesWriteTheirText) {
    Bound<std::string> text{"Medium"};
    ComboBoxView box({"Small", "Medium", "Large"}, text.binding());
    EXPECT_EQ(box.currentText(), QStringLiteral("Medium"));

    // Changes the model behind the box's back. refresh() has to pull the new text in without
    // writing it back, which the counter confirms further down.
    text.value = "Large";
    box.refresh();
    EXPECT_EQ(box.currentIndex(), 2);
    // The same text moves from index 2 to index 0. The box must follow the text, not keep the old
    // index.
    box.setItems({"Large", "Huge"});
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(text.writes, 0);

    text.value = "Tiny";  // no such entry: shown, nothing selected
    box.refresh();
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.placeholderText(), QStringLiteral("Tiny"));
    EXPECT_EQ(text.writes, 0);

    // Qt emits activated for a user's choice but not for changes made in code, so the test emits
    // it itself. Index 1 is "Huge" in the list as replaced above.
    box.activated(1);  // what the open list emits for the user's choice
    EXPECT_EQ(text.value, "Huge");
    EXPECT_EQ(text.writes, 1);
}

// The lightest grey level among the pixels of `image` inside `area`.
int lightestLevel(const QImage& image, QRect area) {
    int lightest = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) lightest = std::max(lightest, qGray(image.pixel(x, y)));
    }
    return lightest;
}

// A text without an entry is shown as the placeholder, which Qt normally draws fainter than an
// entry. The test compares the lightest pixels of both boxes to show that this box does not do so.
TEST(ComboBoxViewTest, ATextThatIsNoEntryIsDrawnLikeAnEntryNotGreyed) {
    Bound<std::string> entry{"Medium"};
    Bound<std::string> custom{"Custom"};
    ComboBoxView chosen({"Small", "Medium"}, entry.binding());
    ComboBoxView other({"Small", "Medium"}, custom.binding());
    for (ComboBoxView* box : {&chosen, &other}) {
        box->resize(220, box->sizeHint().height());
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }
    EXPECT_EQ(chosen.height(), 37) << "the custom picker's height";
    // The label's area, left of the arrow: its lightest pixels are the text's colour.
    const QRect label(8, 4, 140, chosen.height() - 8);
    const int entryLevel = lightestLevel(chosen.grab().toImage(), label);
    // The fixed bound makes sure the entry itself is nearly white, so the comparison below cannot
    // pass merely because both texts are dim.
    EXPECT_GE(entryLevel, 235);
    // The two words have different letter shapes and so different antialiasing, hence the
    // allowance of 10 levels.
    EXPECT_GE(lightestLevel(other.grab().toImage(), label), entryLevel - 10);
}

TEST(SteppableSliderTest, DrawsTheKitsTrackFillAndThumbLikeTheBidirectionalSlider) {
    Bound<double> value{3};
    // The range 1 to 5 in steps of 1 gives ticks 0 to 4, and the value 3 stands on tick 2. The
    // samples below rely on that.
    SteppableNSSlider slider(value.binding(), 1, 5, 1);
    slider.resize(240, 26);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    const QImage image = slider.grab().toImage();
    QStyleOptionSlider option;
    option.initFrom(&slider);
    // Only the groove's vertical centre is needed here, as the horizontal positions come from
    // tickCentre(). The option can therefore do without a range or a position.
    const int y = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider).center().y();
    const auto at = [&](double x) { return QColor(image.pixel(int(x), y)); };
    const QColor fill = qColor(NamedColors::quaternary());
    const QColor track = qColor(NamedColors::grey20());
    const QColor thumb = qColor(NamedColors::grey());
    // Filled from the first tick to the thumb, track beyond it, the round grey thumb on the value.
    EXPECT_EQ(at((slider.tickCentre(0) + slider.tickCentre(1)) / 2), fill);
    EXPECT_EQ(at((slider.tickCentre(3) + slider.tickCentre(4)) / 2), track);
    EXPECT_EQ(at(slider.tickCentre(2)), thumb);
}

TEST(CustomRadioButtonPickerTest, TheImageOrItsTitleChoosesAndTheChosenOneStaysOn) {
    Bound<testing::Transcription> selected{testing::Transcription::onDevice};
    CustomRadioButtonPicker<testing::Transcription> group(
        selected.binding(), {testing::Transcription::onDevice, testing::Transcription::remote});
    group.show();
    // The number in each name is the position in the list given to the constructor: 0 is onDevice
    // and 1 is remote.
    auto* remote = group.findChild<CustomRadioButton*>(QStringLiteral("radioButton_1"));
    auto* onDevice = group.findChild<CustomRadioButton*>(QStringLiteral("radioButton_0"));
    auto* remoteTitle = group.findChild<QLabel*>(QStringLiteral("radioTitle_1"));
    ASSERT_TRUE(remote && onDevice && remoteTitle);
    EXPECT_EQ(remoteTitle->text(), QStringLiteral("Remote"));
    EXPECT_EQ(onDevice->accessibleDescription(), QStringLiteral("on"));

    // The title is the radio's label: a click on it chooses as the image does.
    QTest::mouseClick(remoteTitle, Qt::LeftButton);
    EXPECT_EQ(selected.value, testing::Transcription::remote);
    EXPECT_EQ(selected.writes, 1);
    EXPECT_EQ(remote->accessibleDescription(), QStringLiteral("on"));
    EXPECT_EQ(onDevice->accessibleDescription(), QStringLiteral("off"));

    QTest::mouseClick(onDevice, Qt::LeftButton);
    EXPECT_EQ(selected.value, testing::Transcription::onDevice);

    QTest::mouseClick(onDevice, Qt::LeftButton);
    EXPECT_EQ(selected.value, testing::Transcription::onDevice);
    // Three clicks make three writes. The last one hits the option already chosen, which is
    // written again and not switched off.
    EXPECT_EQ(selected.writes, 3);
}

// Rounding is to two decimals, and whole numbers are shown without any. Text that is no number, as
// well as "nan", becomes 0, while a px suffix and surrounding spaces are accepted.
TEST(PixelsTextFieldTest, TypedTextReachesTheBindingRoundedAndIsShownInPixels) {
    struct Case {
        const char* typed;
        double value;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"12.345", 12.35, "12.35px"}, {"7px", 7, "7px"}, {"abc", 0, "0px"}, {"nan", 0, "0px"}, {" 3px ", 3, "3px"}};
    for (const auto& c : cases) {
        // Starts at 99, which no case expects, so a field that failed to write would be noticed
        // even where the result is 0.
        Bound<double> value{99};
        PixelsTextField field(value.binding());
        EXPECT_EQ(field.text(), QStringLiteral("99px"));
        field.setText(QString::fromUtf8(c.typed));
        // setText() does not emit this signal, so the commit has to be triggered by hand.
        field.editingFinished();  // what the field emits when editing ends
        EXPECT_DOUBLE_EQ(value.value, c.value) << c.typed;
        EXPECT_EQ(field.text().toStdString(), c.shown) << c.typed;
    }
}

// Each case starts at 10. Moving 10 points right on x adds 10 × 0.1 and gives 11. On y, up is the
// positive direction, so -10 gives 11 and +10 gives 9. On z, 20 points to the left take off 2 and
// leave 8.
TEST(SteppableNumericInputTest, DraggingTheHandleStepsTheNumberByAxis) {
    struct Case {
        Axis axis;
        QPoint to;
        double expected;
        Qt::CursorShape cursor;
        const char* shown;
    };
    // Pointer moves through the real handle; 0.1 per point, and the speed term adds 0.2 per point of
    // predicted travel. Every move here is one event with a timestamp far from the previous one, so no
    // speed is predicted.
    for (const auto& c : std::vector<Case>{{Axis::x, {10, 0}, 11, Qt::SizeHorCursor, "11px"},
                                           {Axis::y, {0, -10}, 11, Qt::SizeVerCursor, "11px"},
                                           {Axis::y, {0, 10}, 9, Qt::SizeVerCursor, "9px"},
                                           {Axis::z, {-20, 0}, 8, Qt::ClosedHandCursor, "8px"},
                                           {Axis::all, {5, 0}, 10.5, Qt::ArrowCursor, "10.50px"}}) {
        std::vector<double> reported;
        SteppableNumericInput input(10, c.axis, [&](double value) { reported.push_back(value); });
        input.show();
        auto* handle = input.findChild<QWidget*>(QStringLiteral("axisHandle"));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->cursor().shape(), c.cursor);
        // The press point is arbitrary within the handle. Only the offset from it counts, so the
        // move and the release both add the case's offset to it.
        const QPoint start(12, 10);
        QTest::mousePress(handle, Qt::LeftButton, {}, start);
        QTest::mouseMove(handle, start + c.to, 200);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, start + c.to, 200);
        EXPECT_NEAR(input.value(), c.expected, 1e-9) << static_cast<int>(c.axis);
        // Must be an assertion that ends the test, since back() on an empty vector is undefined.
        ASSERT_FALSE(reported.empty());
        EXPECT_NEAR(reported.back(), c.expected, 1e-9);
        auto* field = input.findChild<QLineEdit*>(QStringLiteral("pixelsTextField"));
        EXPECT_EQ(field->text().toStdString(), c.shown);
    }
}

TEST(SteppableNumericInputTest, StepsAddUpFromTheStartingValueAndRecentSpeedCounts) {
    std::vector<double> reported;
    SteppableNumericInput input(5, Axis::x, [&](double value) { reported.push_back(value); });
    // Calling the drag methods directly lets the test pass its own timestamps in milliseconds, so
    // the speed term does not depend on how fast the test runs.
    input.beginDrag({0, 0}, 1000);
    input.dragTo({0, 0}, 1010);  // no movement, no speed
    EXPECT_DOUBLE_EQ(input.value(), 5);
    // 5 + 4 × 0.1 + 8 × 0.2 = 7.
    input.dragTo({4, 0}, 1050);  // 4 points in 50 ms: 8 points predicted, +0.4 and +1.6
    EXPECT_NEAR(input.value(), 7, 1e-9);
    input.endDrag();
    // The second drag starts at another point, yet the number goes on from 7: the movement counts
    // from the new press, and the jump from 4 to 100 is ignored. Ten points then add 1.
    input.beginDrag({100, 0}, 5000);
    input.dragTo({110, 0}, 9000);  // a slow move: only the movement counts
    EXPECT_NEAR(input.value(), 8, 1e-9);
    // One report for each dragTo(), including the first, which left the number at 5. Beginning and
    // ending a drag report nothing.
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_NEAR(reported[0], 5, 1e-9);
    EXPECT_NEAR(reported[1], 7, 1e-9);
    EXPECT_NEAR(reported[2], 8, 1e-9);
}

// The thumb's centre runs from x = 8 to x = 208, so the range of 20 gets 10 pixels per unit. A
// press at 158 is 150 pixels along the track, which gives -10 + 15 = 5.
TEST(BidirectionalSliderWidget, APressSetsTheValueUnderThePointer) {
    Bound<double> value{0};
    BidirectionalSlider slider(value.binding(), -10, 10, 8);
    slider.resize(216, 20);  // a track of 200 between the thumb's centres at both ends
    slider.show();
    QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(158, 10));
    EXPECT_DOUBLE_EQ(value.value, 5);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(100, 10));
    // Far left of the widget: the value has to stop at the minimum of -10 instead of following the
    // pointer.
    QTest::mouseMove(&slider, QPoint(-40, 10));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(-40, 10));
    EXPECT_DOUBLE_EQ(value.value, -10);

    // With equal bounds there is no range to map a position onto, so a press must write nothing,
    // even though the value 3 lies outside the bounds.
    Bound<double> empty{3};
    BidirectionalSlider flat(empty.binding(), 4, 4, 8);
    flat.resize(200, 20);
    flat.show();
    QTest::mouseClick(&flat, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(empty.writes, 0);
}

TEST(SteppableSliderTest, OneToFiveHasFiveTicksEachLabelledUnderItsTick) {
    Bound<double> value{3};
    SteppableSliderWithNSSlider control(1, 5, 1, value.binding());
    control.resize(300, 90);
    control.show();
    QApplication::processEvents();

    auto* slider = control.slider();
    // The inner slider counts ticks, not values: the value is 1 + tick × 1, so 3 stands on tick 2.
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 4);  // five ticks
    EXPECT_EQ(slider->value(), 2);
    ASSERT_EQ(control.labels().size(), 5u);
    for (int tick = 0; tick < 5; ++tick) {
        QLabel* label = control.findChild<QLabel*>(QStringLiteral("sliderLabel_%1").arg(tick));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::number(tick + 1));
        // Centred under the handle as it stands on that tick.
        slider->setValue(tick);
        // Describes the slider on this tick to the style, which then tells where it would draw the
        // handle. It is filled by hand because initStyleOption() is protected.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = tick;
        option.sliderValue = tick;
        option.tickPosition = slider->tickPosition();
        const QRect handle =
            slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        const double handleCentre = slider->mapTo(&control, QPointF(handle.center().x() + 0.5, 0)).x();
        const double labelCentre = label->mapTo(&control, QPointF(label->width() / 2.0, 0)).x();
        // Both centres are in the control's coordinates. The 1.5 pixels allow for positions
        // rounded to whole pixels.
        EXPECT_NEAR(labelCentre, handleCentre, 1.5) << tick;
    }
    // The user's moves write tick values.
    EXPECT_DOUBLE_EQ(value.value, 5);
    slider->setValue(0);
    EXPECT_DOUBLE_EQ(value.value, 1);
}

TEST(RoundedCornersShapeTest, OnlyTheChosenCornersAreRounded) {
    const QRectF rect(0, 0, 100, 60);
    // Points just inside each corner; a rounded corner of radius 20 leaves them outside.
    const QPointF nearTopLeft(1, 1), nearTopRight(99, 1), nearBottomRight(99, 59), nearBottomLeft(1, 59);
    struct Case {
        const char* name;
        double radius;
        RectCorner corners;
        std::array<bool, 4> inside;  // topLeft, topRight, bottomRight, bottomLeft
    };
    const std::vector<Case> cases = {
        {"none", 20, RectCorner{}, {true, true, true, true}},
        {"all", 20, RectCorner::allCorners(), {false, false, false, false}},
        {"diagonal", 20, RectCorner::topLeft() | RectCorner::bottomRight(), {false, true, false, true}},
        {"radius 0", 0, RectCorner::allCorners(), {true, true, true, true}},
        {"negative radius", -5, RectCorner::allCorners(), {true, true, true, true}},
    };
    for (const auto& c : cases) {
        const QPainterPath path = RoundedCornersShape{c.radius, c.corners}.path(rect);
        EXPECT_EQ(path.contains(nearTopLeft), c.inside[0]) << c.name;
        EXPECT_EQ(path.contains(nearTopRight), c.inside[1]) << c.name;
        EXPECT_EQ(path.contains(nearBottomRight), c.inside[2]) << c.name;
        EXPECT_EQ(path.contains(nearBottomLeft), c.inside[3]) << c.name;
        EXPECT_TRUE(path.contains(rect.center())) << c.name;
        // Rounding cuts the corners only; the arcs still touch all four edges, so the bounds stay
        // those of the rectangle.
        EXPECT_EQ(path.boundingRect(), rect) << c.name;
    }
    // Half the shorter side gives a capsule: the ends are half circles.
    const QPainterPath capsule = RoundedCornersShape{30, RectCorner::allCorners()}.path(rect);
    EXPECT_TRUE(capsule.contains(QPointF(30, 1)));
    // The arc's centre is (30, 30): (5, 5) is about 35.4 away and outside, while the two points
    // tested around it are 29 away and inside.
    EXPECT_FALSE(capsule.contains(QPointF(5, 5)));
    EXPECT_TRUE(capsule.contains(QPointF(1, 30)));
    // A larger radius is limited to that capsule.
    const RoundedCornersShape oversized{500, RectCorner::allCorners()};
    // Radius 500 is cut to half the shorter side, 60 / 2 = 30, which gives the same path as above.
    EXPECT_EQ(oversized.path(rect), capsule);
}

TEST(AssetCatalogTest, EveryNameOfTheKitIsThereAndAMissingOneIsVisible) {
    // Gathers every bad name before failing, so the message can give the total and not just the
    // first.
    std::vector<std::string> missing;
    for (const auto* group : {&AssetCatalog::iconNames(), &AssetCatalog::illustrationNames(),
                              &AssetCatalog::resourceNames(), &AssetCatalog::flagNames()}) {
        for (const auto& name : *group) {
            // A name counts as present only if its picture also has a usable size.
            if (!AssetCatalog::contains(name) || AssetCatalog::naturalSize(name).isEmpty()) {
                missing.push_back(name);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first " << (missing.empty() ? "" : missing.front());
    // The counts are fixed on purpose: a name dropped from a list would escape the loop above.
    // Adding or removing a picture means changing the number here.
    EXPECT_EQ(AssetCatalog::iconNames().size(), 44u);
    EXPECT_EQ(AssetCatalog::illustrationNames().size(), 17u);
    EXPECT_EQ(AssetCatalog::flagNames().size(), 17u);

    const QImage tinted = AssetCatalog::pixmap("iconCross", QSize(24, 24), QColor(255, 0, 0)).toImage();
    // The strokes of the cross meet at the centre, so this pixel is covered and shows the tint
    // itself.
    const QColor centre = tinted.pixelColor(12, 12);
    EXPECT_EQ(centre.red(), 255);
    EXPECT_EQ(centre.green(), 0);
    EXPECT_EQ(tinted.pixelColor(1, 12).alpha(), 0);  // tinting keeps the transparency

    EXPECT_FALSE(AssetCatalog::contains("noSuchPicture"));
    const QImage fallback = AssetCatalog::pixmap("noSuchPicture", QSize(16, 16)).toImage();
    EXPECT_EQ(fallback.size(), QSize(16, 16));
    // An unknown name gives a picture of the requested size with magenta in it, not an empty one,
    // so the gap is seen on screen.
    EXPECT_EQ(fallback.pixelColor(8, 2), QColor(255, 0, 255));
}

TEST(CloseButtonTest, ShowsTheCloseTextAndRunsItsAction) {
    int runs = 0;
    CloseButton button([&] { ++runs; });
    button.resize(button.sizeHint());
    button.show();
    EXPECT_EQ(button.text(), QStringLiteral("Close"));
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

// The most intense pixel of `area` over a black ground: a fully covered pixel of the label.
QColor brightestPixel(const QImage& image, QRect area) {
    QColor brightest(Qt::black);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.red() + pixel.green() + pixel.blue() > brightest.red() + brightest.green() + brightest.blue()) {
                brightest = pixel;
            }
        }
    }
    return brightest;
}

// `color` drawn at its opacity over black, as 8-bit channels.
QColor overBlack(captions::Color color) {
    return QColor(static_cast<int>(std::lround(color.red * color.alpha * 255)),
                  static_cast<int>(std::lround(color.green * color.alpha * 255)),
                  static_cast<int>(std::lround(color.blue * color.alpha * 255)));
}

// The plain button style of the kit, as the back button has it: the cross and the text in
// tlSecondary, tetriary under the pointer, tlSecondary at 0.7 while pressed; no padding or fill.
TEST(CloseButtonTest, PaintsCrossAndTextInThePlainStyleColourOfEachState) {
    CloseButton button([] {});
    button.resize(button.sizeHint());
    const QFontMetrics metrics(button.font());
    // The width is the 16-pixel cross, a gap of 8 and the text; the height is the larger of 17 and
    // the font's height.
    EXPECT_EQ(button.sizeHint(), QSize(16 + 8 + metrics.horizontalAdvance(QStringLiteral("Close")), std::max(17, metrics.height())))
        << "no padding around the label";

    struct State {
        const char* name;
        std::function<void()> enter;
        captions::Color colour;
    };
    // The states run in this order on one button and each builds on the last. The press must stay
    // at the end, because the button is held down until the release after the loop.
    const std::vector<State> states = {
        {"plain", [] {}, NamedColors::tlSecondary()},
        {"hover",
         [&] {
             // Sending the enter event directly makes the hover state independent of where the
             // real pointer is.
             QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
             QApplication::sendEvent(&button, &enter);
         },
         NamedColors::tetriary()},
        {"press",
         [&] {
             QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(2, 2));
             QApplication::processEvents();  // the press shows one turn later
         },
         withOpacity(NamedColors::tlSecondary(), 0.7)},
    };
    for (const auto& state : states) {
        state.enter();
        EXPECT_EQ(button.currentLook().content, state.colour) << state.name;
        EXPECT_FALSE(button.currentLook().base.has_value()) << state.name;
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background: the button has none
        // Keeps a picture of each state in the build directory for looking at. The result of
        // save() is ignored, so a failed write does not fail the test.
        image.save(QString::fromStdString(std::string(TESSALOOM_BINARY_DIR) + "/close_button_" + state.name + ".png"));
        const QColor expected = overBlack(state.colour);
        const QRect cross(0, 0, 16, button.height());
        // The text starts after the cross and the gap, 16 + 8 = 24, so each part is measured
        // without the other.
        const QRect text(24, 0, button.width() - 24, button.height());
        for (const auto& [part, area] : {std::pair{"cross", cross}, std::pair{"text", text}}) {
            const QColor painted = brightestPixel(image, area);
            // The tolerance of 3 levels absorbs rounding in the blending.
            EXPECT_NEAR(painted.red(), expected.red(), 3) << state.name << " " << part;
            EXPECT_NEAR(painted.green(), expected.green(), 3) << state.name << " " << part;
            EXPECT_NEAR(painted.blue(), expected.blue(), 3) << state.name << " " << part;
        }
    }
    // Ends the press that the last state left open, so the button is not destroyed while held
    // down.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(2, 2));
}

}  // namespace
}  // namespace tessaloom
