#include <gtest/gtest.h>

#include <optional>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "Code/Common/UI/TessaloomAlertView.h"

namespace tessaloom {
namespace {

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
    auto* destructive = alert.findChild<QAbstractButton*>("alertAction0");
    auto* primary = alert.findChild<QAbstractButton*>("alertAction1");
    auto* later = alert.findChild<QAbstractButton*>("alertAction2");
    ASSERT_TRUE(destructive && primary && later);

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
    TessaloomAlertView alert(presented.binding(), "Title", std::string(), TessaloomAlertType::actionable({}));
    ASSERT_NE(alert.findChild<QLabel*>("alertMessage"), nullptr);
    EXPECT_EQ(alert.findChild<QAbstractButton*>("alertAction0"), nullptr);
}

}  // namespace
}  // namespace tessaloom
