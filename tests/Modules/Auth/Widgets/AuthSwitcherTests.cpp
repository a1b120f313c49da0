/*
 * Drives the account switcher with real clicks against a live store, and checks which screen it
 * shows and what happens to the one it leaves. The switcher is built directly, presented as a
 * dialog, or created by the root window's routing, and the tests read its state through its
 * component. Screens that are left and dialogs that are closed go away by deferred deletion, so
 * the tests flush those events before they look at guarded pointers.
 */
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "AuthWidgetFixtures.h"
#include "Modules/Auth/UI/AuthContainer.h"
#include "Modules/ForgotPassword/UI/ForgotPasswordContainer.h"
#include "Modules/Root/AppStore.h"
#include "Modules/Root/UI/RootRoutingViews.h"
#include "Modules/SignIn/UI/SignInContainer.h"
#include "Modules/SignUp/UI/SignUpContainer.h"

namespace tessaloom {
namespace {

using authtest::button;
using authtest::inputOf;
using authtest::LiveStore;
using RouteId = AuthRouting::Route::Id;

// Clicks `name` on the screen shown now, then lets the old screen go.
void clickOnScreen(AuthContainer& switcher, const char* name) {
    // Searches only the current screen, so a button of the same name on a screen still waiting for
    // deletion cannot be found by mistake.
    QAbstractButton* found = button(*switcher.component()->currentScreen(), name);
    ASSERT_NE(found, nullptr) << name;
    QTest::mouseClick(found, Qt::LeftButton);
    // Ordinary event processing can leave deferred deletions pending when called from the same
    // loop level. Sending them explicitly lets the caller see its QPointer turn null at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Walks from password reset to sign-in to sign-up, and tells a rebuilt screen from a reused one by
// the deletion of the old one and by the effect of the new one's load.
TEST(AuthSwitcher, EverySwitchBuildsANewScreenThatLoadsAgain) {
    // The store starts with leftovers in the sign-up form. The email must be cleared by the
    // screen's load, while the alert must survive, so the two together show what switching does
    // and does not touch.
    LiveStore live([](AppState& state) {
        state.signUpForm.email = "typed before";
        state.signUpForm.alert = unaflow::AlertBuilder::AlertStatus::error(std::string("Earlier failure"));
    });
    // Copied before the switcher exists, as the value to compare with after the switches.
    const auto signUpAlert = live.state()->signUpForm.alert;
    AuthContainer switcher(live.store, RouteId::forgotPassword, [] {});
    switcher.resize(720, 860);
    switcher.show();

    // Kept as a QPointer because the test needs to see the widget's deletion, and a plain pointer
    // would dangle.
    QPointer<QWidget> first = switcher.component()->currentScreen();
    ASSERT_NE(dynamic_cast<ForgotPasswordContainer*>(first.data()), nullptr) << "the caller's first screen";
    EXPECT_EQ(switcher.component()->selectedRoute(), RouteId::forgotPassword);

    clickOnScreen(switcher, "forgotPassword_buttonToSignIn");
    EXPECT_TRUE(first.isNull()) << "the screen left is gone";
    ASSERT_NE(dynamic_cast<SignInContainer*>(switcher.component()->currentScreen()), nullptr);

    clickOnScreen(switcher, "signIn_buttonToSignUp");
    auto* signUp = dynamic_cast<SignUpContainer*>(switcher.component()->currentScreen());
    ASSERT_NE(signUp, nullptr);
    EXPECT_TRUE(signUp->isLoaded() && signUp->isVisible());
    EXPECT_EQ(live.state()->signUpForm.email, "") << "the new sign-up screen's load ran";
    EXPECT_EQ(live.state()->signUpForm.alert, signUpAlert) << "switching dispatches nothing that touches the alert";

    // Later props never reset the shown screen.
    switcher.component()->setProps({RouteId::forgotPassword, {}});
    // Comparing addresses shows that it is the same widget and not a new sign-up screen. The props
    // passed just before name the password-reset route, which counts only as a starting point.
    EXPECT_EQ(switcher.component()->currentScreen(), signUp);
    EXPECT_EQ(switcher.component()->selectedRoute(), RouteId::signUp);
}

TEST(AuthSwitcher, AClickOnTheBackgroundEndsEditingAndKeepsTheText) {
    LiveStore live;
    AuthContainer switcher(live.store, RouteId::forgotPassword, [] {});
    switcher.resize(720, 860);
    switcher.show();
    // A widget reports focus only while its window is the active one, so the focus checks below
    // depend on this call.
    QApplication::setActiveWindow(&switcher);
    QLineEdit* input = inputOf(switcher, "forgotPassword_emailTextField");
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("ann@exa"));
    // Makes sure the input had focus to begin with; otherwise the check after the click would
    // prove nothing.
    ASSERT_TRUE(input->hasFocus());

    // The click goes to the component itself and not to a field, so losing focus has to come from
    // how the background handles it.
    QTest::mouseClick(switcher.component(), Qt::LeftButton, {}, QPoint(8, 8));  // in the top padding
    QCoreApplication::processEvents();
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(input->text(), QStringLiteral("ann@exa"));
}

// Follows a presentation from opening to closing; the dismiss button of the inner screen is what
// ends it.
TEST(AuthSwitcher, TheDialogIsWindowModalAndTheScreensCloseIt) {
    LiveStore live;
    QWidget window;
    window.resize(900, 900);
    window.show();
    QPointer<AuthDialog> dialog = AuthDialog::present(live.store, RouteId::signUp, &window);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GE(dialog->minimumSizeHint().width(), AuthComponent::minimumWidth);
    EXPECT_GE(dialog->minimumSizeHint().height(), AuthComponent::minimumHeight);
    ASSERT_NE(dynamic_cast<SignUpContainer*>(dialog->container()->component()->currentScreen()), nullptr);

    QTest::mouseClick(button(*dialog, "signUp_buttonForDismiss"), Qt::LeftButton);
    // Closing may take several turns of the event loop, so the test pumps until the dialog is
    // gone. The expectation below reports the outcome.
    live.pumpUntil([&] { return dialog.isNull(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "closing the presentation ends the switcher";
}

TEST(AuthSwitcher, TheRootWindowsAuthRouteShowsSignUp) {
    LiveStore live;
    // The routing call below takes no store, so the application-wide one has to be set before the
    // view is built.
    setAppStore(live.store);
    // The view has no parent here, so this pointer is its owner.
    std::unique_ptr<QWidget> screen = RootRoutingViews().view(RootRouting::Route::auth());
    auto* switcher = dynamic_cast<AuthContainer*>(screen.get());
    ASSERT_NE(switcher, nullptr);
    switcher->show();
    EXPECT_NE(dynamic_cast<SignUpContainer*>(switcher->component()->currentScreen()), nullptr);
    // Shown in place: its close button has nothing to close and does no harm.
    QTest::mouseClick(button(*switcher, "signUp_buttonForDismiss"), Qt::LeftButton);
    EXPECT_TRUE(switcher->isVisible());
    // Clears the application-wide store again so that later tests do not find this test's store
    // there.
    setAppStore(nullptr);
}

}  // namespace
}  // namespace tessaloom
