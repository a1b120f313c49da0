// The titles preview drawn from fixture props: its arrows, what it draws for every selection, its
// layout, a pixel probe of the background box, and PNG renders under the build folder
// (titles-preview/<case>.png) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "AccessibilityIds/Captions.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsPreviewView.h"
#include "Modules/TitlesPreview/UI/TitlesPreviewComponent.h"

namespace tessaloom {
namespace {

using AccessibilityIds::Captions;
using Props = TitlesPreviewComponent::Props;
using Route = EditTitlesRouting::Route;

// Finds a child by the object name made from its accessibility id. It uses EXPECT because ASSERT
// cannot be used in a function that returns a value, so a missing part comes back as null and a
// caller that goes on to use it asserts the pointer first.
template <class W>
W* part(QWidget& root, Captions id) {
    auto* found = root.findChild<W*>(QString::fromStdString(AccessibilityIds::elementValue(id)));
    EXPECT_TRUE(found) << AccessibilityIds::elementValue(id);
    return found;
}

// Positions count from 1, and the time fields follow from them: position 3 runs from 4 to 6 in the
// third field, so each cue starts where the one before it ends.
captions::Subtitles cuesOf(const std::vector<std::string>& texts) {
    std::vector<captions::Subtitles::Cue> cues;
    std::int64_t position = 1;
    for (const auto& text : texts) {
        captions::Subtitles::Cue cue;
        cue.position = position;
        cue.startTime = captions::Subtitles::Time::fromFields(0, 0, static_cast<std::uint64_t>(2 * (position - 1)), 0);
        cue.endTime = captions::Subtitles::Time::fromFields(0, 0, static_cast<std::uint64_t>(2 * position), 0);
        cue.text = text;
        cues.push_back(cue);
        ++position;
    }
    captions::Subtitles subtitles;
    subtitles.cues = cues;
    return subtitles;
}

// Stands for the cue list until the edit-titles routing gives the real one: the cue texts, the
// selected one bright.
std::unique_ptr<QWidget> fixtureCueList(const std::optional<captions::Subtitles>& subtitles, std::int64_t selected) {
    // The unique_ptr owns the list until it is returned; the rows made with new pass to the list
    // when the layout takes them.
    auto list = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(list.get());
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(12);
    if (subtitles) {
        for (std::size_t i = 0; i < subtitles->cues.size(); ++i) {
            // Line breaks become spaces, so a cue of two lines still takes one row.
            auto* row = new QLabel(QString::fromStdString(subtitles->cues[i].text).replace('\n', ' '));
            // The index is made signed before the comparison. The selected place can be 0 or
            // negative, and compared as unsigned a negative place would turn into a huge number;
            // as it stands, such a place simply marks no row.
            const bool isSelected = static_cast<std::int64_t>(i) + 1 == selected;
            row->setStyleSheet(isSelected ? "color: white; font-weight: bold;" : "color: rgba(255,255,255,128);");
            layout->addWidget(row);
        }
    }
    layout->addStretch();
    return list;
}

// The inputs of one preview, changed field by field by the tests and turned into props on demand.
// A change reaches the component only through a new setProps(fixture.props()).
struct Fixture {
    std::optional<captions::Subtitles> subtitles = cuesOf({"The first cue", "A second one", "And the last"});
    std::int64_t place = 1;
    captions::Resolution resolution = captions::Resolution::ultraHD;
    std::optional<captions::Color> box;
    QSize boxSize{0, 0};
    // False stands for a step back and true for a step forward, in the order of the clicks.
    std::vector<bool> steps;  // what the arrows asked for

    Props props() {
        Props props;
        props.subtitles = subtitles;
        props.selectedCuePosition = place;
        props.selectedResolution = resolution;
        // Falls back to a second family when the kit's fonts could not be registered, so the text
        // does not depend on them being there.
        props.fontFamily = kitFontsRegistered() ? "Source Sans Pro" : "DejaVu Sans";
        props.fontWeight = "Bold";
        props.fontSize = 50;
        props.textColor = captions::Color::white();
        props.textBackgroundColor = box;
        props.textBackgroundWidth = boxSize.width();  // 0 x 0: around the text
        props.textBackgroundHeight = boxSize.height();
        props.textBackgroundCornerRadius = 24;
        props.position = {0, -300, 0};
        // Captures the fixture itself, so the fixture has to outlive the component that holds
        // these props; the tests declare it first for that reason. The callback only records the
        // step and leaves the place as it was.
        props.changeSelectedCue = [this](bool next) { steps.push_back(next); };
        // The router's closure holds copies of the cues and the place as they are now, so later
        // changes to the fixture do not alter the list it builds.
        props.router = unaflow::Router<EditTitlesRoutingViews>(
            EditTitlesRoutingViews{},
            [list = subtitles, selected = place](const Route&) { return fixtureCueList(list, selected); });
        return props;
    }
};

// Waits up to 60 seconds for the render to end, then handles the events still queued so that a
// grab shows the finished picture. On a timeout ASSERT leaves this helper only, with the failure
// recorded for the test.
void waitForPicture(TitlesPreviewComponent& preview) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.picture()->isRendering(); }, 60000));
    QApplication::processEvents();
}

TEST(TitlesPreviewComponent, ArrowsShowByPlaceAndStepTheSelection) {
    struct Row {
        const char* name;
        std::optional<captions::Subtitles> subtitles;
        std::int64_t place;
        bool previous;
        bool next;
    };
    const auto three = cuesOf({"a", "b", "c"});
    const std::vector<Row> rows{
        {"no cues", std::nullopt, 1, false, false},
        {"one cue", cuesOf({"a"}), 1, false, false},
        {"first of several", three, 1, false, true},
        {"middle", three, 2, true, true},
        {"last", three, 3, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.subtitles = row.subtitles;
        fixture.place = row.place;
        // Declared after the fixture and so destroyed before it, which keeps the callback's
        // captured pointer valid.
        TitlesPreviewComponent preview;
        preview.setProps(fixture.props());
        preview.resize(800, 700);
        preview.show();
        auto* previous = part<QPushButton>(preview, Captions::titlesPreviewPrevious);
        auto* next = part<QPushButton>(preview, Captions::titlesPreviewNext);
        ASSERT_TRUE(previous && next);
        EXPECT_EQ(previous->isVisible(), row.previous);
        EXPECT_EQ(next->isVisible(), row.next);
        // Since a click does not change the place in the fixture, both arrows of the middle row
        // can be clicked in turn, giving {false, true}. Rows without arrows expect an empty list.
        std::vector<bool> expected;
        if (row.previous) {
            QTest::mouseClick(previous, Qt::LeftButton);
            expected.push_back(false);
        }
        if (row.next) {
            QTest::mouseClick(next, Qt::LeftButton);
            expected.push_back(true);
        }
        EXPECT_EQ(fixture.steps, expected);
    }
}

TEST(TitlesPreviewComponent, ASelectionOutsideTheCuesOrABlankCueDrawsNoTitle) {
    struct Row {
        const char* name;
        std::optional<captions::Subtitles> subtitles;
        std::int64_t place;
    };
    const auto three = cuesOf({"a", "b", "c"});
    const std::vector<Row> rows{
        {"place 0", three, 0},
        {"count + 1", three, 4},
        {"the lowest place", three, std::numeric_limits<std::int64_t>::min()},
        {"no cues present", std::nullopt, 2},
        {"captions without cues", captions::Subtitles{}, 1},
        {"an empty cue", cuesOf({""}), 1},
        {"a cue of line breaks", cuesOf({"\n\n"}), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.subtitles = row.subtitles;
        fixture.place = row.place;
        TitlesPreviewComponent preview;
        preview.resize(800, 700);
        preview.setProps(fixture.props());
        preview.show();
        // The picture is hidden and no render has been started: both are checked right after show,
        // without waiting.
        EXPECT_FALSE(preview.picture()->isVisible());
        EXPECT_FALSE(preview.picture()->isRendering());
        // The static function must agree with the widget: without a title there are no props to
        // hand to the renderer.
        EXPECT_FALSE(TitlesPreviewComponent::rendererProps(fixture.props()));
        EXPECT_TRUE(part<QWidget>(preview, Captions::titlesPreviewCanvas)->isVisible()) << "the black canvas stays";
    }

    // A title that goes out of range disappears, and comes back when the place is valid again.
    Fixture fixture;
    // Here the component is shown before it has any props, the reverse of the loop above, so
    // visibility has to follow setProps on a window already on screen.
    TitlesPreviewComponent preview;
    preview.resize(800, 700);
    preview.show();
    preview.setProps(fixture.props());
    EXPECT_TRUE(preview.picture()->isVisible());
    // Place 9 lies past the three cues of the fixture, so the title goes although the captions are
    // unchanged.
    fixture.place = 9;
    preview.setProps(fixture.props());
    EXPECT_FALSE(preview.picture()->isVisible());
    fixture.place = 1;
    preview.setProps(fixture.props());
    EXPECT_TRUE(preview.picture()->isVisible());
    EXPECT_EQ(preview.picture()->props().text, "The first cue");
    waitForPicture(preview);
}

TEST(TitlesPreviewComponent, LaysOutTheCanvasAtTheFramesShapeAndTheCueListBelow) {
    struct Row {
        // The box is centred in the 1000 wide area: (1000 - 760.2) / 2 is 119.9, rounded to 120.
        // Upright it is 225.5 wide, so it starts at 387.25, rounded to 387, and its width rounds
        // to 226. The picture is 22 wider than the box, so it starts 11 to the left of it and the
        // box cuts off both sides.
        const char* name;
        captions::Resolution resolution;
        QRect box;      // in the preview area
        QRect picture;  // in the box
        QSize pixels;
    };
    // 1000 x 800: the area is 440 high; the canvas 782.2 x 440 (247.5 x 440 upright).
    const std::vector<Row> rows{
        {"landscape", captions::Resolution::ultraHD, QRect(120, 0, 760, 440), QRect(-11, 0, 782, 440),
         QSize(3840, 2160)},
        {"vertical", captions::Resolution::verticalUltraHD, QRect(387, 0, 226, 440), QRect(-11, 0, 248, 440),
         QSize(2160, 3840)},
        {"a corrupted frame is landscape", static_cast<captions::Resolution>(5), QRect(120, 0, 760, 440),
         QRect(-11, 0, 782, 440), QSize(3840, 2160)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture fixture;
        fixture.resolution = row.resolution;
        fixture.place = 2;
        TitlesPreviewComponent preview;
        preview.setProps(fixture.props());
        // The props come before the size here, so the rectangles below hold only if the layout
        // follows a later resize.
        preview.resize(1000, 800);
        preview.show();
        auto* box = part<QWidget>(preview, Captions::titlesPreviewCanvas);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->geometry(), row.box);
        EXPECT_EQ(preview.picture()->geometry(), row.picture);
        EXPECT_EQ(preview.picture()->canvasPixelSize(), row.pixels);
        EXPECT_EQ(preview.picture()->props().text, "A second one");
        auto* list = part<QWidget>(preview, Captions::titlesPreviewCueList);
        ASSERT_TRUE(list);
        // The list starts 16 below the 440 high area, at 456, and leaves 16 free at the bottom:
        // 800 - 456 - 16 = 328 high over the full width.
        EXPECT_EQ(list->geometry(), QRect(0, 440 + 16, 1000, 800 - 456 - 16));
        // The button is 28 square, 22 from the right edge and 12 above the bottom of the preview
        // area, so its corner is at 950, 400.
        EXPECT_EQ(part<QPushButton>(preview, Captions::titlesPreviewNext)->geometry(),
                  QRect(1000 - 22 - 28, 440 - 12 - 28, 28, 28));
        // The checks above need no finished picture; the wait lets the render end before the
        // preview is destroyed with this pass of the loop.
        waitForPicture(preview);
    }

    // A zero width draws nothing and renders nothing; the list keeps its place.
    Fixture fixture;
    TitlesPreviewComponent preview;
    // The props hold a valid title, so only the missing width can be what keeps the picture
    // hidden.
    preview.resize(0, 800);
    preview.setProps(fixture.props());
    preview.show();
    EXPECT_TRUE(preview.canvasGeometry().isEmpty());
    EXPECT_FALSE(preview.picture()->isVisible());
    EXPECT_FALSE(preview.picture()->isRendering());
}

TEST(TitlesPreviewComponent, TheCueListIsMadeOnceAndSurvivesUpdates) {
    Fixture fixture;
    TitlesPreviewComponent preview;
    preview.setProps(fixture.props());
    QWidget* list = preview.cueList();
    ASSERT_TRUE(list);
    fixture.place = 2;
    preview.setProps(fixture.props());
    // Comparing the pointer shows that the second setProps kept the same widget, and with it any
    // state it holds, such as a scroll position.
    EXPECT_EQ(preview.cueList(), list);
    // The pointer alone would not reveal a second list left among the children, so the widgets
    // with this id are counted too.
    EXPECT_EQ(preview.findChildren<QWidget*>(QString::fromStdString(
                                                 AccessibilityIds::elementValue(Captions::titlesPreviewCueList)))
                  .size(),
              1);
}

// Turning the box off removes it from the frame at once: a point inside the box but away from the
// text is the box's colour, then the canvas's black.
TEST(TitlesPreviewComponent, TurningTheBoxOffRemovesItFromThePicture) {
    Fixture fixture;
    fixture.box = captions::Color{1, 0, 0, 1};
    // A fixed size in frame pixels instead of 0 x 0, so that the box reaches well past the short
    // text and leaves plain colour to probe.
    fixture.boxSize = QSize(2400, 600);
    TitlesPreviewComponent preview;
    preview.resize(1000, 800);
    preview.setProps(fixture.props());
    preview.show();
    waitForPicture(preview);
    // The box is 2400 x 600 frame pixels around the title, whose centre -300 frame units (600 pixels of
    // a 2160-high frame) moves down to y 1680: its left part, beside the text.
    auto* box = part<QWidget>(preview, Captions::titlesPreviewCanvas);
    // Screen points per frame pixel: the canvas is 782.2 wide for a frame of 3840, about 0.2037.
    const double scale = 782.2 / 3840;
    // The box spans x 720 to 3120 in the frame, so x 820 is 100 pixels inside its left edge. That
    // is 167 on the canvas, less the 11 cut off at the left: 156 across and 342 down in the box
    // widget, then mapped to the whole preview that is grabbed.
    const QPoint probe = box->mapTo(&preview, QPoint(static_cast<int>((1920 - 1100) * scale) - 11,
                                                     static_cast<int>(1680 * scale)));
    // Grabs the component anew at each call, so the same point can be read before and after the
    // change.
    const auto colourAt = [&] { return preview.grab().toImage().pixelColor(probe); };
    const QColor withBox = colourAt();
    // The two limits together mean red: black canvas would fail the first, and white text would
    // pass it but fail the second.
    EXPECT_GT(withBox.red(), 200);
    EXPECT_LT(withBox.green(), 40);

    fixture.box = std::nullopt;
    preview.setProps(fixture.props());
    // The colour is gone from the props as soon as setProps returns, while the pixel is read only
    // after the wait below.
    EXPECT_FALSE(preview.picture()->props().textBackgroundColor);
    waitForPicture(preview);
    const QColor withoutBox = colourAt();
    EXPECT_LT(withoutBox.red(), 20);
    EXPECT_LT(withoutBox.green(), 20);
    EXPECT_LT(withoutBox.blue(), 20);
}

// --- pictures ----------------------------------------------------------------------------------------

std::filesystem::path titlesPreviewPictures() {
    const auto folder = std::filesystem::path(TESSALOOM_BINARY_DIR) / "titles-preview";
    // Does nothing when the folder exists, so each picture can call this again.
    std::filesystem::create_directories(folder);
    return folder;
}

// Asserts only that each picture renders and is saved; how it looks is left to the person who
// opens it. The names are fixed, so a new run replaces the old files.
TEST(TitlesPreviewPictures, Cases) {
    const std::string longLines = "Three long lines of a caption\nthat the speaker said rather quickly\nbefore the cut";
    struct Row {
        const char* file;
        std::optional<captions::Subtitles> subtitles;
        std::int64_t place;
        captions::Resolution resolution;
        std::optional<captions::Color> box;
        QSize size;
    };
    const auto three = cuesOf({"The first cue", "A second one", "And the last"});
    // An alpha below 1 lets the black canvas show through the box in the pictures.
    const captions::Color boxColour{0.15, 0.2, 0.55, 0.85};
    const std::vector<Row> rows{
        {"horizontal.png", three, 2, captions::Resolution::ultraHD, boxColour, QSize(900, 800)},
        {"vertical.png", three, 2, captions::Resolution::verticalUltraHD, boxColour, QSize(900, 800)},
        {"no_cues.png", std::nullopt, 1, captions::Resolution::ultraHD, boxColour, QSize(900, 800)},
        {"first_cue.png", three, 1, captions::Resolution::ultraHD, boxColour, QSize(900, 800)},
        {"last_cue.png", three, 3, captions::Resolution::ultraHD, boxColour, QSize(900, 800)},
        {"three_long_lines.png", cuesOf({"Before", longLines, "After"}), 2, captions::Resolution::ultraHD, boxColour,
         QSize(900, 800)},
        {"box_off.png", three, 2, captions::Resolution::ultraHD, std::nullopt, QSize(900, 800)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Fixture fixture;
        fixture.subtitles = row.subtitles;
        fixture.place = row.place;
        fixture.resolution = row.resolution;
        fixture.box = row.box;
        TitlesPreviewComponent preview;
        preview.resize(row.size);
        preview.setProps(fixture.props());
        preview.show();
        // In the row without cues nothing renders, so this returns without a long wait and the
        // bare canvas is saved.
        waitForPicture(preview);
        ASSERT_TRUE(preview.grab().save(QString::fromStdString((titlesPreviewPictures() / row.file).string())));
    }
}

}  // namespace
}  // namespace tessaloom
