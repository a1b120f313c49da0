/*
 * Draws the sign-up and password-reset screens, and then the dialog that switches between account
 * screens, and saves each picture as a PNG in the test's build folder. Each single-screen test
 * lists its states as shots. The shared loop builds a fresh model and screen per shot, lets the
 * shot type, click or change the model, passes the props again and saves. The only checks are that
 * the screen settles, that the picture is not null and that the file is written, so the looks are
 * left to whoever opens the pictures. The dialog test runs on a live store instead and also checks
 * the dialog's minimum size.
 */
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "AuthWidgetFixtures.h"
#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/Auth/AuthForm.h"
#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/alerts/Alert.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using authtest::button;
using authtest::ForgotPasswordModel;
using authtest::inputOf;
using authtest::SignUpModel;
using AlertStatus = unaflow::AlertBuilder::AlertStatus;
using RouteId = AuthRouting::Route::Id;

const std::string longAddress = std::string(188, 'a') + "@example.com";  // 200 characters
const std::string longError =
    "The server could not create this account because the address is already registered, the password was refused "
    "by the security policy, and the confirmation link could not be sent. Please check the address, choose another "
    "password and try again in a few minutes.";

// The screen as the application shows it, with the alert (a window of its own) drawn over its centre
// on a dimmed screen, the way a window-modal sheet covers it.
QImage picture(QWidget& screen, unaflow::AlertPresenter* presenter) {
    // Grabbing a widget draws it and its children but not other windows, which is why the alert
    // has to be painted in separately below.
    QImage image = screen.grab().toImage();
    // A null presenter, or one whose box is missing or hidden, leaves the plain picture of the
    // screen.
    QMessageBox* box = presenter ? presenter->messageBox() : nullptr;
    if (box && box->isVisible()) {
        const QImage alert = box->grab().toImage();
        // The painter lives only inside this block, so it has finished with the image before the
        // image is returned.
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0, 0, 0, 110));
        // Half of the spare room goes on each side: on a 720-wide screen an alert 300 wide starts
        // at x = 210. An alert wider than the screen gets a negative start and is cut equally on
        // both sides.
        painter.drawImage((image.width() - alert.width()) / 2, (image.height() - alert.height()) / 2, alert);
    }
    return image;
}

// Lets fade-ins, the spinner and the alert's opening run, then saves the picture as <name>.png in the
// test's build folder.
template <class Screen>
void save(Screen& screen, const std::shared_ptr<unaflow::QtMainExecutor>& main, const std::string& name) {
    // On failure this leaves only this function. The loop in renderEach goes on, so one screen
    // that does not settle costs one picture and not the rest.
    ASSERT_TRUE(testsupport::settleForPicture(main));
    const QImage image = picture(screen, screen.alertPresenter());
    EXPECT_FALSE(image.isNull());
    // The folder macro has to be a string literal, since it is joined with the rest of the pattern
    // when compiling.
    const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/%1.png").arg(QString::fromStdString(name));
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// The success alert as the screen's container registers it (with a button that goes nowhere here).
AlertStatus successAlert(AuthForm::AlertId id, const char* title, const char* text) {
    // The closure keeps the two pointers, not copies of the text, so callers must pass strings
    // that outlive it, such as literals. The localized texts are looked up when the closure runs.
    unaflow::AlertBuilder::registerAlert(id, [title, text] {
        return unaflow::AlertBuilder::AlertStyle::customDismiss(platform::Localizer::localized(title),
                                                                platform::Localizer::localized(text),
                                                                unaflow::Alert::Button::standard(platform::Localizer::localized("common_ok")));
    });
    // The status carries just the id, so the registration above has to come first for the id to
    // lead to an alert.
    return AlertStatus::registered(id);
}

// One picture to take. `arrange` gets the model as well as the shown screen, because some states
// come from typing and clicking and others only from values in the model.
template <class Model, class Screen>
struct Shot {
    const char* name;
    std::function<void(Model&, Screen&)> arrange;
};

// Each shot on a fresh screen of `size`, saved as <prefix><shot>.png.
template <class Model, class Screen>
void renderEach(const std::vector<Shot<Model, Screen>>& shots, const std::string& prefix, QSize size) {
    // Fonts and palette are set before the first screen is built, so that every picture in the run
    // uses them.
    registerFonts();
    applyDarkAppearance();
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        // The model is declared before the screen and so is destroyed after it. The props hold
        // lambdas that point into the model, and the screen must not outlive them.
        Model model;
        Screen screen;
        screen.resize(size);
        screen.setProps(model.props());
        screen.show();
        // Runs on a screen that already has props and is shown, so keys and clicks reach working
        // inputs and bindings.
        shot.arrange(model, screen);
        // The props carry copies of the loading flag and the alert taken when props() was called.
        // Without this second call, a shot that sets `model.loading` or `model.alert` would not
        // hand the new value to the screen.
        screen.setProps(model.props());
        save(screen, model.main, prefix + shot.name);
    }
}

// Each shot's name ends up in its file name: "loading" is saved as sign-up-loading.png. Two shots
// with one name would overwrite each other's picture.
TEST(AccountScreenRender, SignUpInEveryStateToAPicture) {
    // Types through key events into the three inputs, so the text reaches the model by way of the
    // screen's bindings. It captures nothing, and the shots below can copy it freely.
    const auto type = [](SignUpComponent& screen, const std::string& email, const QString& password, const QString& confirm) {
        QTest::keyClicks(inputOf(screen, "signUp_emailTextField"), QString::fromStdString(email));
        QTest::keyClicks(inputOf(screen, "signUp_passwordTextField"), password);
        QTest::keyClicks(inputOf(screen, "signUp_confirmPasswordTextField"), confirm);
    };
    const std::vector<Shot<SignUpModel, SignUpComponent>> shots{
        {"empty", [](SignUpModel&, SignUpComponent&) {}},
        {"loading",
         [type](SignUpModel& model, SignUpComponent& screen) {
             type(screen, "ann@example.com", "correct horse", "correct horse");
             // Set after typing, and shown only once renderEach passes the props again.
             model.loading = true;
         }},
        {"field-messages",
         [type](SignUpModel&, SignUpComponent& screen) {
             // Each field gets doubtful input: a domain without a dot, a password of five
             // characters and a confirmation that differs from it. The click then submits the
             // form.
             type(screen, "ann@example", "short", "other");
             QTest::mouseClick(button(screen, "signUp_buttonForSignUp"), Qt::LeftButton);
         }},
        {"failure-alert",
         [type](SignUpModel& model, SignUpComponent& screen) {
             type(screen, "ann@example.com", "correct horse", "correct horse");
             model.alert = AlertStatus::error(std::string("Email has already been taken"));
         }},
        {"success-alert",
         [](SignUpModel& model, SignUpComponent&) {
             model.alert = successAlert(AuthForm::AlertId::successSignUp, "signUp_alert_title_activate", "signUp_alert_text_activate");
         }},
        {"long-address",
         [type](SignUpModel&, SignUpComponent& screen) {
             // The confirmation is one character longer than the password (121 against 120), so
             // the two long entries also do not match.
             type(screen, longAddress, QString(120, QLatin1Char('p')), QString(121, QLatin1Char('p')));
             QTest::mouseClick(button(screen, "signUp_buttonForSignUp"), Qt::LeftButton);
         }},
        {"long-error", [](SignUpModel& model, SignUpComponent&) { model.alert = AlertStatus::error(longError); }},
    };
    renderEach(shots, "sign-up-", QSize(720, 860));
}

// The same set of states as for sign-up, with a single field to type into and a lower window, 760
// instead of 860.
TEST(AccountScreenRender, PasswordResetInEveryStateToAPicture) {
    const auto type = [](ForgotPasswordComponent& screen, const std::string& email) {
        QTest::keyClicks(inputOf(screen, "forgotPassword_emailTextField"), QString::fromStdString(email));
    };
    const std::vector<Shot<ForgotPasswordModel, ForgotPasswordComponent>> shots{
        {"empty", [](ForgotPasswordModel&, ForgotPasswordComponent&) {}},
        {"loading",
         [type](ForgotPasswordModel& model, ForgotPasswordComponent& screen) {
             type(screen, "ann@example.com");
             model.loading = true;
         }},
        {"field-messages",
         [type](ForgotPasswordModel&, ForgotPasswordComponent& screen) {
             // The address has no @ sign before the click submits it.
             type(screen, "ann.example.com");
             QTest::mouseClick(button(screen, "forgotPassword_buttonForResetPassword"), Qt::LeftButton);
         }},
        {"failure-alert",
         [type](ForgotPasswordModel& model, ForgotPasswordComponent& screen) {
             type(screen, "ann@example.com");
             model.alert = AlertStatus::error(std::string("Email is invalid"));
         }},
        {"success-alert",
         [](ForgotPasswordModel& model, ForgotPasswordComponent&) {
             model.alert = successAlert(AuthForm::AlertId::successForgot, "forgotPassword_successAlertTitle",
                                        "forgotPassword_successAlertMessage");
         }},
        {"long-address",
         [type](ForgotPasswordModel&, ForgotPasswordComponent& screen) {
             type(screen, longAddress);
             QTest::mouseClick(button(screen, "forgotPassword_buttonForResetPassword"), Qt::LeftButton);
         }},
        {"long-error", [](ForgotPasswordModel& model, ForgotPasswordComponent&) { model.alert = AlertStatus::error(longError); }},
    };
    renderEach(shots, "password-reset-", QSize(720, 760));
}

// The switcher as a caller presents it, at its own size, on each of its screens.
TEST(AccountScreenRender, TheSwitcherOnEachScreenToAPicture) {
    // This test does not go through renderEach, so it has to set fonts and palette itself.
    registerFonts();
    applyDarkAppearance();
    for (const auto id : {RouteId::signIn, RouteId::signUp, RouteId::forgotPassword}) {
        const std::string name = AuthRouting::Route::rawValue(id);
        SCOPED_TRACE(name);
        // Each route gets its own store, so nothing done on one screen carries over into the next
        // picture. Declared before the window, the store also outlives it.
        authtest::LiveStore live;
        QWidget window;
        window.resize(1000, 900);
        window.show();
        // The guarded pointer turns null if the dialog is deleted elsewhere, which makes the
        // delete at the end of the loop harmless in that case.
        QPointer<AuthDialog> dialog = AuthDialog::present(live.store, id, &window);
        dialog->adjustSize();
        // The pool is waited for as well as the main executor, because this screen runs on a live
        // store that can have work on both. A failure here ends the whole test, including the
        // remaining routes.
        ASSERT_TRUE(testsupport::settleForPicture({live.main, live.pool}, std::chrono::milliseconds(180)));
        EXPECT_GE(dialog->width(), AuthComponent::minimumWidth);
        EXPECT_GE(dialog->height(), AuthComponent::minimumHeight);
        const QImage image = dialog->grab().toImage();
        const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/switcher-%1.png").arg(QString::fromStdString(name));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        // Deleted while the window and the store it was presented with still exist.
        delete dialog.data();
    }
}

}  // namespace
}  // namespace tessaloom
