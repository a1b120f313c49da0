/*
 * Checks what the profile screen shows for a user, which sheet each edit button opens and what the
 * delete and sign-out buttons send. An alert makes a round trip through the model: the click
 * writes it into `alert`, refresh() hands it back as new props and runs the events, and only then
 * is there a box with buttons to press. Sheets need no such trip and can be inspected right after
 * the click.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "AccountWidgetFixtures.h"

namespace tessaloom {
namespace {

using namespace profiletest;
using Calls = std::vector<std::string>;
using Route = UserProfileRouting::Route;

// Shows what the model's alert binding holds now, as the container would with new props, and lets
// the presenter open or close its box.
void refresh(UserProfileComponent& screen, ProfileModel& model) {
    screen.setProps(model.props());
    unaflow::pumpEvents(model.main.get());
}

// Finds a button of the open box by its exact visible text, using the localised text for `key`.
// The result is null when no box is open or no button has that text, so callers check it before
// pressing.
QAbstractButton* alertButton(UserProfileComponent& screen, const std::string& key) {
    QMessageBox* box = screen.alertPresenter() ? screen.alertPresenter()->messageBox() : nullptr;
    if (!box) return nullptr;
    const QString label = QString::fromStdString(platform::Localizer::localized(key));
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == label) return button;
    }
    return nullptr;
}

TEST(UserProfileComponent, ShowsTheUserReadOnly) {
    ProfileModel model;
    UserProfileComponent screen;
    screen.setProps(model.props());
    EXPECT_NE(screen.findChild<QWidget*>(QStringLiteral("userProfile")), nullptr) << "the avatar names the screen";
    for (const char* name : {"headerBar_buttonToEditName", "headerBar_buttonToEditPassword", "headerBar_buttonToEditEmail",
                             "headerBar_buttonForLogout", "headerBar_buttonForDeleteAccount"}) {
        EXPECT_NE(buttonOf(screen, name), nullptr) << name;
    }
    EXPECT_EQ(screen.findChild<QLabel*>(QStringLiteral("userProfileName"))->text(), "Ann");
    const auto inputs = screen.findChildren<QLineEdit*>(QStringLiteral("authTextFieldInput"));
    // Stops here on a wrong count, because the lines below index both entries. They also fix the
    // order: the address first, then the password.
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[0]->text(), "ann@example.com");
    EXPECT_EQ(inputs[1]->text(), "********") << "a mask, never the password";
    for (QLineEdit* input : inputs) EXPECT_FALSE(input->isEnabled()) << "neither field can be edited";

    // Without a current account the address is empty.
    model.user.accounts = {Account{Account::Id{12}, "old@example.com", AuthProvider::email, false}};
    // The line edits found above are read again after this call, so the screen has to update them
    // in place; if it rebuilt them, these pointers would dangle.
    screen.setProps(model.props());
    EXPECT_EQ(inputs[0]->text(), "");
}

TEST(UserProfileComponent, EachEditButtonOpensItsSheetAndClosingItReturns) {
    // `content` is the text that the model's router puts on the label for `route`, so it shows
    // that the right sheet was built and not just any.
    struct Row {
        const char* button;
        Route route;
        const char* content;
    };
    const std::vector<Row> rows{
        {"headerBar_buttonToEditName", Route::updateName, "updateName"},
        {"headerBar_buttonToEditEmail", Route::updateEmail, "updateEmail"},
        {"headerBar_buttonToEditPassword", Route::updatePassword, "updatePassword"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        ProfileModel model;
        UserProfileComponent screen;
        screen.setProps(model.props());
        screen.show();
        QTest::mouseClick(buttonOf(screen, row.button), Qt::LeftButton);
        ASSERT_NE(screen.presentedSheet(), nullptr);
        EXPECT_EQ(screen.presentRoute(), row.route);
        EXPECT_TRUE(screen.presentedSheet()->isVisible());
        // Window modal blocks input to the profile's own window but not to the application's other
        // windows.
        EXPECT_EQ(screen.presentedSheet()->windowModality(), Qt::WindowModal);
        auto* content = screen.presentedSheet()->findChild<QLabel*>(QStringLiteral("sheetContent"));
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->text(), QString::fromLatin1(row.content));

        QTest::keyClick(screen.presentedSheet(), Qt::Key_Escape);
        QApplication::processEvents();
        // processEvents() doesn't deliver deferred deletions when no event loop is running, so
        // they are sent by hand; a sheet released with deleteLater() would otherwise still exist
        // here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(screen.presentedSheet(), nullptr);
        EXPECT_EQ(screen.presentRoute(), std::nullopt);
        EXPECT_TRUE(model.calls.empty()) << "opening and closing a sheet dispatches nothing";
    }
}

// Follows the confirmation from the click to its answer. The call list is checked before and
// after, so a deletion sent too early can't pass for a confirmed one.
TEST(UserProfileComponent, DeletingAsksFirst) {
    struct Row {
        const char* name;
        const char* press;  // the key of the confirmation's button
        Calls calls;
    };
    const std::vector<Row> rows{
        {"Cancel does nothing", "common_cancel", {}},
        {"Delete asks once", "common_delete", {"delete"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProfileModel model;
        UserProfileComponent screen;
        screen.setProps(model.props());
        screen.show();
        QTest::mouseClick(buttonOf(screen, "headerBar_buttonForDeleteAccount"), Qt::LeftButton);
        EXPECT_TRUE(model.calls.empty()) << "the button only asks";
        ASSERT_TRUE(model.alert.isPresented());
        // Examines the alert while it is only a value in the model, before a box exists.
        // Dereferencing the style relies on the assertion above that an alert is presented.
        const auto shown = unaflow::AlertBuilder::buildAlert(*model.alert.status.style());
        EXPECT_EQ(shown.title, platform::Localizer::localized("profile_deleteAccount_alertTitle"));
        // Both buttons are indexed next, so a wrong count has to end the test. Cancel comes first,
        // and deletion is the one marked destructive.
        ASSERT_EQ(shown.buttons.size(), 2u);
        EXPECT_EQ(shown.buttons[0].kind, unaflow::Alert::Button::Kind::cancel);
        EXPECT_EQ(shown.buttons[1].kind, unaflow::Alert::Button::Kind::destructive);

        // Opens the box for the alert that the click left in the model; without this call
        // alertButton() would find no box.
        refresh(screen, model);
        QAbstractButton* press = alertButton(screen, row.press);
        ASSERT_NE(press, nullptr);
        press->click();
        // Runs the events that follow the press and gives the screen the alert as the model now
        // holds it.
        refresh(screen, model);
        EXPECT_EQ(model.calls, row.calls);
        EXPECT_FALSE(model.alert.isPresented()) << "either button closes the confirmation";
    }
}

// Unlike deletion, signing out acts on the first click and raises no alert, so no refresh() is
// needed.
TEST(UserProfileComponent, SignOutOnlySignsOut) {
    ProfileModel model;
    UserProfileComponent screen;
    screen.setProps(model.props());
    QTest::mouseClick(buttonOf(screen, "headerBar_buttonForLogout"), Qt::LeftButton);
    EXPECT_EQ(model.calls, Calls{"logout"});
    EXPECT_FALSE(model.alert.isPresented());
}

}  // namespace
}  // namespace tessaloom
