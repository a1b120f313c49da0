/*
 * Checks that a button's style decides its look and size, while the widget's own enabled state
 * decides whether a click counts. The tests build buttons from different style values, drive them
 * with synthetic mouse and hover events, and read back the current look, the size hint or the
 * number of clicks. Some looks follow the mouse at once and others one event-loop turn later, so
 * the places where events are processed are part of what is checked. The last test counts pixels
 * of buttons that are really on screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

// Sends the event straight to the widget, so the hover state does not depend on the real pointer.
// sendEvent delivers before it returns and does not take ownership, which is why the events can be
// locals.
void hover(QWidget& widget, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

// A style's isEnabled and isLoading change the look only; the click still goes through.
TEST(StyledButtonTest, AStyleNeverBlocksTheClick) {
    const ButtonStyle styles[] = {MainButtonStyle(false, true),
                                  SecondaryButtonStyle(false, true, true), WarningButtonStyle{false, true},
                                  PlainButtonStyle{false}, BorderedButtonStyle{true}};
    for (const auto& style : styles) {
        StyledButton button(style, QStringLiteral("Go"));
        // The button is never shown, so nothing else gives it its proper size. mouseClick aims at
        // the centre of the widget.
        button.resize(button.sizeHint());
        int runs = 0;
        button.setAction([&runs] { ++runs; });
        QTest::mouseClick(&button, Qt::LeftButton);
        // The index in the message tells which kind of style failed, as the loop itself does not
        // name it.
        EXPECT_EQ(runs, 1) << style.index();
    }
}

TEST(StyledButtonTest, BorderedLooksDisabledExactlyWhenTheWidgetCannotBeClicked) {
    StyledButton button(BorderedButtonStyle{}, QStringLiteral("Go"));
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // This is the widget's own switch, not a style flag. Qt drops mouse clicks on a disabled
    // widget, so the final count of 1 comes from the second click alone.
    button.setEnabled(false);
    EXPECT_EQ(button.currentLook().content, NamedColors::grey20());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    button.setEnabled(true);
    EXPECT_EQ(button.currentLook().content, NamedColors::tlSecondary());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(StyledButtonTest, HoverAndPressChangeTheLookAndLoadingReplacesTheLabel) {
    StyledButton button(MainButtonStyle{}, QStringLiteral("Save"));
    button.resize(200, button.sizeHint().height());
    EXPECT_FALSE(button.currentLook().tint.has_value());
    hover(button, true);
    EXPECT_TRUE(button.isHovered());
    EXPECT_EQ(button.currentLook().tint, withOpacity(captions::Color::white(), 0.1));
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.currentLook().tint, withOpacity(captions::Color::white(), 0.1)) << "the press shows one turn later";
    // Runs the delayed update. The press then wins over the hover: grey at 0.2 takes the place of
    // white at 0.1, although the pointer is still inside.
    QApplication::processEvents();
    EXPECT_EQ(button.currentLook().tint, withOpacity(NamedColors::grey(), 0.2));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.currentLook().tint, withOpacity(NamedColors::grey(), 0.2)) << "and so does the release";
    QApplication::processEvents();
    // The pointer has not left, so the look falls back to the hover tint and not to no tint at
    // all.
    EXPECT_EQ(button.currentLook().tint, withOpacity(captions::Color::white(), 0.1));
    hover(button, false);
    EXPECT_FALSE(button.currentLook().tint.has_value());

    const int labelWidth = button.sizeHint().width();
    // Enabled and loading, so the narrower hint comes from the loading state alone. The width to
    // compare with had to be read before this call, while the label still counted.
    button.setButtonStyle(MainButtonStyle(true, true));
    EXPECT_TRUE(button.showsIndicator());
    EXPECT_LT(button.sizeHint().width(), labelWidth) << "the 20-pixel indicator replaces the label";
}

TEST(StyledButtonTest, BorderedAndAlertShowThePressAtOnce) {
    StyledButton alert(AlertButtonStyle{NamedColors::tlPrimary()}, QStringLiteral("OK"));
    alert.resize(alert.sizeHint());
    QTest::mousePress(&alert, Qt::LeftButton, {}, QPoint(5, 5));
    // No event-loop turn runs between the press and this check, so a delayed press would still
    // show the full colour and fail. Here the press shows in the base colour, at 0.9 opacity.
    EXPECT_EQ(alert.currentLook().base, withOpacity(NamedColors::tlPrimary(), 0.9));
    QTest::mouseRelease(&alert, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(alert.currentLook().base, NamedColors::tlPrimary());
}

TEST(StyledButtonTest, PaddingsAndTheAlertMinimumWidth) {
    StyledButton alert(AlertButtonStyle{NamedColors::tlPrimary()}, QStringLiteral("OK"));
    // The label is short enough for the minimum width to decide the hint.
    EXPECT_EQ(alert.sizeHint().width(), 150);
    StyledButton plain(PlainButtonStyle{}, QStringLiteral("Back"));
    StyledButton main(MainButtonStyle{}, QStringLiteral("Back"));
    // Both buttons carry the same text, so its size cancels out and only the difference in padding
    // is left: 16 pixels across and 16 down.
    EXPECT_EQ(main.sizeHint() - plain.sizeHint(), QSize(16, 16));
    EXPECT_EQ(main.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_NE(plain.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

// How many pixels of `image`, away from its outline, are close to `color`.
int labelPixelsOf(const QImage& image, const QColor& color) {
    int count = 0;
    // Leaves out 4 pixels at the top and bottom and 24 at each side. An image no more than 48 wide
    // or 8 high has nothing left to scan and counts 0.
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 24; x < image.width() - 24; ++x) {
            const QColor pixel(image.pixel(x, y));
            // The three channel differences are summed: 10, 8 and 5 make 23 and count, 8, 8 and 8
            // make 24 and do not. Edge pixels blended well into the background therefore drop out.
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) + std::abs(pixel.blue() - color.blue()) < 24) ++count;
        }
    }
    return count;
}

TEST(StyledButtonTest, TheLabelUnderTheBorderedIndicatorIsDimmed) {
    // The named colour holds its channels as fractions; QColor brings them to the same 0 to 255
    // scale as the grabbed pixels.
    const QColor label = QColor::fromRgbF(float(NamedColors::tlSecondary().red), float(NamedColors::tlSecondary().green),
                                          float(NamedColors::tlSecondary().blue));
    StyledButton idle(BorderedButtonStyle{false}, QStringLiteral("Download"));
    StyledButton loading(BorderedButtonStyle{true}, QStringLiteral("Download"));
    for (StyledButton* button : {&idle, &loading}) {
        button->resize(200, button->sizeHint().height());
        button->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(button));
        hover(*button, false);  // wherever the pointer is: a hovered bordered button hides its indicator
    }
    QTest::qWait(300);  // the colours' brief animation
    ASSERT_TRUE(loading.showsIndicator());
    const int full = labelPixelsOf(idle.grab().toImage(), label);
    // Keeps the last comparison meaningful. With 31 pixels the limit is 31 / 4 = 7, so the dimmed
    // label may keep at most 6; far smaller counts would leave no room to tell the two apart.
    ASSERT_GT(full, 30) << "the idle label is drawn in the style's colour";
    // Still there (the indicator sits over it), but no longer in the full colour.
    EXPECT_LT(labelPixelsOf(loading.grab().toImage(), label), full / 4);
}

}  // namespace
}  // namespace tessaloom
