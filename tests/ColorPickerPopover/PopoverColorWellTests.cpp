/*
 * Drives colour wells that share one platform::ColorPanel, and checks where its picker dialog
 * lives, which well hears a pick and what the delegates are told. The fixture puts two wells in a
 * shown window, and a test picks by setting the dialog's current colour, so a pick goes wherever
 * the picker is lent at that moment. The last two tests go one layer up, to views that hand a pick
 * on through an executor the test drains by hand. Widgets are built throughout, so a QApplication
 * has to exist before the tests run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QPointer>
#include <QScreen>
#include <QHBoxLayout>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ColorPickerPopover/ColorPickerPopoverView.h"
#include "ColorPickerPopover/ColorPickerTestView.h"
#include "ColorPickerPopover/PopoverColorWell.h"
#include "UnaflowCore/runtime/ManualExecutor.h"

namespace {

using basekit::PopoverColorWell;

// Notes each report together with whether the well already had the colour when it called. One
// string thus proves the order: "#00ff00 (well already)" means the well was set first and the
// delegate told afterwards.
struct RecordingDelegate : basekit::PopoverColorWellDelegate {
    std::vector<std::string> log;
    void colorWell(PopoverColorWell& well, const QColor& color) override {
        log.push_back(color.name().toStdString() + (well.color() == color ? " (well already)" : " (well behind)"));
    }
};

// Two wells in one window, each panel a fresh one so tests do not share a picker.
class PopoverColorWellTest : public ::testing::Test {
protected:
    // Declared before the window, so it is built before the wells that take it and destroyed after
    // the window has deleted them.
    platform::ColorPanel panel;
    QWidget window;
    PopoverColorWell* first = new PopoverColorWell(&window, panel);
    PopoverColorWell* second = new PopoverColorWell(&window, panel);
    RecordingDelegate firstDelegate;
    RecordingDelegate secondDelegate;

    void SetUp() override {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        first->delegate = &firstDelegate;
        second->delegate = &secondDelegate;
        // The delegates are already attached here, and later checks expect empty logs, so setting
        // a colour from code must not be reported.
        first->setColor(Qt::red);
        second->setColor(Qt::blue);
        window.resize(240, 60);
        window.show();
    }
    // The user picking in whichever pop-over holds the picker.
    void pick(const QColor& color) { panel.dialog()->setCurrentColor(color); }
};

TEST_F(PopoverColorWellTest, ClickingHidesTheFloatingPanelAndOpensThePopoverAtTheRightEdge) {
    panel.show();
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    ASSERT_NE(first->popover(), nullptr);
    EXPECT_TRUE(first->popover()->isVisible());
    EXPECT_EQ(first->colorPanelViewController().colorView(), panel.dialog());
    // The dialog itself moves into the pop-over; the pointer stays the same, only its parent
    // changes.
    EXPECT_TRUE(first->popover()->isAncestorOf(panel.dialog()));
    // The window system may nudge a popup by its frame; it stays at the well's right edge.
    EXPECT_NEAR(first->popover()->pos().x(), first->mapToGlobal(QPoint(first->width(), 0)).x(), 4);
    first->popover()->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/popover-open.png"));
}

TEST_F(PopoverColorWellTest, OpeningNeverReportsTheWellsOwnColourAndAPickSetsTheWellFirst) {
    first->activate();
    EXPECT_EQ(panel.color(), QColor(Qt::red)) << "the picker starts at the well's colour";
    EXPECT_TRUE(firstDelegate.log.empty());
    pick(Qt::green);
    EXPECT_EQ(first->color(), QColor(Qt::green));
    // Exactly one entry: neither the red the picker opened with nor a second report for the same
    // pick may show up.
    EXPECT_EQ(firstDelegate.log, (std::vector<std::string>{"#00ff00 (well already)"}));
}

TEST_F(PopoverColorWellTest, ActivatingTheSecondWellDeactivatesTheFirst) {
    first->activate();
    second->activate();
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(first->colorPanelViewController().isObserving());
    EXPECT_TRUE(second->popover()->isAncestorOf(panel.dialog()));
    pick(Qt::yellow);
    EXPECT_TRUE(firstDelegate.log.empty());
    EXPECT_EQ(secondDelegate.log.size(), 1u);
    EXPECT_EQ(first->color(), QColor(Qt::red));
}

TEST_F(PopoverColorWellTest, ClosingThePopoverGivesThePickerBackToThePanel) {
    first->activate();
    first->popover()->close();
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(panel.isPickerLent());
    EXPECT_FALSE(first->colorPanelViewController().isObserving());
    // The dialog outlives the pop-over, so a pick can still be made in it, and it must now reach
    // no well.
    pick(Qt::cyan);
    EXPECT_TRUE(firstDelegate.log.empty());
    panel.show();
    EXPECT_TRUE(panel.isVisible());
    // Top-level again, no longer a child of the closed pop-over.
    EXPECT_TRUE(panel.dialog()->isWindow());
}

TEST_F(PopoverColorWellTest, EscInThePickerClosesThePopoverWhole) {
    first->activate();
    // A QPointer turns null if closing deletes the pop-over, so the check below can accept a
    // deleted one as well as a hidden one.
    QPointer<QWidget> popover = first->popover();
    ASSERT_TRUE(popover);
    QTest::keyClick(panel.dialog(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!popover || !popover->isVisible()) << "no empty pop-over is left over the controls";
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(panel.isPickerLent());
}

TEST_F(PopoverColorWellTest, APopoverOpenedLowInTheScreenStaysInsideIt) {
    const QRect available = window.screen()->availableGeometry();
    // Leaves about 10 pixels below the window, too little for a colour dialog, so the pop-over has
    // to be moved up to fit.
    window.move(available.left() + 10, available.bottom() - window.height() - 10);
    QApplication::processEvents();
    second->activate();
    ASSERT_NE(second->popover(), nullptr);
    const QRect placed(second->popover()->pos(), second->popover()->size());
    EXPECT_TRUE(available.contains(placed)) << "pop-over at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                            << placed.height() << " on a screen of " << available.width() << "x" << available.height();
}

TEST_F(PopoverColorWellTest, RegistrationFollowsThePlaceInTheWidgetTree) {
    const auto count = [](PopoverColorWell* well) {
        const auto& wells = PopoverColorWell::registeredWells();
        // Counts rather than finds, because one well can be listed twice.
        return std::count(wells.begin(), wells.end(), well);
    };
    EXPECT_EQ(count(first), 1);
    QWidget elsewhere;
    first->setParent(&elsewhere);
    EXPECT_EQ(count(first), 2) << "moved without leaving a tree: stands twice";
    first->setParent(nullptr);
    EXPECT_EQ(count(first), 0);
    second->activate();
    first->setParent(&window);
    // Deleting a child also takes it out of its parent, so the window will not delete it again.
    delete first;
    EXPECT_EQ(count(first), 0);
    first = nullptr;
}

TEST(ColorPickerPopoverViewTest, APickedColourReachesTheBindingOneTurnLater) {
    platform::ColorPanel panel;
    auto main = std::make_shared<unaflow::ManualExecutor>();
    captions::Color bound{1, 0, 0, 1};
    std::vector<captions::Color> writes;
    // Declared after the values the binding's lambdas refer to, so the view goes before they do.
    QWidget window;
    auto* view = new basekit::ColorPickerPopoverView(
        unaflow::Binding<captions::Color>([&] { return bound; },
                                          [&](const captions::Color& color) {
                                              writes.push_back(color);
                                              bound = color;
                                          }),
        main, &window, panel);
    window.show();
    EXPECT_EQ(view->well()->color(), QColor(Qt::red));

    view->well()->activate();
    // Opening has queued nothing, so the starting colour is not written back to the binding.
    EXPECT_EQ(main->pendingCount(), 0u);
    panel.setColor(QColor::fromRgbF(0, 0, 1, 0.5f));
    EXPECT_TRUE(writes.empty()) << "not inside the well's own update";
    main->drain();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes.front().blue, 1.0);
    // Half becomes 127 or 128 of 255, that is 0.498 or 0.502, both within the tolerance of about
    // 0.004.
    EXPECT_NEAR(writes.front().alpha, 0.5, 1.0 / 255);  // the dialog keeps 8-bit alpha

    bound = captions::Color{0, 1, 0, 1};
    view->updateFromBinding();
    EXPECT_EQ(view->well()->color(), QColor(Qt::green));
}

TEST(ColorPickerTestViewTest, StartsBlueAndFollowsAPick) {
    platform::ColorPanel panel;
    auto main = std::make_shared<unaflow::ManualExecutor>();
    basekit::ColorPickerTestView view(main, nullptr, panel);
    view.show();
    EXPECT_EQ(view.selectedColor(), (captions::Color{0, 0, 1, 1}));
    view.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/color-picker-test-view.png"));
    view.picker()->well()->activate();
    panel.dialog()->setCurrentColor(QColor(255, 128, 0));
    main->drain();
    EXPECT_EQ(view.picker()->well()->color(), QColor(255, 128, 0));
    // 128 / 255 is about 0.50196. The neighbouring 8-bit values are 0.0039 away, so the tolerance
    // accepts this one alone.
    EXPECT_NEAR(view.selectedColor().green, 128 / 255.0, 1e-4);
    view.picker()->well()->deactivate();
    view.grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/color-picker-test-view-picked.png"));
}

}  // namespace
