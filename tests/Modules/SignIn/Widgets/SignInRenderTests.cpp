/*
 * Draws the sign-in component alone, without a store, and saves one picture for each state worth
 * looking at. Each shot starts from a new PropsModel and a new component, arranges them by typing,
 * clicking or changing the model, passes the props again, waits for the animations and then saves
 * the image. The checks cover only that an image was made and written; how it looks is left to the
 * person who opens it.
 */
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/Root/UI/DarkPalette.h"
#include "Modules/SignIn/UI/SignInComponent.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "SignInWidgetFixtures.h"
#include "tests/support/app/LiveScreens.h"
#include "tests/support/Settle.h"

namespace tessaloom {
namespace {

using signintest::inputOf;
using signintest::PropsModel;

// The alert is a separate message box, so it is passed along to be drawn with the screen. Null
// stands for no presenter yet, or is whatever the presenter returns when it has no box.
QImage picture(SignInComponent& screen) {
    return testsupport::pictureWithAlert(screen, screen.alertPresenter() ? screen.alertPresenter()->messageBox() : nullptr);
}

// Renders the screen in each state a person should look at, to sign-in-<state>.png in the test's build
// folder.
TEST(SignInRender, EveryStateToAPicture) {
    struct Shot {
        const char* name;
        // Gets the model and the shown component: model changes take effect at the setProps that
        // follows, while typing and clicking act on the component at once.
        std::function<void(PropsModel&, SignInComponent&)> arrange;
    };
    const std::string longAddress = std::string(188, 'a') + "@example.com";  // 200 characters
    const std::vector<Shot> shots{
        {"empty", [](PropsModel&, SignInComponent&) {}},
        {"loading",
         [](PropsModel& model, SignInComponent& screen) {
             QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QStringLiteral("ann@example.com"));
             QTest::keyClicks(inputOf(screen, "signIn_passwordTextField"), QStringLiteral("correct horse"));
             // Set after typing, so the fields are filled while the loader is not yet shown.
             model.loading = true;
         }},
        {"field-messages",
         [](PropsModel&, SignInComponent& screen) {
             QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QStringLiteral("ann@example"));
             // Pressing the button with an address that has no dot after the @, and with an empty
             // password, gives both fields something to complain about.
             QTest::mouseClick(screen.findChild<QAbstractButton*>(QStringLiteral("signIn_buttonForSignIn")), Qt::LeftButton);
         }},
        {"failure-alert",
         [](PropsModel& model, SignInComponent& screen) {
             QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QStringLiteral("ann@example.com"));
             QTest::keyClicks(inputOf(screen, "signIn_passwordTextField"), QStringLiteral("wrong horse"));
             model.alert = unaflow::AlertBuilder::AlertStatus::error(std::string("Email or password is invalid"));
         }},
        {"long-texts",
         [longAddress](PropsModel&, SignInComponent& screen) {
             QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QString::fromStdString(longAddress));
             QTest::keyClicks(inputOf(screen, "signIn_passwordTextField"), QString(120, QLatin1Char('p')));
             // Submits with the Return key from the password field instead of the button, after
             // filling both fields with overlong texts.
             QTest::keyClick(inputOf(screen, "signIn_passwordTextField"), Qt::Key_Return);
         }},
    };
    // Fonts and the dark look are set up once, before the first component is made, so every shot
    // is laid out and drawn with them.
    registerFonts();
    applyDarkAppearance();
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        // The model comes before the component because the props' callbacks point into it; in this
        // order the component is destroyed first.
        PropsModel model;
        SignInComponent screen;
        screen.resize(720, 760);
        screen.setProps(model.props());
        screen.show();
        shot.arrange(model, screen);
        // props() copies loading and the alert into plain values, so what arrange changed in the
        // model reaches the screen only through this second call.
        screen.setProps(model.props());
        ASSERT_TRUE(testsupport::settleForPicture(model.main));  // lets the fade-ins and the spinner move on
        const QImage image = picture(screen);
        EXPECT_FALSE(image.isNull());
        // The shot's name becomes part of the file name, for example sign-in-long-texts.png, so
        // two shots with one name would overwrite each other.
        const QString path = QStringLiteral(TESSALOOM_BINARY_DIR "/sign-in-%1.png").arg(QString::fromLatin1(shot.name));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
}

}  // namespace
}  // namespace tessaloom
