/*
 * Puts the three edit sheets and the profile screen into chosen states and saves a picture of each
 * state as a PNG. The tests do not judge the look: they fail when waiting, grabbing or saving
 * fails. A model takes the place of the store: a shot changes the model or works the widgets, the
 * props are set again, and the picture is taken once animations have settled, together with an
 * alert if one is up. Fonts and the dark appearance are set up once, before the first test.
 */
#include <functional>
#include <string>
#include <vector>

#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "AccountWidgetFixtures.h"
#include "tests/support/app/LiveScreens.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using namespace profiletest;

const std::string longName(200, 'N');
// 188 letters and the 12 characters of "@example.com" make the same length as longName.
const std::string longAddress = std::string(188, 'a') + "@example.com";  // 200 characters

// An alert is a message box of its own and would be missing from a grab of the screen alone.
// Without a presenter or a box, null is passed and the picture is just the screen.
QImage picture(QWidget& screen, unaflow::AlertPresenter* presenter) {
    return testsupport::pictureWithAlert(screen, presenter ? presenter->messageBox() : nullptr);
}

void retypeInto(QWidget& sheet, const char* field, const char* text) {
    QLineEdit* input = inputOf(sheet, field);
    input->selectAll();
    // The explicit Delete matters for an empty text: keyClicks then sends nothing, and the
    // selected old text would stay in the field.
    QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClicks(input, QString::fromUtf8(text));
}

void save(const QImage& image, const std::string& name) {
    // These checks do not stop the test, so one failed picture does not keep the remaining shots
    // from being made.
    EXPECT_FALSE(image.isNull());
    const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/%1.png").arg(QString::fromStdString(name));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// Lets the fade-ins, the spinner and the presenter move on.
void settle(SheetModel& model) { ASSERT_TRUE(testsupport::settleForPicture(model.main)); }

class AccountEditingRender : public ::testing::Test {
protected:
    // Runs once for the whole suite, before a widget is created, so that all pictures share the
    // same fonts and palette.
    static void SetUpTestSuite() {
        registerFonts();
        applyDarkAppearance();
    }
};

// One sheet in each state worth looking at, to <prefix>-<state>.png in the test's build folder.
template <class Sheet, class Model>
struct SheetShot {
    const char* name;
    // Runs when the sheet already has its first props and is visible, so it may click and type as
    // well as change the model.
    std::function<void(Model&, Sheet&)> arrange;
    std::function<void(Model&)> prepare = {};  // before the sheet's first props
};

template <class Sheet, class Model>
void renderSheet(const std::string& prefix, const std::vector<SheetShot<Sheet, Model>>& shots) {
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        // Declared before the sheet, so the model is destroyed after the sheet that was given its
        // props. A new pair per shot keeps typed text and alerts out of the next picture.
        Model model;
        // Few shots set prepare; an empty std::function tests as false and is passed over.
        if (shot.prepare) shot.prepare(model);
        Sheet sheet;
        sheet.resize(560, 640);
        sheet.setProps(model.props());
        // Shown before arrange, because simulated clicks and keys need a visible widget.
        sheet.show();
        shot.arrange(model, sheet);
        // A change made by arrange sits in the model until the props are passed again. For the
        // "loading" shot of "edit-name", arrange sets model.loading, this call hands it to the
        // sheet, and the result is saved as edit-name-loading.png.
        sheet.setProps(model.props());
        settle(model);
        save(picture(sheet, sheet.alertPresenter()), prefix + "-" + shot.name);
    }
}

// Takes the common base, so the three sheets and the profile screen can share it. It changes the
// model alone; the alert comes up with the next setProps.
const auto failure = [](SheetModel& model) {
    model.alert = unaflow::AlertBuilder::AlertStatus::error(std::string("password - is invalid"));
};

TEST_F(AccountEditingRender, EditNameSheet) {
    using Shot = SheetShot<EditNameComponent, EditNameModel>;
    renderSheet<EditNameComponent, EditNameModel>(
        "edit-name",
        {
            Shot{"empty", [](EditNameModel&, EditNameComponent&) {}},
            Shot{"loading", [](EditNameModel& model, EditNameComponent&) { model.loading = true; }},
            Shot{"field-messages",
                 [](EditNameModel&, EditNameComponent& sheet) {
                     // The name is emptied and then saved, so that the sheet has something to say
                     // about the field.
                     retypeInto(sheet, "editName_nameTextField", "");
                     QTest::mouseClick(buttonOf(sheet, "editName_buttonForSaveChanges"), Qt::LeftButton);
                 }},
            Shot{"failure-alert", [](EditNameModel& model, EditNameComponent&) { failure(model); }},
            Shot{"long-texts", [](EditNameModel&, EditNameComponent&) {}, [](EditNameModel& model) { model.name = longName; }},
        });
}

TEST_F(AccountEditingRender, EditEmailSheet) {
    using Shot = SheetShot<EditEmailComponent, EditEmailModel>;
    renderSheet<EditEmailComponent, EditEmailModel>(
        "edit-email",
        {
            Shot{"empty", [](EditEmailModel&, EditEmailComponent&) {}},
            Shot{"loading",
                 [](EditEmailModel& model, EditEmailComponent& sheet) {
                     // The password is typed before the loading state reaches the sheet, which
                     // happens at the second setProps, so the picture shows a filled form that is
                     // busy.
                     QTest::keyClicks(inputOf(sheet, "editEmail_passwordTextField"), QStringLiteral("correct horse"));
                     model.loading = true;
                 }},
            Shot{"field-messages",
                 [](EditEmailModel&, EditEmailComponent& sheet) {
                     // The address has no dot after the @ and the password is left empty when the
                     // save button is clicked.
                     retypeInto(sheet, "editEmail_emailTextField", "ann@example");
                     QTest::mouseClick(buttonOf(sheet, "editEmail_buttonForSaveChanges"), Qt::LeftButton);
                 }},
            Shot{"failure-alert", [](EditEmailModel& model, EditEmailComponent&) { failure(model); }},
            Shot{"long-texts",
                 [](EditEmailModel&, EditEmailComponent& sheet) {
                     // The long password is typed in, while the long address comes through the
                     // model in prepare and is there from the first props.
                     QTest::keyClicks(inputOf(sheet, "editEmail_passwordTextField"), QString(120, QLatin1Char('p')));
                 },
                 [](EditEmailModel& model) { model.email = longAddress; }},
        });
}

TEST_F(AccountEditingRender, EditPasswordSheet) {
    using Shot = SheetShot<EditPasswordComponent, EditPasswordModel>;
    renderSheet<EditPasswordComponent, EditPasswordModel>(
        "edit-password",
        {
            Shot{"empty", [](EditPasswordModel&, EditPasswordComponent&) {}},
            Shot{"loading",
                 [](EditPasswordModel& model, EditPasswordComponent& sheet) {
                     QTest::keyClicks(inputOf(sheet, "editPassword_currentPasswordTextField"), QStringLiteral("correct horse"));
                     model.loading = true;
                 }},
            Shot{"field-messages",
                 [](EditPasswordModel&, EditPasswordComponent& sheet) {
                     // The two entries have 5 and 7 characters and do not match, and the current
                     // password stays empty, so one click covers several field messages.
                     QTest::keyClicks(inputOf(sheet, "editPassword_newPasswordTextField"), QStringLiteral("short"));
                     QTest::keyClicks(inputOf(sheet, "editPassword_confirmPasswordTextField"), QStringLiteral("shorter"));
                     QTest::mouseClick(buttonOf(sheet, "editPassword_buttonForSaveChanges"), Qt::LeftButton);
                 }},
            Shot{"failure-alert", [](EditPasswordModel& model, EditPasswordComponent&) { failure(model); }},
            Shot{"long-texts",
                 [](EditPasswordModel&, EditPasswordComponent& sheet) {
                     QTest::keyClicks(inputOf(sheet, "editPassword_currentPasswordTextField"), QString(200, QLatin1Char('p')));
                 }},
        });
}

TEST_F(AccountEditingRender, ProfileScreen) {
    // Has no prepare step, unlike SheetShot: the long name and address are set in arrange and
    // reach the screen with the second setProps.
    struct Shot {
        const char* name;
        std::function<void(ProfileModel&, UserProfileComponent&)> arrange;
    };
    const std::vector<Shot> shots{
        {"signed-in", [](ProfileModel&, UserProfileComponent&) {}},
        {"without-email", [](ProfileModel& model, UserProfileComponent&) { model.user.accounts.clear(); }},
        {"delete-confirmation",
         [](ProfileModel&, UserProfileComponent& screen) {
             // Here the screen itself raises the confirmation in answer to the click; the model is
             // not touched.
             QTest::mouseClick(buttonOf(screen, "headerBar_buttonForDeleteAccount"), Qt::LeftButton);
         }},
        {"failure-alert", [](ProfileModel& model, UserProfileComponent&) { failure(model); }},
        {"long-texts",
         [](ProfileModel& model, UserProfileComponent&) {
             // Name and address are both 200 characters long, so the picture shows how the screen
             // copes when both are too wide at once.
             model.user.firstName = longName;
             model.user.accounts = {Account{Account::Id{11}, longAddress, AuthProvider::email, true}};
         }},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        ProfileModel model;
        UserProfileComponent screen;
        screen.resize(900, 720);
        screen.setProps(model.props());
        screen.show();
        shot.arrange(model, screen);
        // Needed for the shots that edit model.user or the alert; without it they would show the
        // same picture as "signed-in".
        screen.setProps(model.props());
        settle(model);
        save(picture(screen, screen.alertPresenter()), std::string("profile-") + shot.name);
    }
}

}  // namespace
}  // namespace tessaloom
