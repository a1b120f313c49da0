// The text preferences panel: its rows write through their props (fields, resets, double clicks,
// alignment), the line-spacing row follows multi-line, the position inputs are rebuilt by the
// counter, and with a store the family menu's try-outs, the family change and the reset-all flag.
// PNG renders land in text-preferences/ under the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVariantAnimation>

#include "AccessibilityIds/TextEffects.h"
#include "AccessibilityIds/TextPreferences.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/SteppableNumericInput.h"
#include "Code/Common/UIKit/PixelsText.h"
#include "Code/Common/UIKit/NamedColors.h"
#include "Modules/EditTitles/EditTitlesCommands.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Modules/TextPreferences/UI/FontPreviewMenu.h"
#include "Modules/TextPreferences/UI/TextPreferencesContainer.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/middleware/MiddlewareRegistration.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/FakeServices.h"
#include "tests/support/app/RecordingAppMiddleware.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using AccessibilityIds::TextEffects;
using AccessibilityIds::TextPreferences;
using Alignment = captions::TextStyle::TextAlignment;
using Props = TextPreferencesComponent::Props;

// Looks the widget up by object name, which must equal the element's id string; findChild searches
// all descendants and also needs the type to match. A miss is reported through EXPECT, so the test
// runs on and the caller gets null; tests that go on to use a doubtful pointer add their own
// ASSERT.
template <class W>
W* part(QWidget& root, TextPreferences id) {
    auto* found = root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
    EXPECT_TRUE(found) << AccessibilityIds::elementValue(id);
    return found;
}

// The TextEffects ids for field, slider and reset repeat from row to row, so the search starts
// inside the named row. Searching from the panel would return whichever row's part came first. A
// missing row is reported by part, while a missing child just comes back as null.
template <class W>
W* rowPart(QWidget& root, TextPreferences row, TextEffects id) {
    QWidget* found = part<QWidget>(root, row);
    return found ? found->findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id))) : nullptr;
}

// The order matters: the container tests pick by index, so 0 is Avenir, 1 is Futura and 2 is
// Helvetica. The last two families have no entry in FakeFontCatalogue.
const QStringList fixtureFamilies{"Avenir", "Futura", "Helvetica", "Source Sans Pro"};

// Props over plain values that record every write as "field=value".
struct FixturePreferences {
    double fontSize = 50;
    std::string family = "Avenir";
    std::string weight = "Regular";
    std::vector<std::string> weights{"Bold", "Regular"};
    Alignment alignment = Alignment::center;
    double lineSpacing = 0;
    double tracking = 0;
    double baseline = 0;
    captions::Position position{};
    // True by default, so the line-spacing row is enabled and can take typed text unless a test
    // turns this off.
    bool multiline = true;
    // One list shared by all the bindings and callbacks, so it holds the order of writes across
    // rows as well as their values.
    std::vector<std::string> writes;

    // The getter and setter capture the field by reference and the fixture by pointer. The fixture
    // must therefore stay where it is and outlive the panel, which is why each test declares it
    // before the panel.
    template <class T>
    unaflow::Binding<T> bind(T& field, std::string name) {
        // A write changes the field and the log but does not push new props. The panel hears of it
        // when the test calls setProps again, so a test decides when the answer arrives.
        return unaflow::Binding<T>([&field] { return field; }, [this, &field, name](const T& value) {
            field = value;
            // QString::number drops trailing zeros, so 13.0 is logged as "13" and 12.5 as "12.5";
            // std::to_string would give "13.000000".
            if constexpr (std::is_same_v<T, double>) {
                writes.push_back(name + "=" + QString::number(value).toStdString());
            } else if constexpr (std::is_same_v<T, std::string>) {
                writes.push_back(name + "=" + value);
            } else {
                // Enums are logged by their integer value, so an expected string such as
                // "textAlignment=5" depends on the order of the enum's cases.
                writes.push_back(name + "=" + std::to_string(static_cast<int>(value)));
            }
        });
    }

    // Takes a snapshot: the weights, position, multi-line flag and values are read now. After
    // changing a field, a test has to call this again and hand the result to setProps.
    Props props() {
        Props props;
        props.fontSize = bind(fontSize, "fontSize");
        props.fontFamily = bind(family, "fontFamily");
        props.fontWeight = bind(weight, "fontWeight");
        props.availableFontWeights = weights;
        props.textAlignment = bind(alignment, "textAlignment");
        props.lineSpacing = bind(lineSpacing, "lineSpacing");
        props.tracking = bind(tracking, "tracking");
        props.baseline = bind(baseline, "baseline");
        props.position = position;
        props.isMultilineEnabled = multiline;
        // Unlike the bindings, this records the call and leaves position alone. A test then plays
        // the store's part by setting position itself, late or in several steps.
        props.updatePosition = [this](Axis axis, double value) {
            writes.push_back("updatePosition(" + std::to_string(static_cast<int>(axis)) + "," +
                             QString::number(value).toStdString() + ")");
        };
        props.resetAllPreferences = [this] { writes.push_back("resetAllPreferences"); };
        props.values = {fontSize, family, weight, alignment, lineSpacing, tracking, baseline};
        return props;
    }
};

// Selecting everything first makes the keys replace the old text instead of adding to it. The
// Return at the end commits the value.
void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Each case gets a fresh fixture and panel, so the expected list holds the one write of that case
// and starts from the fixture's size of 50.
TEST(TextPreferencesComponent, FieldsStoreByTheirRowsRulesAndBadTextKeepsTheValue) {
    struct Case {
        TextPreferences row;
        const char* typed;
        // Empty when the text must be refused: then nothing at all is written and the field goes
        // back to the value it had.
        std::optional<std::string> write;
        const char* shown;
    };
    // Size and baseline store whole numbers with halves going away from zero: 12.5 becomes 13 and
    // -0.5 becomes -1. Out-of-range input is clamped, not refused: size 300 becomes 288, line
    // spacing -3 becomes 0, tracking -250% becomes -100. Tracking keeps its fraction. "inf" is
    // turned down just like a word, so the size stays 50.
    const Case cases[] = {
        {TextPreferences::sizeRow, "12.5", "fontSize=13", "13"},
        {TextPreferences::sizeRow, "300", "fontSize=288", "288"},
        {TextPreferences::baselineRow, "-0.5", "baseline=-1", "-1"},
        {TextPreferences::lineSpacingRow, "-3", "lineSpacing=0", "0"},
        {TextPreferences::trackingRow, "12.5%", "tracking=12.5", "12.5%"},
        {TextPreferences::trackingRow, "-250%", "tracking=-100", "-100%"},
        {TextPreferences::sizeRow, "inf", std::nullopt, "50"},
        {TextPreferences::sizeRow, "twelve", std::nullopt, "50"},
    };
    // A default-constructed QLocale holds the current default, which is put back at the end
    // because the setting is shared by the whole process.
    const QLocale saved;
    // Fixes the point as decimal sign, whatever the machine's own locale is; otherwise "12.5"
    // could be read differently from run to run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Case& c : cases) {
        FixturePreferences fixture;
        TextPreferencesComponent panel;
        panel.setFamilies(fixtureFamilies);
        panel.setProps(fixture.props());
        panel.show();
        auto* field = rowPart<QLineEdit>(panel, c.row, TextEffects::rowField);
        ASSERT_TRUE(field);
        typeInto(field, c.typed);
        // Comparing the whole list, not just its last entry, also catches a second write from the
        // same Return.
        EXPECT_EQ(fixture.writes, c.write ? std::vector<std::string>{*c.write} : std::vector<std::string>{}) << c.typed;
        EXPECT_EQ(field->text(), c.shown) << c.typed;
    }
    // In German the comma is the decimal sign.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Built after the locale has changed. Both rows are typed into one panel, so the list below
    // checks the two writes in order: "12,5" rounds to size 13, and "12,5 %", with a space before
    // the sign, gives tracking 12.5.
    FixturePreferences fixture;
    TextPreferencesComponent panel;
    panel.setFamilies(fixtureFamilies);
    panel.setProps(fixture.props());
    panel.show();
    auto* size = rowPart<QLineEdit>(panel, TextPreferences::sizeRow, TextEffects::rowField);
    typeInto(size, "12,5");
    auto* tracking = rowPart<QLineEdit>(panel, TextPreferences::trackingRow, TextEffects::rowField);
    typeInto(tracking, "12,5 %");
    EXPECT_EQ(fixture.writes, (std::vector<std::string>{"fontSize=13", "tracking=12.5"}));
    QLocale::setDefault(saved);
}

// A row goes back to its default by its reset button or by a double click on the row itself. The
// cases cover both ways for size and one way for each of the other rows.
TEST(TextPreferencesComponent, ResetsAndDoubleClicksWriteTheDefaults) {
    struct Case {
        TextPreferences row;
        bool doubleClick;
        const char* write;
    };
    const Case cases[] = {
        {TextPreferences::sizeRow, true, "fontSize=50"},       {TextPreferences::sizeRow, false, "fontSize=50"},
        {TextPreferences::trackingRow, true, "tracking=0"},    {TextPreferences::baselineRow, true, "baseline=0"},
        {TextPreferences::lineSpacingRow, false, "lineSpacing=0"},
    };
    for (const Case& c : cases) {
        FixturePreferences fixture;
        // Every value starts away from its default, so a write of 50 or 0 can't be mistaken for
        // the value already there.
        fixture.fontSize = 120;
        fixture.tracking = 40;
        fixture.baseline = -30;
        fixture.lineSpacing = 20;
        TextPreferencesComponent panel;
        panel.setFamilies(fixtureFamilies);
        panel.setProps(fixture.props());
        // Gives the rows a real width before they are clicked, since the double click is aimed 3
        // pixels in from the row's right edge.
        panel.resize(720, 420);
        panel.show();
        QWidget* row = part<QWidget>(panel, c.row);
        if (c.doubleClick) {
            // On the empty part at the row's right end.
            QTest::mouseDClick(row, Qt::LeftButton, {}, QPoint(row->width() - 3, row->height() / 2));
        } else {
            rowPart<QPushButton>(panel, c.row, TextEffects::rowReset)->click();
        }
        // Exactly one write is allowed: the two presses of a double click must not also store some
        // other value.
        EXPECT_EQ(fixture.writes, std::vector<std::string>{c.write});
    }
}

// One panel goes through three phases in turn, and the write log runs on between them without
// being cleared.
TEST(TextPreferencesComponent, AlignmentLineSpacingAndATypedValueUnderStoreUpdates) {
    FixturePreferences fixture;
    // Set before the first setProps, so the disabled look is checked as a starting state and not
    // just as a change.
    fixture.multiline = false;
    TextPreferencesComponent panel;
    panel.setFamilies(fixtureFamilies);
    panel.setProps(fixture.props());

    // Line spacing: dimmed and disabled while multi-line is off.
    QWidget* lineSpacing = part<QWidget>(panel, TextPreferences::lineSpacingRow);
    // Asks for the effect on every call, so it reads the present opacity. The static_cast relies
    // on the row carrying an opacity effect in both states; with none there it would follow a null
    // pointer.
    const auto opacity = [&] { return static_cast<QGraphicsOpacityEffect*>(lineSpacing->graphicsEffect())->opacity(); };
    EXPECT_FALSE(lineSpacing->isEnabled());
    EXPECT_DOUBLE_EQ(opacity(), 0.35);
    fixture.multiline = true;
    panel.setProps(fixture.props());
    EXPECT_TRUE(lineSpacing->isEnabled());
    EXPECT_DOUBLE_EQ(opacity(), 1.0);

    // Alignment: a click writes the case; the props then draw only it as chosen, once the fade ends.
    panel.show();
    part<QAbstractButton>(panel, TextPreferences::alignmentJustifyFull)->click();
    // 5 is the integer value of the full-justify case, as the fixture's bind logs enums.
    EXPECT_EQ(fixture.writes, std::vector<std::string>{"textAlignment=5"});
    // The click's write has already changed the fixture; passing the props back is what lets the
    // panel draw the new choice.
    panel.setProps(fixture.props());
    // Jumps each fade to its last frame, so the colours below are final and the test needn't wait
    // for real time to pass.
    for (auto* fade : panel.findChildren<QVariantAnimation*>(QStringLiteral("alignmentFade"))) {
        fade->setCurrentTime(fade->duration());
    }
    // All six buttons are checked, so the loop proves both that the chosen one has the colour and
    // that the other five have lost it.
    for (const TextPreferences id : {TextPreferences::alignmentLeft, TextPreferences::alignmentCenter,
                                     TextPreferences::alignmentRight, TextPreferences::alignmentJustifyRight,
                                     TextPreferences::alignmentJustifyLeft, TextPreferences::alignmentJustifyFull}) {
        QWidget* button = part<QWidget>(panel, id);
        const QImage image = button->grab().toImage();
        bool quaternary = false;
        for (int y = 0; y < image.height() && !quaternary; ++y) {
            for (int x = 0; x < image.width() && !quaternary; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // QColor::rgb leaves the alpha out of the comparison, so alpha is tested
                // separately to skip faint edge pixels. One exact match is enough, and it ends
                // both loops through their conditions.
                quaternary = pixel.alpha() > 200 && pixel.rgb() == qColor("quaternary").rgb();
            }
        }
        EXPECT_EQ(quaternary, id == TextPreferences::alignmentJustifyFull) << AccessibilityIds::elementValue(id);
    }

    // A value being typed survives props arriving from elsewhere.
    QApplication::setActiveWindow(&panel);
    auto* size = rowPart<QLineEdit>(panel, TextPreferences::sizeRow, TextEffects::rowField);
    size->setFocus();
    ASSERT_TRUE(size->hasFocus());
    size->selectAll();
    // No Return yet, so "7" is pending text that has not been written.
    QTest::keyClicks(size, "7");
    fixture.fontSize = 80;
    // Props with size 80 arrive in the middle of typing. The field must keep "7", and the Return
    // that follows must write 7, not 80.
    panel.setProps(fixture.props());
    EXPECT_EQ(size->text(), "7");
    QTest::keyClick(size, Qt::Key_Return);
    // Looks at the last entry because the log still begins with the alignment write from the phase
    // before.
    EXPECT_EQ(fixture.writes.back(), "fontSize=7");
    // Undone so that later tests don't start with this panel as the active window, which is about
    // to be destroyed.
    QApplication::setActiveWindow(nullptr);
}

// The share of the icon's strongest pixels that are in the chosen colour, 0 to 1, as a channel mix.
double chosenShare(QWidget& button) {
    QImage image(button.size(), QImage::Format_ARGB32);
    // Starts from alpha 0, so pixels the icon does not paint are skipped by the alpha test below.
    image.fill(Qt::transparent);
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // the icon alone
    const QColor white = qColor("white");
    const QColor chosen = qColor("quaternary");
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Leaves out the soft edges of the icon, whose colour is blended and would pull the
            // average off.
            if (pixel.alpha() < 250) continue;
            // Along the channel that differs most between the two colours.
            const int span = chosen.red() - white.red();
            // The mix is read from the red channel. If both colours had the same red there would
            // be nothing to measure, which is why the fade test first asserts that they differ.
            if (span == 0) continue;
            // Gives 0 for plain white and 1 for the chosen colour. If white had red 255 and the
            // chosen colour 155, a pixel at 205 would give -50 / -100 = 0.5; the signs cancel
            // whichever colour is the brighter.
            sum += double(pixel.red() - white.red()) / span;
            ++count;
        }
    }
    // -1 lies outside the 0 to 1 range, so an icon with no solid pixels fails the near-0 and
    // near-1 checks instead of passing as unchosen.
    return count == 0 ? -1 : sum / count;
}

// The fades are stepped by hand through their own clocks, so the test sees the same five frames on
// every run, however fast the machine is.
TEST(TextPreferencesComponent, AChangeOfAlignmentFadesWithTheSpring) {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "text-preferences";
    std::filesystem::create_directories(folder);
    ASSERT_NE(qColor("quaternary").red(), qColor("white").red());
    FixturePreferences fixture;
    TextPreferencesComponent panel;
    panel.setFamilies(fixtureFamilies);
    panel.setProps(fixture.props());
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, qColor(NamedColors::tlBackground()));
    panel.setPalette(palette);
    panel.resize(640, 520);
    panel.show();
    QWidget* center = part<QWidget>(panel, TextPreferences::alignmentCenter);
    QWidget* right = part<QWidget>(panel, TextPreferences::alignmentRight);
    QWidget* row = part<QWidget>(panel, TextPreferences::alignmentRow);
    // The first props must show the choice at full strength straight away, with no fade from an
    // unchosen state.
    EXPECT_NEAR(chosenShare(*center), 1, 0.02);
    EXPECT_NEAR(chosenShare(*right), 0, 0.02);

    fixture.alignment = Alignment::right;
    panel.setProps(fixture.props());
    // Each button has its own animation under the same object name, so the lookup starts from the
    // button and not from the panel.
    auto* fadeIn = right->findChild<QVariantAnimation*>(QStringLiteral("alignmentFade"));
    auto* fadeOut = center->findChild<QVariantAnimation*>(QStringLiteral("alignmentFade"));
    ASSERT_TRUE(fadeIn && fadeOut);
    // New props alone must start the fade; no click is involved here.
    ASSERT_EQ(fadeIn->state(), QAbstractAnimation::Running);
    EXPECT_GE(fadeIn->duration(), 500);
    // Paused so that real time can't move the animations between setting a frame and measuring it.
    fadeIn->pause();
    fadeOut->pause();
    std::vector<double> in;
    std::vector<double> out;
    for (int step = 0; step <= 4; ++step) {
        // Multiplying before dividing keeps the integer arithmetic exact enough: with a duration
        // of 500 the steps are 0, 125, 250, 375 and 500, and the last one lands on the end.
        fadeIn->setCurrentTime(fadeIn->duration() * step / 4);
        fadeOut->setCurrentTime(fadeOut->duration() * step / 4);
        in.push_back(chosenShare(*right));
        out.push_back(chosenShare(*center));
        const auto file = folder / ("alignment-fade-" + std::to_string(step) + ".png");
        EXPECT_TRUE(row->grab().save(QString::fromStdString(file.string())));
    }
    EXPECT_NEAR(in.front(), 0, 0.02);
    EXPECT_NEAR(in.back(), 1, 0.02);
    // in[2] is the frame at half time. The wide bounds ask for a true in-between colour without
    // fixing the shape of the curve.
    EXPECT_GT(in[2], 0.2);
    EXPECT_LT(in[2], 0.98);
    // The share may level off but must not fall back, so a spring that overshot and returned would
    // fail here if the colour showed it.
    EXPECT_TRUE(std::is_sorted(in.begin(), in.end()));
    EXPECT_NEAR(out.front(), 1, 0.02);
    EXPECT_NEAR(out.back(), 0, 0.02);
    // Read from back to front, a fade-out has to rise, so the same sorted check proves that it
    // falls steadily.
    EXPECT_TRUE(std::is_sorted(out.rbegin(), out.rend()));
}

// The hint's id is the same in each row, so it is looked for inside one row at a time. Rows
// without a hint are listed too, to prove it is absent.
TEST(TextPreferencesComponent, HintsStandOnlyOnTheirRowsAndTheSizeSliderMovesInWholeSteps) {
    FixturePreferences fixture;
    TextPreferencesComponent panel;
    panel.setFamilies(fixtureFamilies);
    panel.setProps(fixture.props());
    const QString hint = QString::fromStdString(AccessibilityIds::elementValue(TextPreferences::rowHint));
    struct Case {
        TextPreferences row;
        bool hasHint;
    };
    const Case cases[] = {
        {TextPreferences::sizeRow, false},       {TextPreferences::fontRow, true},
        {TextPreferences::alignmentRow, true},   {TextPreferences::lineSpacingRow, true},
        {TextPreferences::trackingRow, false},   {TextPreferences::baselineRow, false},
        {TextPreferences::positionRow, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(part<QWidget>(panel, c.row)->findChild<QWidget*>(hint) != nullptr, c.hasHint)
            << AccessibilityIds::elementValue(c.row);
    }

    auto* slider = rowPart<QSlider>(panel, TextPreferences::sizeRow, TextEffects::rowSlider);
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->minimum(), 6);
    EXPECT_EQ(slider->maximum(), 288);
    // Both values differ from the one before, 50 then 287 then 6, because QSlider signals nothing
    // when it is set to the value it already has. They must be logged as plain whole sizes.
    slider->setValue(287);
    slider->setValue(6);
    EXPECT_EQ(fixture.writes, (std::vector<std::string>{"fontSize=287", "fontSize=6"}));
}

TEST(TextPreferencesComponent, PositionInputsShowTheFormAndKeepTheirOwnNumbers) {
    FixturePreferences fixture;
    fixture.position = {40, 25, 9};
    TextPreferencesComponent panel;
    panel.setFamilies(fixtureFamilies);
    panel.setProps(fixture.props());
    panel.show();
    // Looks the inputs up again on each call, since a reset or an outside change may have replaced
    // one and a stored pointer could be stale.
    const auto inputs = [&] {
        return std::vector<SteppableNumericInput*>{part<SteppableNumericInput>(panel, TextPreferences::positionX),
                                                   part<SteppableNumericInput>(panel, TextPreferences::positionY),
                                                   part<SteppableNumericInput>(panel, TextPreferences::positionZ)};
    };
    const auto values = [&] {
        // Replaced inputs may still be waiting for deleteLater. Carrying those deletions out first
        // keeps the lookup by id from finding an old input instead of its successor.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<double> found;
        for (auto* input : inputs()) found.push_back(input->value());
        return found;
    };
    EXPECT_EQ(values(), (std::vector<double>{40, 25, 9}));

    // The numbers an input sends, answered late and in order, never replace it.
    const auto typedInto = inputs()[0];
    typeInto(typedInto->findChild<QLineEdit*>(QStringLiteral("pixelsTextField")), "12");
    typeInto(typedInto->findChild<QLineEdit*>(QStringLiteral("pixelsTextField")), "13");
    // Axis 0 is X. Both numbers are out before any props come back, which sets up the late answers
    // that follow.
    EXPECT_EQ(fixture.writes, (std::vector<std::string>{"updatePosition(0,12)", "updatePosition(0,13)"}));
    // The answer 12 arrives while the input already shows 13. It must be taken as an echo of the
    // input's own number, not as an outside change that calls for a new input.
    fixture.position.x = 12;
    panel.setProps(fixture.props());
    fixture.position.x = 13;
    panel.setProps(fixture.props());
    EXPECT_EQ(inputs()[0], typedInto);
    EXPECT_EQ(values(), (std::vector<double>{13, 25, 9}));

    // A change made elsewhere shows at once, in the input it concerns only.
    const auto before = inputs();
    fixture.position.y = 432;
    panel.setProps(fixture.props());
    EXPECT_EQ(values(), (std::vector<double>{13, 432, 9}));
    EXPECT_EQ(inputs()[0], before[0]);
    EXPECT_EQ(inputs()[2], before[2]);

    fixture.writes.clear();
    part<QPushButton>(panel, TextPreferences::positionResetButton)->click();
    // The reset is a single call with axis value 3, not one call for each of the three inputs.
    EXPECT_EQ(fixture.writes, std::vector<std::string>{"updatePosition(3,0)"});
    // Still at its first step, so neither the typed numbers nor the outside change to Y raised the
    // counter; the reset button did.
    EXPECT_EQ(panel.pixelsFieldUpdateCount(), 1);
    // The fixture's updatePosition does not move position, so the test answers the reset itself.
    fixture.position = {0, 0, 0};
    panel.setProps(fixture.props());
    EXPECT_EQ(values(), (std::vector<double>{0, 0, 0}));

    // Reset all: the flag's action, then a rebuild, before anything is confirmed.
    fixture.writes.clear();
    // Reset all raises the counter as well, yet writes no position: the form's values stay as they
    // are until the reset is carried out elsewhere.
    part<QAbstractButton>(panel, TextPreferences::resetAllButton)->click();
    EXPECT_EQ(fixture.writes, std::vector<std::string>{"resetAllPreferences"});
    EXPECT_EQ(panel.pixelsFieldUpdateCount(), 2);
    EXPECT_EQ(values(), (std::vector<double>{0, 0, 0}));
}

// Installed fonts by family.
class FakeFontCatalogue final : public FontCatalogue {
public:
    // Futura's styles are unsorted and name Bold twice, so the tests can see the list being sorted
    // and cleared of repeats: Bold, Italic, Regular. std::less<> lets find take a string_view
    // without building a string.
    std::map<std::string, std::vector<std::optional<std::string>>, std::less<>> faces{
        {"Avenir", {"Regular", "Heavy", "Book"}},
        {"Futura", {"Regular", "Bold", "Italic", "Bold"}},
    };
    std::vector<std::optional<std::string>> styleNames(std::string_view family) const override {
        const auto found = faces.find(family);
        // An unknown family gives an empty list and no error, which is how the tests stand for a
        // family the machine lacks.
        return found == faces.end() ? std::vector<std::optional<std::string>>{} : found->second;
    }
};

// A container over a store whose form starts with `form`, its panel listing fixtureFamilies.
struct PanelWithStore {
    // Work queued for the main executor waits until settle runs it. The container is declared
    // last, so it is destroyed first, while the store and both executors still exist.
    std::shared_ptr<unaflow::ManualExecutor> main = std::make_shared<unaflow::ManualExecutor>();
    std::shared_ptr<testsupport::TrackedPool> pool = std::make_shared<testsupport::TrackedPool>(2);
    std::shared_ptr<unaflow::EnvironmentStore<AppState>> store;
    std::shared_ptr<testing::RecordingAppMiddleware> recorder;
    std::unique_ptr<TextPreferencesContainer> container;

    explicit PanelWithStore(const std::function<void(EditTitlesForm&)>& setUp) {
        AppState state(roottest::FakeServices().services());
        // The form is filled in before the store exists, so the starting values come from no
        // action and the recorder does not see them.
        setUp(state.editTitlesForm);
        store = unaflow::EnvironmentStore<AppState>::create(
            std::move(state), {}, unaflow::StoreRuntime{main, pool, nullptr});
        // Subscribed before the container is built, so actions sent while the container loads are
        // recorded as well.
        recorder = unaflow::subscribe<testing::RecordingAppMiddleware>(*store);
        container = std::make_unique<TextPreferencesContainer>(store, nullptr, std::make_shared<FakeFontCatalogue>());
        container->component()->setFamilies(fixtureFamilies);
        container->show();
        settle();
    }
    const EditTitlesForm& form() const { return store->state()->editTitlesForm; }
    TextPreferencesComponent& panel() const { return *container->component(); }
    FontPreviewMenu& families() const { return *panel().familyMenu(); }
    // The ASSERT ends only this function: a failure to settle is reported, but the calling test
    // carries on.
    void settle() { ASSERT_TRUE(testsupport::settle({main, pool})); }
    // Opens the family menu, rests on `item`, leaves it and shuts the menu.
    void tryFamily(int item) {
        families().showPopup();
        families().restOn(item);
        // Settling after each step lets the effects of resting, leaving and shutting land in that
        // order, instead of piling up and hiding a wrong intermediate state.
        settle();
        families().leaveItems();
        settle();
        families().hidePopup();
        settle();
    }
};

TEST(TextPreferencesContainer, LoadsTheStyleListAndChangesTheFamilyAsOneGroup) {
    PanelWithStore panel([](EditTitlesForm& form) {
        form.fontFamily = "Avenir";
        form.fontWeight = "Heavy";
    });
    // Waits for the load's first action, so the style list below is compared after loading has
    // begun to reach the store.
    ASSERT_TRUE(panel.recorder->waitUntil([](const auto& actions) { return !actions.empty(); }));
    // The catalogue lists Regular, Heavy, Book; the form gets them sorted.
    EXPECT_EQ(panel.form().availableFontsWeights, (std::vector<std::string>{"Book", "Heavy", "Regular"}));
    EXPECT_EQ(panel.form().fontWeight, "Heavy") << "the load leaves the style";
    EXPECT_EQ(panel.panel().styleMenu()->currentText(), "Heavy");

    // Choosing Futura: the family, its styles and its first style.
    panel.families().showPopup();
    panel.families().choose(1);
    panel.families().hidePopup();
    panel.settle();
    EXPECT_EQ(panel.form().fontFamily, "Futura");
    EXPECT_EQ(panel.form().availableFontsWeights, (std::vector<std::string>{"Bold", "Italic", "Regular"}));
    // The first style is taken from the sorted list, so it is Bold although the catalogue names
    // Regular first.
    EXPECT_EQ(panel.form().fontWeight, "Bold");

    // A family the machine lacks changes the family alone.
    panel.families().showPopup();
    panel.families().choose(2);  // Helvetica
    panel.families().hidePopup();
    panel.settle();
    EXPECT_EQ(panel.form().fontFamily, "Helvetica");
    // The catalogue has no styles for Helvetica, so there is no first style to move to and
    // Futura's Bold stays.
    EXPECT_EQ(panel.form().fontWeight, "Bold");

    // Position by axis and reset-all, through the container.
    part<SteppableNumericInput>(panel.panel(), TextPreferences::positionZ);
    panel.container->updatePosition(Axis::z, 14);
    EXPECT_EQ(panel.form().position, (captions::Position{0, 0, 14}));
    // A copy, because form() refers to the store's state and the click is about to change that.
    const EditTitlesForm before = panel.form();
    part<QAbstractButton>(panel.panel(), TextPreferences::resetAllButton)->click();
    EditTitlesForm expected = before;
    expected.resetPreferencesIntent = true;
    // Comparing whole forms proves that the click raises the flag and touches nothing else; the
    // actual reset is a separate action.
    EXPECT_EQ(panel.form(), expected);
}

TEST(TextPreferencesContainer, PositionInputsShowTheFormAfterEveryReset) {
    PanelWithStore panel([](EditTitlesForm& form) { form.position = {12, -17.3, 5}; });
    // Reads the text on show, not the inputs' numbers, after clearing away replaced inputs. Whole
    // numbers appear without decimals and others with two, so -17.3 reads "-17.30px".
    const auto values = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::vector<QString> shown;
        for (const auto id : {TextPreferences::positionX, TextPreferences::positionY, TextPreferences::positionZ}) {
            auto* field = part<SteppableNumericInput>(panel.panel(), id)->findChild<QLineEdit*>(QStringLiteral("pixelsTextField"));
            shown.push_back(field ? field->text() : QString());
        }
        return shown;
    };
    EXPECT_EQ(values(), (std::vector<QString>{"12px", "-17.30px", "5px"}));

    part<QPushButton>(panel.panel(), TextPreferences::positionResetButton)->click();
    panel.settle();
    EXPECT_EQ(panel.form().position, (captions::Position{0, 0, 0}));
    EXPECT_EQ(values(), (std::vector<QString>{"0px", "0px", "0px"}));

    // A typed Y, then "Reset all" confirmed on the edit-titles screen: the default position shows.
    auto* y = part<SteppableNumericInput>(panel.panel(), TextPreferences::positionY);
    typeInto(y->findChild<QLineEdit*>(QStringLiteral("pixelsTextField")), "300");
    panel.settle();
    EXPECT_EQ(panel.form().position.y, 300);
    // This raises the flag only. The resetPreferences command dispatched below stands for the
    // confirmation, and that is what changes the position.
    part<QAbstractButton>(panel.panel(), TextPreferences::resetAllButton)->click();
    panel.settle();
    panel.store->dispatch(unaflow::AnyAction(EditTitlesCommands::resetPreferences()));
    panel.settle();
    // The default Y is read from the form and not written out here, so the test holds whatever
    // that default is, as long as it differs from the typed 300.
    const captions::Position reset = panel.form().position;
    EXPECT_EQ(reset.x, 0);
    EXPECT_NE(reset.y, 300);
    EXPECT_EQ(values(), (std::vector<QString>{"0px", QString::fromStdString(formatPixels(reset.y)), "0px"}));
}

TEST(TextPreferencesContainer, TryingOutAFamilyNeverUndoesAChangeMadeElsewhere) {
    PanelWithStore panel([](EditTitlesForm& form) {
        form.fontFamily = "Avenir";
        // Heavy is not Avenir's first style, which is Book. A try-out that restored the family but
        // then took its first style would be caught by this.
        form.fontWeight = "Heavy";
    });
    // Rest and leave: back to Avenir, with its list and the style that was chosen.
    panel.tryFamily(1);
    EXPECT_EQ(panel.form().fontFamily, "Avenir");
    EXPECT_EQ(panel.form().availableFontsWeights, (std::vector<std::string>{"Book", "Heavy", "Regular"}));
    EXPECT_EQ(panel.form().fontWeight, "Heavy");
    EXPECT_EQ(panel.panel().styleMenu()->currentText(), "Heavy");

    // Resting on two families in turn, then shutting the menu without a choice: the same.
    panel.families().showPopup();
    // Moves to a second item without leaving the first. What is remembered must still be Avenir
    // from before the menu opened, not Futura, which was itself a try-out.
    panel.families().restOn(1);
    panel.settle();
    panel.families().restOn(2);
    panel.settle();
    // A try-out really changes the form while it lasts, so there is something to put back when the
    // menu shuts.
    EXPECT_EQ(panel.form().fontFamily, "Helvetica");
    panel.families().hidePopup();
    panel.settle();
    EXPECT_EQ(panel.form().fontFamily, "Avenir");
    EXPECT_EQ(panel.form().fontWeight, "Heavy");

    // A choice keeps the chosen family's first style.
    panel.families().showPopup();
    panel.families().restOn(1);
    panel.settle();
    // The choice has to cancel the pending restore; otherwise shutting the menu would bring Avenir
    // back.
    panel.families().choose(1);
    panel.families().hidePopup();
    panel.settle();
    EXPECT_EQ(panel.form().fontFamily, "Futura");
    EXPECT_EQ(panel.form().fontWeight, "Bold");
    // Puts Avenir and Heavy back from outside the menu, in one group, so the reset below starts
    // from a family other than Helvetica.
    panel.store->dispatch(unaflow::AnyAction(unaflow::ActionGroup{
        unaflow::Actions::UpdateFormField(EditTitlesFormFields::fontFamily(), std::string("Avenir")),
        unaflow::Actions::UpdateFormField(EditTitlesFormFields::fontWeight(), std::string("Heavy"))}));
    panel.settle();

    // The font row's reset to Helvetica, then a try-out: Helvetica stays.
    part<QPushButton>(panel.panel(), TextPreferences::fontResetButton)->click();
    panel.settle();
    EXPECT_EQ(panel.form().fontFamily, "Helvetica");
    EXPECT_EQ(panel.form().fontWeight, "Regular");
    // The earlier try-outs remembered Avenir. This one must remember Helvetica afresh, or leaving
    // the item would undo the reset.
    panel.tryFamily(1);
    EXPECT_EQ(panel.form().fontFamily, "Helvetica");

    // A restored session's family the machine lacks: it stays, shown by name with its empty list.
    panel.store->dispatch(unaflow::AnyAction(unaflow::ActionGroup{
        unaflow::Actions::UpdateFormField(EditTitlesFormFields::fontFamily(), std::string("Gill Sans Nova")),
        unaflow::Actions::UpdateFormField(EditTitlesFormFields::availableFontsWeights(), std::vector<std::string>{})}));
    panel.settle();
    // The family is not among fixtureFamilies, so no item can be current; the menu shows its name
    // as placeholder text instead.
    EXPECT_EQ(panel.families().currentIndex(), -1);
    EXPECT_EQ(panel.families().placeholderText(), "Gill Sans Nova");
    EXPECT_EQ(panel.panel().styleMenu()->count(), 0);
    // With no current item there is no index to return to, so the family has to be restored by
    // name.
    panel.tryFamily(0);
    EXPECT_EQ(panel.form().fontFamily, "Gill Sans Nova");
    EXPECT_EQ(panel.families().currentIndex(), -1);

    // Shutting the menu while an item is tried puts the remembered family back.
    panel.families().showPopup();
    panel.families().restOn(1);
    panel.settle();
    // Confirms the try-out took hold before the menu is shut; without that, the last check would
    // pass even if nothing had happened.
    EXPECT_EQ(panel.form().fontFamily, "Futura");
    panel.families().hidePopup();
    panel.settle();
    EXPECT_EQ(panel.form().fontFamily, "Gill Sans Nova");
}

// The panel on the dark background, wide enough for its rows.
QImage renderPanel(TextPreferencesComponent& panel) {
    panel.setContentsMargins(0, 16, 0, 16);
    panel.setAutoFillBackground(true);
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, qColor(NamedColors::tlBackground()));
    palette.setColor(QPalette::WindowText, qColor(NamedColors::white()));
    panel.setPalette(palette);
    // The width is fixed first, so adjustSize settles the height for that width.
    panel.setFixedWidth(640);
    panel.adjustSize();
    panel.show();
    // Lets pending layout and paint events run before the panel is grabbed.
    QApplication::processEvents();
    return panel.grab().toImage();
}

// The pictures are for looking at: the test itself checks only that each file could be saved, not
// what it shows.
TEST(TextPreferencesPictures, EveryState) {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "text-preferences";
    std::filesystem::create_directories(folder);
    const auto save = [&](const QImage& image, const char* name) {
        EXPECT_TRUE(image.save(QString::fromStdString((folder / name).string()))) << name;
    };
    const QStringList families = QFontDatabase::families();
    // Uses a family this machine has where possible, so the pictures are drawn in an installed
    // font; Helvetica is just the name used when the list is empty.
    const std::string machineFamily = families.isEmpty() ? "Helvetica" : families.front().toStdString();

    for (const bool multiline : {true, false}) {
        FixturePreferences fixture;
        fixture.family = machineFamily;
        fixture.multiline = multiline;
        fixture.lineSpacing = 12;
        fixture.tracking = 25;
        fixture.alignment = Alignment::left;
        TextPreferencesComponent panel;
        panel.setProps(fixture.props());
        save(renderPanel(panel), multiline ? "panel-multiline-on.png" : "panel-multiline-off.png");
    }
    {
        // A family the machine lacks and the largest value of every row.
        FixturePreferences fixture;
        fixture.family = "Gill Sans Nova";
        // With no weights the style menu has nothing to list, although a weight is still set.
        fixture.weights = {};
        fixture.weight = "Regular";
        fixture.fontSize = 288;
        fixture.lineSpacing = 100;
        fixture.tracking = 100;
        fixture.baseline = 100;
        fixture.position = {0, 1080, 0};
        fixture.multiline = true;
        TextPreferencesComponent panel;
        panel.setProps(fixture.props());
        save(renderPanel(panel), "panel-missing-family-largest-values.png");
    }
    {
        FixturePreferences fixture;
        // The twelve replaced letters give way to twelve new characters, so the name stays 80
        // long: "Extra Long", two spaces and 68 wide Ws.
        fixture.family = std::string(80, 'W').replace(0, 12, "Extra Long  ");
        fixture.weights = {"Regular", "Condensed Extra Bold Italic"};
        fixture.weight = "Condensed Extra Bold Italic";
        fixture.multiline = true;
        TextPreferencesComponent panel;
        // The long name is put in the list so that it is drawn as a real item and not as the
        // placeholder of a missing family.
        panel.setFamilies(QStringList{QString::fromStdString(fixture.family), "Avenir"});
        panel.setProps(fixture.props());
        save(renderPanel(panel), "panel-long-family-name.png");
    }
    {
        // The family menu open: its list drawn over the panel where it opens.
        FixturePreferences fixture;
        fixture.family = machineFamily;
        fixture.multiline = true;
        TextPreferencesComponent panel;
        panel.setProps(fixture.props());
        QImage image = renderPanel(panel);
        FontPreviewMenu& menu = *panel.familyMenu();
        menu.showPopup();
        QApplication::processEvents();
        // The open list lives in a window of its own, so grabbing the panel does not include it.
        // Its window is grabbed separately and painted onto the panel's picture.
        QWidget* list = menu.view()->window();
        // Goes through global coordinates because the two windows share no parent to measure from;
        // the result is the list's top-left corner in the panel's own coordinates.
        const QPoint at = panel.mapFromGlobal(list->mapToGlobal(QPoint(0, 0)));
        QPainter painter(&image);
        painter.drawPixmap(at, list->grab());
        // Painting has to be finished before the image is saved.
        painter.end();
        menu.hidePopup();
        save(image, "panel-family-menu-open.png");
    }
}

}  // namespace
}  // namespace tessaloom
