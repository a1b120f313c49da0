/*
 * Drives the sign-in screen with simulated keys and clicks and compares the callbacks it makes,
 * recorded in order by a props model, with the expected list. The typed texts live in the screen
 * until a submit passes validation; then both fields are written and the sign-in command follows.
 * A failed submit makes no calls and puts messages under the fields. No test here calls show(), so
 * visibility and focus are asked in ways that work for a hidden screen.
 */
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/UI/StyledButton.h"
#include "Modules/SignIn/UI/SignInComponent.h"
#include "Platform/Localizer.h"
#include "SignInWidgetFixtures.h"

namespace tessaloom {
namespace {

using signintest::inputOf;
using signintest::PropsModel;
using Calls = std::vector<std::string>;

// The message shown under the AuthTextField named `field`, or none.
std::optional<std::string> messageUnder(const QWidget& screen, const char* field) {
    // A missing field and a hidden or missing tip both give an empty result, so a mistyped name
    // looks like "no message".
    auto* holder = screen.findChild<QWidget*>(QString::fromLatin1(field));
    auto* tip = holder ? holder->findChild<QLabel*>(QStringLiteral("authTextFieldTip")) : nullptr;
    // Asks whether the tip would be visible if its holder were. Plain isVisible() is false for
    // everything in a screen that isn't shown.
    if (!tip || !tip->isVisibleTo(holder)) return std::nullopt;
    return tip->text().toStdString();
}

// Null when the screen has no button of that name; callers that click the result need it to exist.
QAbstractButton* button(const QWidget& screen, const char* name) {
    return screen.findChild<QAbstractButton*>(QString::fromLatin1(name));
}

TEST(SignInComponent, ControlsCarryTheirIdentifiers) {
    PropsModel model;
    SignInComponent screen;
    screen.setProps(model.props());
    for (const char* name : {"signIn_buttonForSignIn", "signIn_buttonToForgotPassword", "signIn_buttonToSignUp",
                             "signIn_buttonForDismiss"}) {
        auto* found = button(screen, name);
        ASSERT_NE(found, nullptr) << name;
        // The same text serves as object name and accessible name, so both lookups lead to the
        // same control.
        EXPECT_EQ(found->accessibleName(), QString::fromLatin1(name));
    }
    EXPECT_NE(inputOf(screen, "signIn_emailTextField"), nullptr);
    EXPECT_NE(inputOf(screen, "signIn_passwordTextField"), nullptr);
    EXPECT_NE(screen.findChild<QLabel*>(QStringLiteral("signIn")), nullptr) << "the title names the screen";
}

TEST(SignInComponent, SubmitValidatesThenWritesBothFieldsThenSignsIn) {
    // Expected messages come from the same string tables by key, so the test doesn't depend on the
    // wording or the language.
    const std::string blank = platform::Localizer::localized("validation_blank");
    const std::string notValid = platform::Localizer::localized("validation_emailNotValid");
    struct Row {
        const char* name;
        const char* email;
        const char* password;
        Calls calls;
        std::optional<std::string> emailMessage;
        std::optional<std::string> passwordMessage;
    };
    // In the second row "ann@example" lacks a dot and ending after the host, so only the e-mail
    // field gets a message and nothing is called, though the password is fine. One bad field is
    // enough to hold back both writes.
    const std::vector<Row> rows{
        {"both blank", "", "", {}, blank, blank},
        {"a malformed address", "ann@example", "correct horse", {}, notValid, std::nullopt},
        {"a blank password", "ann@example.com", "", {}, std::nullopt, blank},
        {"valid: a one-letter password is enough", "ann@example.com", "x",
         {"email=ann@example.com", "password=x", "signIn"}, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PropsModel model;
        SignInComponent screen;
        screen.setProps(model.props());
        // An empty text types nothing, which leaves the field blank for the rows that need it.
        QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QString::fromUtf8(row.email));
        QTest::keyClicks(inputOf(screen, "signIn_passwordTextField"), QString::fromUtf8(row.password));
        EXPECT_TRUE(model.calls.empty()) << "typing stays in the screen";
        QTest::mouseClick(button(screen, "signIn_buttonForSignIn"), Qt::LeftButton);
        // The whole list is compared, so the order counts: both writes must come before "signIn",
        // which carries no text itself.
        EXPECT_EQ(model.calls, row.calls);
        EXPECT_EQ(messageUnder(screen, "signIn_emailTextField"), row.emailMessage);
        EXPECT_EQ(messageUnder(screen, "signIn_passwordTextField"), row.passwordMessage);
    }
}

TEST(SignInComponent, TypingInAFieldRemovesItsMessageAndTheOthersStay) {
    PropsModel model;
    SignInComponent screen;
    screen.setProps(model.props());
    // Submitting the untouched screen puts a message under both fields, which is the starting
    // point for the rest of the test.
    QTest::mouseClick(button(screen, "signIn_buttonForSignIn"), Qt::LeftButton);
    ASSERT_TRUE(messageUnder(screen, "signIn_emailTextField"));
    ASSERT_TRUE(messageUnder(screen, "signIn_passwordTextField"));
    QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QStringLiteral("ann@example.com"));
    EXPECT_EQ(messageUnder(screen, "signIn_emailTextField"), std::nullopt) << "no message outlives the text it was about";
    EXPECT_TRUE(messageUnder(screen, "signIn_passwordTextField")) << "the other field keeps its message";
    QTest::keyClicks(inputOf(screen, "signIn_passwordTextField"), QStringLiteral("pw"));
    // The second submit validates afresh. The recorded list holds just its three calls, which also
    // shows that the first, blank submit made none.
    QTest::mouseClick(button(screen, "signIn_buttonForSignIn"), Qt::LeftButton);
    EXPECT_EQ(messageUnder(screen, "signIn_emailTextField"), std::nullopt);
    EXPECT_EQ(model.calls, (Calls{"email=ann@example.com", "password=pw", "signIn"}));
}

TEST(SignInComponent, KeysAndSecondaryButtons) {
    struct Row {
        const char* name;
        // Acts on a new screen in each row, so the recorded calls come from this one action and
        // not from earlier rows.
        std::function<void(SignInComponent&)> act;
        Calls calls;
    };
    const std::vector<Row> rows{
        {"Return in the e-mail field moves on without submitting",
         [](SignInComponent& screen) {
             QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QStringLiteral("ann@example.com"));
             QTest::keyClick(inputOf(screen, "signIn_emailTextField"), Qt::Key_Return);
             // The screen keeps its own record of the focused field; QWidget::hasFocus() would be
             // false in a window that isn't active.
             EXPECT_EQ(screen.focusedField(), SignInComponent::Field::password);
         },
         {}},
        {"Return in the password field submits",
         [](SignInComponent& screen) {
             // Return runs the same validation as the button, so both fields need acceptable texts
             // for the calls to appear.
             QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QStringLiteral("ann@example.com"));
             QTest::keyClicks(inputOf(screen, "signIn_passwordTextField"), QStringLiteral("secret"));
             QTest::keyClick(inputOf(screen, "signIn_passwordTextField"), Qt::Key_Return);
         },
         {"email=ann@example.com", "password=secret", "signIn"}},
        {"Esc in a field dismisses",
         [](SignInComponent& screen) { QTest::keyClick(inputOf(screen, "signIn_passwordTextField"), Qt::Key_Escape); },
         {"dismiss"}},
        {"Esc on the screen dismisses", [](SignInComponent& screen) { QTest::keyClick(&screen, Qt::Key_Escape); }, {"dismiss"}},
        {"the close button dismisses",
         [](SignInComponent& screen) { QTest::mouseClick(button(screen, "signIn_buttonForDismiss"), Qt::LeftButton); },
         {"dismiss"}},
        {"to sign-up", [](SignInComponent& screen) { QTest::mouseClick(button(screen, "signIn_buttonToSignUp"), Qt::LeftButton); },
         {"signUp"}},
        {"to the password reset",
         [](SignInComponent& screen) { QTest::mouseClick(button(screen, "signIn_buttonToForgotPassword"), Qt::LeftButton); },
         {"forgot"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PropsModel model;
        SignInComponent screen;
        screen.setProps(model.props());
        row.act(screen);
        EXPECT_EQ(model.calls, row.calls);
    }
}

TEST(SignInComponent, TheButtonSpinsWhileLoadingAndStaysEnabled) {
    PropsModel model;
    SignInComponent screen;
    screen.setProps(model.props());
    // The cast isn't checked at run time, so the button with this name has to be a StyledButton.
    auto* signIn = static_cast<StyledButton*>(button(screen, "signIn_buttonForSignIn"));
    EXPECT_FALSE(signIn->showsIndicator());
    // Changing the model alone does nothing to the screen; the new value arrives with the next
    // setProps.
    model.loading = true;
    screen.setProps(model.props());
    EXPECT_TRUE(signIn->showsIndicator());
    EXPECT_TRUE(signIn->isEnabled());
    // Loading doesn't skip validation, so the fields are filled first. Otherwise the press would
    // record no call, and back() on an empty list is undefined.
    QTest::keyClicks(inputOf(screen, "signIn_emailTextField"), QStringLiteral("ann@example.com"));
    QTest::keyClicks(inputOf(screen, "signIn_passwordTextField"), QStringLiteral("pw"));
    QTest::mouseClick(signIn, Qt::LeftButton);
    EXPECT_EQ(model.calls.back(), "signIn") << "a press while loading still dispatches; the middleware ignores it";
}

}  // namespace
}  // namespace tessaloom
