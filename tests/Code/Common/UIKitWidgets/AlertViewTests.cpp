/*
 * Drives the alert card with simulated clicks and key presses, then looks at two results: which
 * action closures ran, and whether the bound presentation flag fell to false. Each test owns a
 * fresh flag and gives the alert a binding to it, so closing shows up as a plain bool. Parts of
 * the card are looked up by object name, and a null lookup means that the part was not built.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "Code/Common/UI/StyledButton.h"
#include "Code/Common/UI/TessaloomAlertView.h"
#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {
namespace {

// Plays the state that owns the alert. It starts true, so a close is seen as the value turning
// false. The binding captures this, so a flag must stay in place and outlive its alert; each test
// declares it before the view for that reason.
struct Flag {
    bool value = true;
    unaflow::Binding<bool> binding() {
        return unaflow::Binding<bool>([this] { return value; }, [this](const bool& v) { value = v; });
    }
};

TEST(AlertViewTest, DestructiveOnlyClosesWhilePrimaryAndCustomRunTheirClosure) {
    Flag presented;
    int deleted = 0;
    int kept = 0;
    int custom = 0;
    TessaloomAlertView alert(presented.binding(), "Delete the cue?", std::string("It cannot be undone."),
                             TessaloomAlertType::actionable({TessaloomActionData::destructive("Delete", [&deleted] { ++deleted; }),
                                                             TessaloomActionData::primary("Keep", [&kept] { ++kept; }),
                                                             TessaloomActionData::custom({0, 0.5, 0, 1}, "Later", [&custom] { ++custom; })}));
    alert.resize(520, 240);
    // The number in the object name is the action's index in the list given to actionable, from
    // zero: 0 is Delete, 1 is Keep, 2 is Later.
    auto* destructive = alert.findChild<QAbstractButton*>("alertAction0");
    auto* primary = alert.findChild<QAbstractButton*>("alertAction1");
    auto* later = alert.findChild<QAbstractButton*>("alertAction2");
    ASSERT_TRUE(destructive && primary && later);

    // These two are clicked before the destructive button because that one closes the alert, after
    // which a true flag could no longer be observed.
    QTest::mouseClick(primary, Qt::LeftButton);
    QTest::mouseClick(later, Qt::LeftButton);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(custom, 1);
    EXPECT_TRUE(presented.value) << "primary and custom closures close the alert themselves when they should";

    QTest::mouseClick(destructive, Qt::LeftButton);
    EXPECT_FALSE(presented.value);
    EXPECT_EQ(deleted, 0) << "a destructive button never runs its closure";
}

TEST(AlertViewTest, TheCrossClosesAndContentAlertsHaveNoButtons) {
    Flag presented;
    TessaloomAlertView alert(presented.binding(), "Saved", std::nullopt, TessaloomAlertType::content());
    alert.resize(400, 160);
    EXPECT_EQ(alert.findChild<QAbstractButton*>("alertAction0"), nullptr);
    EXPECT_EQ(alert.findChild<QLabel*>("alertMessage"), nullptr) << "no message leaves the line out";
    QTest::mouseClick(alert.findChild<QAbstractButton*>("alertCloseButton"), Qt::LeftButton);
    EXPECT_FALSE(presented.value);
}

TEST(AlertViewTest, AnEmptyMessageIsStillLaidOutAndAnEmptyRowHasNoButtons) {
    Flag presented;
    // An optional holding an empty string differs from std::nullopt: here the label must exist,
    // while the test above expects none.
    TessaloomAlertView alert(presented.binding(), "Title", std::string(), TessaloomAlertType::actionable({}));
    ASSERT_NE(alert.findChild<QLabel*>("alertMessage"), nullptr);
    EXPECT_EQ(alert.findChild<QAbstractButton*>("alertAction0"), nullptr);
}

// The keyboard on a confirmation: whatever order the buttons come in, Return takes the choice not
// drawn in warning, Esc closes without running anything, Tab goes round the card's own buttons.
TEST(AlertViewTest, ReturnTakesTheSafeChoiceEscClosesAndTabStaysOnTheCard) {
    const captions::Color warning = NamedColors::warning();
    for (const bool destructiveFirst : {true, false}) {
        SCOPED_TRACE(destructiveFirst);
        Flag presented;
        int deleted = 0;
        int kept = 0;
        // Built as a custom action in the warning colour rather than as a destructive one. A
        // destructive button never runs its closure, so its counter would stay 0 even if Return
        // had picked it.
        auto remove = TessaloomActionData::custom(warning, "Delete", [&deleted] { ++deleted; });
        auto keep = TessaloomActionData::primary("Keep", [&kept] { ++kept; });
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* alert = new TessaloomAlertView(presented.binding(), "Delete the cue?", std::nullopt,
                                             TessaloomAlertType::actionable(destructiveFirst ? std::vector{remove, keep}
                                                                                             : std::vector{keep, remove}),
                                             &window);
        alert->setGeometry(0, 40, 352, 144);
        window.resize(400, 200);
        window.show();
        ASSERT_NE(alert->defaultButton(), nullptr);
        EXPECT_EQ(alert->defaultButton()->text(), "Keep");
        auto* first = alert->findChild<QAbstractButton*>("alertAction0");
        auto* second = alert->findChild<QAbstractButton*>("alertAction1");
        // QRect::right() is left + width - 1, hence the extra 1. A first button at 0 with width
        // 100 has right 99; a second at 108 then gives 108 - 99 - 1 = 8 pixels of gap.
        EXPECT_GE(second->geometry().left() - first->geometry().right() - 1, TessaloomAlertView::actionSpacing)
            << "the buttons do not touch";

        alert->setFocus();
        EXPECT_EQ(window.focusWidget(), alert->defaultButton()) << "the card hands its focus to the safe choice";
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window.focusWidget(), alert->defaultButton()) << "two Tabs go round the two buttons, never below the card";
        EXPECT_NE(window.focusWidget(), before);

        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(kept, 1);
        EXPECT_EQ(deleted, 0);
        // Keep's closure only counts and leaves the flag alone, so the false value below comes
        // from Escape.
        QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(presented.value);
        EXPECT_EQ(deleted, 0);
    }
}

}  // namespace
}  // namespace tessaloom
