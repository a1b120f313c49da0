/*
 * Drives a real colour panel through its own calls and through its dialog, checking which changes
 * reach a subscriber and when they stop. It then lends the picker widget to a host and takes it
 * back, following parent, window state and visibility.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QWidget>
#include <vector>

#include "Platform/Widgets/ColorPanel.h"

namespace {

TEST(ColorPanelTest, ShowsHidesAndReportsEveryColourUntilUnsubscribed) {
    platform::ColorPanel panel;
    EXPECT_FALSE(panel.isVisible());
    panel.show();
    EXPECT_TRUE(panel.isVisible());
    panel.hide();
    EXPECT_FALSE(panel.isVisible());

    std::vector<QColor> seen;
    auto subscription = panel.observeColor([&](const QColor& color) { seen.push_back(color); });
    panel.setColor(Qt::red);
    panel.dialog()->setCurrentColor(Qt::green);  // as the user picking in the dialog
    EXPECT_EQ(panel.color(), QColor(Qt::green));
    // Dropping the subscription ends the reports, so the blue set next is missing from the
    // expected list.
    subscription.reset();
    panel.setColor(Qt::blue);
    EXPECT_EQ(seen, (std::vector<QColor>{QColor(Qt::red), QColor(Qt::green)}));

    // A new alpha is one change, with the alpha already in it.
    seen.clear();
    subscription = panel.observeColor([&](const QColor& color) { seen.push_back(color); });
    const QColor translucent = QColor::fromRgbF(0, 0, 1, 0.5f);
    panel.setColor(translucent);
    ASSERT_EQ(seen.size(), 1u);
    // QColor keeps alpha as a 16-bit integer, so 0.5 does not come back exactly.
    EXPECT_NEAR(seen.front().alphaF(), 0.5, 1e-2);
    panel.setColor(translucent);
    EXPECT_EQ(seen.size(), 1u) << "the same colour again is no change";
}

TEST(ColorPanelTest, LendsItsPickerAndTakesItBack) {
    platform::ColorPanel panel;
    QWidget host;
    panel.show();
    QWidget* picker = panel.lendPicker(&host);
    EXPECT_EQ(picker->parentWidget(), &host);
    EXPECT_FALSE(picker->isWindow());
    EXPECT_FALSE(panel.isVisible()) << "the floating panel is hidden while lent";
    EXPECT_TRUE(panel.isPickerLent());

    panel.takePickerBack();
    // A parent deletes its child widgets, and host is destroyed before panel, so the picker must
    // be detached by then.
    EXPECT_EQ(picker->parentWidget(), nullptr);
    EXPECT_TRUE(picker->isWindow());
    panel.show();
    EXPECT_TRUE(panel.isVisible());
}

}  // namespace
