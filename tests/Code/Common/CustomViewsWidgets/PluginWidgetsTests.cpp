// The install button and the adaptive grid: what a tap does in each state, which cells exist while
// scrolling, and PNGs of the button's faces under <build>/tests/Code/Common/CustomViewsWidgets/plugin/.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <variant>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "Code/Common/CustomViews/UI/AdaptiveGrid.h"
#include "Code/Common/CustomViews/UI/InstallButton.h"
#include "Code/Common/UI/Font.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/ButtonStyles.h"

namespace tessaloom {
namespace {

using Inputs = InstallButton::Inputs;

// Drives the install button and the grid with synthetic clicks and scroll bar moves, then reads
// the result from their accessors and from counters in the callbacks. The tap helper clicks the
// centre of the bar if it is visible and of the button otherwise, then processes events so that
// the test sees the finished state. A button must be shown before it is tapped, since a bar in an
// unshown window never counts as visible. The grid fixture counts the cells made and writes each
// cell's index into it, which lets the tests tell a reused cell from a new one.
void tapFace(InstallButton& button) {
    QWidget* face = button.bar()->isVisible() ? button.bar() : static_cast<QWidget*>(button.button());
    QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
    QApplication::processEvents();
}

TEST(InstallButtonTest, SignedInTapLocksUntilTheDownloadStartsOrFails) {
    int toggles = 0;
    // The inputs are, in order: installed, download progress if there is one, signed in, and the
    // owner's failure count.
    InstallButton button(Inputs{false, std::nullopt, true, 0}, [&] { ++toggles; });
    button.show();
    tapFace(button);
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(button.isLocked());
    EXPECT_TRUE(button.button()->showsIndicator());
    tapFace(button);
    EXPECT_EQ(toggles, 1) << "the waiting face takes no second tap";

    // Progress 0.0 is a value, unlike nullopt, so it already counts as a started download: it ends
    // the lock and brings up the bar.
    button.setInputs(Inputs{false, 0.0, true, 0});
    EXPECT_FALSE(button.isLocked());
    EXPECT_TRUE(button.bar()->isVisible());
    tapFace(button);
    EXPECT_EQ(toggles, 1) << "a tap on the bar does nothing";

    // The download failed before any progress: the owner's failure count releases the lock.
    InstallButton failing(Inputs{false, std::nullopt, true, 4}, [&] { ++toggles; });
    failing.show();
    tapFace(failing);
    // Sending the same inputs again must keep the lock. The count starts at 4 to show that the
    // change to 5 releases it, not merely a count above zero.
    failing.setInputs(Inputs{false, std::nullopt, true, 4});
    EXPECT_TRUE(failing.isLocked());
    failing.setInputs(Inputs{false, std::nullopt, true, 5});
    EXPECT_FALSE(failing.isLocked());
    EXPECT_TRUE(failing.button()->isEnabled());
}

TEST(InstallButtonTest, TheDownloadingFaceIsASecondaryButtonHoldingTheBar) {
    int toggles = 0;
    InstallButton button(Inputs{false, 0.5, true, 0}, [&] { ++toggles; });
    button.show();
    QApplication::processEvents();
    EXPECT_EQ(button.size(), QSize(150, 40));
    auto* frame = button.bar()->findChild<StyledButton*>(QStringLiteral("installProgressFrame"));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 150, 40));
    EXPECT_TRUE(std::holds_alternative<SecondaryButtonStyle>(frame->buttonStyle()));
    EXPECT_EQ(std::get<SecondaryButtonStyle>(frame->buttonStyle()), SecondaryButtonStyle{});
    // Only a drawing: it takes neither the pointer nor the keyboard, and keeps a live button's outline
    // (a disabled widget would be drawn in the disabled grey).
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(frame->focusPolicy(), Qt::NoFocus);
    const ButtonLook look = frame->currentLook();
    ASSERT_TRUE(look.outline.has_value()) << "the secondary style's outline";
    EXPECT_EQ(look, buttonLook(SecondaryButtonStyle{}, {})) << "the outline of an enabled secondary button";
    auto* track = frame->findChild<QWidget*>(QStringLiteral("installProgressTrack"));
    ASSERT_NE(track, nullptr);
    // The track is nested inside the frame, so its origin is mapped into the bar's coordinates
    // before it is measured against the 150 wide face.
    const QRect inFace(track->mapTo(button.bar(), QPoint(0, 0)), track->size());
    // QRect::right() is the last column inside, one less than left plus width. A track 120 wide
    // starting at 15 has right 134, and 150 - 135 gives the same 15 on the other side.
    EXPECT_EQ(inFace.left(), 150 - (inFace.right() + 1)) << "centred";
    EXPECT_LT(inFace.width(), 150) << "the bar sits inside the button's padding";
    EXPECT_GE(inFace.width(), 120);

    // Half the bar is filled in tlSecondary; the other half shows only the faint track.
    const QImage picture = track->grab().toImage();
    // The samples are taken at a quarter and three quarters of the width, well away from the edge
    // of the fill at one half, so blending there cannot affect them.
    const int middle = picture.height() / 2;
    const QColor filled = picture.pixelColor(picture.width() / 4, middle);
    const QColor empty = picture.pixelColor(picture.width() * 3 / 4, middle);
    EXPECT_EQ(filled.rgb(), qColor("tlSecondary").rgb());
    EXPECT_NE(empty.rgb(), filled.rgb());
    tapFace(button);
    EXPECT_EQ(toggles, 0) << "the downloading face takes no click";
}

TEST(InstallButtonTest, TapsThatRunTheToggleWithoutLocking) {
    // In the last row progress is set on an installed item: it keeps the 81 wide uninstall face
    // and the tap still runs the toggle.
    const struct {
        Inputs inputs;
        QSize size;
    } cases[] = {
        {Inputs{false, std::nullopt, false, 0}, {150, 40}},  // signed out: the owner asks to sign in
        {Inputs{true, std::nullopt, true, 0}, {81, 40}},     // uninstall
        {Inputs{true, 0.3, true, 0}, {81, 40}},
    };
    for (const auto& c : cases) {
        int toggles = 0;
        // A new button and counter for each case, so that no state carries over from the row
        // before.
        InstallButton button(c.inputs, [&] { ++toggles; });
        button.show();
        EXPECT_EQ(button.size(), c.size);
        tapFace(button);
        EXPECT_EQ(toggles, 1);
        EXPECT_FALSE(button.isLocked());
    }
}

// A grid of labelled cells that counts how often a cell widget is made.
struct GridFixture {
    int made = 0;
    std::set<int> bound;
    // Declared last, so the counter and the set exist before the grid's callbacks can use them,
    // and outlive the grid.
    AdaptiveGrid grid;

    // The callbacks capture this, so a fixture must stay where it was built. Cells are 100 high
    // with a gap of 20, which puts a row every 120.
    GridFixture(AdaptiveGridMetrics metrics, int count)
        : grid(metrics, 100, 20, [this](QWidget* parent) { ++made; return new QLabel(parent); },
               [this](QWidget* cell, int index) {
                   bound.insert(index);
                   static_cast<QLabel*>(cell)->setText(QString::number(index));
               }) {
        grid.resize(940, 500);
        // The size is set before the count; tests that need another width resize the grid
        // afterwards.
        grid.setCount(count);
    }
};

TEST(AdaptiveGridTest, BuildsOnlyTheVisibleRowsAndRecyclesWhileScrolling) {
    GridFixture f({450, 0, 10}, 1000);
    EXPECT_EQ(f.made, 0) << "nothing is built before the grid shows";
    f.grid.show();
    ASSERT_EQ(f.grid.columns(), 2);
    // 500 high with rows every 120: rows 0…4 are (partly) visible, two cells each.
    EXPECT_EQ(f.grid.liveCellCount(), 10);
    EXPECT_EQ(f.grid.liveCells().back().first, 9);
    // A step of 97 is less than the row pitch of 120, so rows are cut at varying heights. Forty
    // steps reach 3880, far from the end of 500 rows.
    for (int step = 0; step < 40; ++step) {
        f.grid.verticalScrollBar()->setValue(f.grid.verticalScrollBar()->value() + 97);
    }
    // A 500 high view touches at most five rows of this pitch, which is ten cells; the limit of 12
    // leaves room for one spare row.
    EXPECT_LE(f.made, 12) << "scrolled cells are reused, not built anew";
    EXPECT_LE(f.grid.largestLiveCellCount(), 12);
    const auto live = f.grid.liveCells();
    const int top = f.grid.verticalScrollBar()->value();
    // A reused cell must carry the text of its present index. Cell positions are compared with the
    // scroll offset, so a live cell has to overlap the range from top to top + 500.
    for (const auto& [index, widget] : live) {
        EXPECT_EQ(static_cast<QLabel*>(widget)->text(), QString::number(index));
        EXPECT_LT(widget->y(), top + 500);
        EXPECT_GT(widget->y() + widget->height(), top);
    }
}

TEST(AdaptiveGridTest, ClickReportsTheCellIndex) {
    GridFixture f({200, 300, 18}, 7);
    f.grid.show();
    std::vector<int> clicks;
    f.grid.setClickAction([&](int index) { clicks.push_back(index); });
    const auto live = f.grid.liveCells();
    // Stops the test before live[5] could read past the end.
    ASSERT_EQ(live.size(), 7u);
    QTest::mouseClick(live[5].second, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks, std::vector<int>{5});
}

TEST(AdaptiveGridTest, LastCellSignalOnFirstShowAndEachTimeItComesBack) {
    GridFixture small({450, 0, 10}, 3);
    int shown = 0;
    // Set before show(), because the first report comes while the grid is being shown.
    small.grid.setLastCellShownAction([&] { ++shown; });
    small.grid.show();
    // Three items in two columns make two rows, starting at 0 and 120, so the last cell is in view
    // at once.
    EXPECT_EQ(shown, 1);
    small.grid.layoutNow();
    EXPECT_EQ(shown, 1) << "a last cell that stays in view is reported once";

    // Forty items make twenty rows. The last starts at 19 × 120 = 2280, below the 500 high view,
    // so nothing is reported until the grid is scrolled down.
    GridFixture tall({450, 0, 10}, 40);
    int tallShown = 0;
    tall.grid.setLastCellShownAction([&] { ++tallShown; });
    tall.grid.show();
    EXPECT_EQ(tallShown, 0);
    QScrollBar* bar = tall.grid.verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_EQ(tallShown, 1);
    // Scrolling the last cell out of view arms the signal again; the return to the bottom is then
    // a second report.
    bar->setValue(0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(tallShown, 2);

    GridFixture empty({450, 0, 10}, 0);
    int emptyShown = 0;
    empty.grid.setLastCellShownAction([&] { ++emptyShown; });
    empty.grid.show();
    // With no items there is no last cell, and a layout at width zero must neither report one nor
    // make a cell.
    empty.grid.resize(0, 500);
    EXPECT_EQ(emptyShown, 0);
    EXPECT_EQ(empty.made, 0);
}

TEST(AdaptiveGridTest, WidthZeroIsOneColumn) {
    // With the metrics and the width all zero there is nothing to divide into columns, yet the
    // count must be one, not zero.
    GridFixture f({0, 0, 0}, 5);
    f.grid.resize(0, 300);
    f.grid.show();
    EXPECT_EQ(f.grid.columns(), 1);
}

TEST(PluginWidgetsPictureTest, RendersTheInstallButtonFaces) {
    QWidget board;
    board.setAutoFillBackground(true);
    QPalette palette = board.palette();
    palette.setColor(QPalette::Window, qColor("tlBackground"));
    palette.setColor(QPalette::WindowText, qColor("grey70"));
    board.setPalette(palette);
    auto* column = new QVBoxLayout(&board);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    const struct {
        const char* caption;
        Inputs inputs;
        bool tap;
    } faces[] = {
        {"install", Inputs{false, std::nullopt, true, 0}, false},
        {"install, waiting after a tap", Inputs{false, std::nullopt, true, 0}, true},
        {"uninstall", Inputs{true, std::nullopt, true, 0}, false},
        {"downloading 0", Inputs{false, 0.0, true, 0}, false},
        {"downloading 0.6", Inputs{false, 0.6, true, 0}, false},
        {"downloading 1.7 (clamped)", Inputs{false, 1.7, true, 0}, false},
        {"downloading NaN", Inputs{false, std::nan(""), true, 0}, false},
    };
    // Taps wait until the board is shown, as the tap helper depends on visibility. The board owns
    // the buttons; the vector only points to them.
    std::vector<InstallButton*> toTap;
    for (const auto& face : faces) {
        auto* label = new QLabel(QString::fromLatin1(face.caption), &board);
        label->setFont(Font::caption1());
        column->addWidget(label);
        auto* button = new InstallButton(face.inputs, [] {}, &board);
        column->addWidget(button);
        if (face.tap) toTap.push_back(button);
    }
    board.show();
    for (InstallButton* button : toTap) tapFace(*button);
    // The last tap leaves the pointer over a button, so it is moved to the empty margin.
    QTest::mouseMove(&board, QPoint(2, 2));  // no face is drawn hovered
    QTest::qWait(400);  // the colour blend settles
    board.adjustSize();
    // The macro must expand to a string literal, since it is joined to the folder name at compile
    // time.
    const QString folder = QStringLiteral(TESSALOOM_BINARY_DIR "/plugin");
    QDir().mkpath(folder);
    const QImage image = board.grab().toImage();
    // The result of mkpath is not checked, so a folder that could not be made shows up here.
    // Saving is the only assertion; the faces themselves are not compared.
    ASSERT_TRUE(image.save(folder + QStringLiteral("/install_button.png")));
}

}  // namespace
}  // namespace tessaloom
