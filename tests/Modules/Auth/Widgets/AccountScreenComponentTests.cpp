/*
 * Drives the sign-up and password-reset components through simulated keys and clicks, with a
 * recording model in place of the store. The model's props() feed the component, and whatever the
 * component reports comes back as text entries in the model's calls, in order. A test therefore
 * reads as input, then the list of calls, then the message under each field. Controls are found by
 * identifier, so these names are part of what the screens must keep stable.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "AuthWidgetFixtures.h"
#include "Code/Common/UI/StyledButton.h"
#include "Modules/ForgotPassword/UI/ForgotPasswordComponent.h"
#include "Modules/SignUp/UI/SignUpComponent.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

using authtest::button;
using authtest::Calls;
using authtest::ForgotPasswordModel;
using authtest::inputOf;
using authtest::messageUnder;
using authtest::SignUpModel;

// Identifiers of the input fields, passed to inputOf to reach the line edit and to messageUnder to
// read the validation text.
constexpr const char* signUpEmail = "signUp_emailTextField";
constexpr const char* signUpPassword = "signUp_passwordTextField";
constexpr const char* signUpConfirm = "signUp_confirmPasswordTextField";
constexpr const char* resetEmail = "forgotPassword_emailTextField";

// Expected messages come from the same localizer keys instead of being spelled out, so rewording a
// translation does not break these tests.
std::string text(const char* key) { return platform::Localizer::localized(key); }

TEST(AccountScreenComponents, ControlsCarryTheirIdentifiers) {
    // The model is declared before its screen, here and below, so it is destroyed after it and
    // outlives whatever the props refer to.
    SignUpModel signUpModel;
    SignUpComponent signUp;
    signUp.setProps(signUpModel.props());
    ForgotPasswordModel resetModel;
    ForgotPasswordComponent reset;
    reset.setProps(resetModel.props());
    struct Row {
        // Points at the local screens above, which must therefore stay alive as long as the rows.
        const QWidget* screen;
        const char* title;
        std::vector<const char*> buttons;
        std::vector<const char*> fields;
    };
    const std::vector<Row> rows{
        {&signUp, "signUp", {"signUp_buttonForSignUp", "signUp_buttonToSignIn", "signUp_buttonForDismiss"},
         {signUpEmail, signUpPassword, signUpConfirm}},
        {&reset, "forgotPassword", {"forgotPassword_buttonForResetPassword", "forgotPassword_buttonToSignIn", "forgotPassword_buttonForDismiss"},
         {resetEmail}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // The title label is looked up by its object name, not by the text it displays.
        EXPECT_NE(row.screen->findChild<QLabel*>(QString::fromLatin1(row.title)), nullptr) << "the title names the screen";
        for (const char* name : row.buttons) {
            auto* found = button(*row.screen, name);
            // An ASSERT, because the next line dereferences the pointer; a missing button ends the
            // test here.
            ASSERT_NE(found, nullptr) << name;
            // The accessible name must equal the identifier too, so accessibility tools see the
            // same name as the tests.
            EXPECT_EQ(found->accessibleName(), QString::fromLatin1(name));
        }
        for (const char* name : row.fields) EXPECT_NE(inputOf(*row.screen, name), nullptr) << name;
    }
}

TEST(SignUpComponent, SubmitValidatesThenWritesTheThreeTextsThenSignsUp) {
    const std::string blank = text("validation_blank");
    struct Row {
        const char* name;
        const char* email;
        const char* password;
        const char* confirm;
        Calls calls;
        std::optional<std::string> emailMessage, passwordMessage, confirmMessage;
    };
    // Validation is all or nothing: one bad field leaves the calls empty, even when the others are
    // fine. With "correct horse" repeated as "correct hose", just the repetition gets a message.
    // The valid row also fixes the order: the three texts are written before "signUp", so the
    // command finds them in place.
    const std::vector<Row> rows{
        {"all blank", "", "", "", {}, blank, blank, blank},
        {"a different repetition", "ann@example.com", "correct horse", "correct hose", {}, std::nullopt, std::nullopt,
         text("validation_passwordDifferent")},
        {"a malformed address", "ann@example", "correct horse", "correct horse", {}, text("validation_emailNotValid"),
         std::nullopt, std::nullopt},
        {"valid", "ann@example.com", "correct horse", "correct horse",
         {"email=ann@example.com", "password=correct horse", "confirm=correct horse", "signUp"}, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SignUpModel model;
        SignUpComponent screen;
        screen.setProps(model.props());
        // Keys are sent straight to the field's widget, so the screen need not be visible or hold
        // the focus.
        QTest::keyClicks(inputOf(screen, signUpEmail), QString::fromUtf8(row.email));
        QTest::keyClicks(inputOf(screen, signUpPassword), QString::fromUtf8(row.password));
        QTest::keyClicks(inputOf(screen, signUpConfirm), QString::fromUtf8(row.confirm));
        EXPECT_TRUE(model.calls.empty()) << "typing stays in the screen";
        QTest::mouseClick(button(screen, "signUp_buttonForSignUp"), Qt::LeftButton);
        EXPECT_EQ(model.calls, row.calls);
        // An expected nullopt is a check as well: a field that passed must show no message.
        EXPECT_EQ(messageUnder(screen, signUpEmail), row.emailMessage);
        EXPECT_EQ(messageUnder(screen, signUpPassword), row.passwordMessage);
        EXPECT_EQ(messageUnder(screen, signUpConfirm), row.confirmMessage);
    }
}

TEST(SignUpComponent, ShortPasswordShowsItsMessageUnderBothPasswordFields) {
    SignUpModel model;
    SignUpComponent screen;
    screen.setProps(model.props());
    QTest::keyClicks(inputOf(screen, signUpEmail), QStringLiteral("ann@example.com"));
    // Both entries are equal, so a message under the repetition cannot come from a mismatch.
    QTest::keyClicks(inputOf(screen, signUpPassword), QStringLiteral("short"));
    QTest::keyClicks(inputOf(screen, signUpConfirm), QStringLiteral("short"));
    QTest::mouseClick(button(screen, "signUp_buttonForSignUp"), Qt::LeftButton);
    EXPECT_TRUE(model.calls.empty());
    const auto message = messageUnder(screen, signUpPassword);
    // Stops before the optional is dereferenced below.
    ASSERT_TRUE(message);
    EXPECT_NE(message->find('8'), std::string::npos) << *message;
    EXPECT_EQ(messageUnder(screen, signUpConfirm), message) << "an equal repetition of a bad password is bad too";
}

// The screen is never shown, so focusedField() has to report the component's own idea of the
// focus, not that of an active window.
TEST(SignUpComponent, ReturnChainsThroughTheFieldsThenSubmits) {
    SignUpModel model;
    SignUpComponent screen;
    screen.setProps(model.props());
    QTest::keyClicks(inputOf(screen, signUpEmail), QStringLiteral("ann@example.com"));
    // Return in the first two fields moves on without validating the form or writing anything; in
    // the last field it does what the button does.
    QTest::keyClick(inputOf(screen, signUpEmail), Qt::Key_Return);
    EXPECT_EQ(screen.focusedField(), SignUpComponent::Field::password);
    QTest::keyClicks(inputOf(screen, signUpPassword), QStringLiteral("correct horse"));
    QTest::keyClick(inputOf(screen, signUpPassword), Qt::Key_Return);
    EXPECT_EQ(screen.focusedField(), SignUpComponent::Field::confirm);
    EXPECT_TRUE(model.calls.empty()) << "moving on submits nothing";
    QTest::keyClicks(inputOf(screen, signUpConfirm), QStringLiteral("correct horse"));
    QTest::keyClick(inputOf(screen, signUpConfirm), Qt::Key_Return);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(model.calls, (Calls{"email=ann@example.com", "password=correct horse", "confirm=correct horse", "signUp"}));
}

TEST(ForgotPasswordComponent, SubmitValidatesThenWritesTheAddressAsTypedThenRequests) {
    struct Row {
        const char* name;
        const char* email;
        Calls calls;
        std::optional<std::string> message;
    };
    const std::vector<Row> rows{
        {"blank", "", {}, text("validation_blank")},
        {"not an address", "ann.example.com", {}, text("validation_emailNotValid")},
        {"valid, capitals kept", "Ann@Example.com", {"email=Ann@Example.com", "forgot"}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ForgotPasswordModel model;
        ForgotPasswordComponent screen;
        screen.setProps(model.props());
        QTest::keyClicks(inputOf(screen, resetEmail), QString::fromUtf8(row.email));
        QTest::mouseClick(button(screen, "forgotPassword_buttonForResetPassword"), Qt::LeftButton);
        EXPECT_EQ(model.calls, row.calls);
        EXPECT_EQ(messageUnder(screen, resetEmail), row.message);
    }
}

TEST(ForgotPasswordComponent, ReturnSubmitsAndAnInvalidAddressKeepsTheFocus) {
    ForgotPasswordModel model;
    ForgotPasswordComponent screen;
    // Unlike the tests above, this one shows and activates the window, since real keyboard focus
    // is part of what it checks.
    screen.show();
    screen.setProps(model.props());
    QLineEdit* input = inputOf(screen, resetEmail);
    screen.activateWindow();
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("ann@"));
    QTest::keyClick(input, Qt::Key_Return);
    // Lets pending events run before the focus is read, so that a change still queued cannot be
    // missed.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(model.calls.empty());
    EXPECT_EQ(screen.focusedField(), ForgotPasswordComponent::Field::email);
    EXPECT_TRUE(messageUnder(screen, resetEmail));

    QTest::keyClicks(input, QStringLiteral("example.com"));
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(model.calls, (Calls{"email=ann@example.com", "forgot"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen.focusedField(), std::nullopt) << "a valid submit ends editing";
}

// Esc, the close button and the way to sign-in, on both screens.
TEST(AccountScreenComponents, KeysAndSecondaryButtons) {
    struct Row {
        const char* name;
        bool signUp;  // otherwise the password-reset screen
        // Takes a plain QWidget so that one table can serve both component types.
        std::function<void(QWidget&)> act;
        Calls calls;
    };
    // Returns the action instead of running it, since the screen does not exist until the row is
    // played. The captured pointer refers to a string literal or constant, which stays valid.
    const auto escIn = [](const char* field) {
        return [field](QWidget& screen) { QTest::keyClick(inputOf(screen, field), Qt::Key_Escape); };
    };
    const auto click = [](const char* name) {
        return [name](QWidget& screen) { QTest::mouseClick(button(screen, name), Qt::LeftButton); };
    };
    // Sends Esc to the screen itself, which covers the case where no field receives the key.
    const auto escOnScreen = [](QWidget& screen) { QTest::keyClick(&screen, Qt::Key_Escape); };
    // Every expected list has a single entry, so leaving by any of these ways neither writes a
    // text nor submits.
    const std::vector<Row> rows{
        {"sign-up: Esc in the repetition", true, escIn(signUpConfirm), {"dismiss"}},
        {"sign-up: Esc on the screen", true, escOnScreen, {"dismiss"}},
        {"sign-up: the close button", true, click("signUp_buttonForDismiss"), {"dismiss"}},
        {"sign-up: to sign-in", true, click("signUp_buttonToSignIn"), {"signIn"}},
        {"reset: Esc in the field", false, escIn(resetEmail), {"dismiss"}},
        {"reset: Esc on the screen", false, escOnScreen, {"dismiss"}},
        {"reset: the close button", false, click("forgotPassword_buttonForDismiss"), {"dismiss"}},
        {"reset: back to sign-in", false, click("forgotPassword_buttonToSignIn"), {"signIn"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The two branches differ only in their types: model and component belong together and
        // share no base that this test could use.
        if (row.signUp) {
            SignUpModel model;
            SignUpComponent screen;
            screen.setProps(model.props());
            row.act(screen);
            EXPECT_EQ(model.calls, row.calls);
        } else {
            ForgotPasswordModel model;
            ForgotPasswordComponent screen;
            screen.setProps(model.props());
            row.act(screen);
            EXPECT_EQ(model.calls, row.calls);
        }
    }
}

TEST(AccountScreenComponents, TheButtonSpinsWhileLoadingAndStillSubmits) {
    SignUpModel signUpModel;
    SignUpComponent signUp;
    signUp.setProps(signUpModel.props());
    // The cast is unchecked, so it depends on this identifier belonging to a StyledButton.
    auto* create = static_cast<StyledButton*>(button(signUp, "signUp_buttonForSignUp"));
    EXPECT_FALSE(create->showsIndicator());
    signUpModel.loading = true;
    // New props go to the same component, and the button found earlier is used again: an update
    // must change the existing button, not replace it.
    signUp.setProps(signUpModel.props());
    EXPECT_TRUE(create->showsIndicator());
    EXPECT_TRUE(create->isEnabled());

    ForgotPasswordModel resetModel;
    // Here loading is already set in the very first props, so the indicator must not depend on
    // seeing a change.
    resetModel.loading = true;
    ForgotPasswordComponent reset;
    reset.setProps(resetModel.props());
    auto* send = static_cast<StyledButton*>(button(reset, "forgotPassword_buttonForResetPassword"));
    EXPECT_TRUE(send->showsIndicator());
    // A valid address is needed, because a rejected one would dispatch nothing whether loading or
    // not.
    QTest::keyClicks(inputOf(reset, resetEmail), QStringLiteral("ann@example.com"));
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EQ(resetModel.calls.back(), "forgot") << "a press while loading still dispatches; the middleware ignores it";
}

}  // namespace
}  // namespace tessaloom
