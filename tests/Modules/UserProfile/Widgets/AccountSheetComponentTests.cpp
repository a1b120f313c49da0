/*
 * Drives the three account sheets (name, e-mail, password) with key presses and mouse clicks, then
 * checks which calls reached the props, which message stands under a field and which field has the
 * focus. A test builds a model from the fixtures, passes its props to a real component and finds
 * the widgets by object name. The model is declared before its component because the props'
 * lambdas point back to it, so it has to be destroyed last. The tables that act on a sheet build a
 * new model and sheet for each row, so a recorded call or an old message can't carry over into the
 * next one.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "Code/Common/UI/StyledButton.h"
#include "Platform/Localizer.h"
#include "Unaflow/Qt/AlertPresenter.h"
#include "tests/support/Settle.h"
#include "AccountWidgetFixtures.h"

namespace tessaloom {
namespace {

using namespace profiletest;
using Calls = std::vector<std::string>;

// Looked up once for the whole file, during static initialisation. Since the rows compare with the
// table's text, rewording it needs no change here.
const std::string blank = platform::Localizer::localized("validation_blank");

// Gives the field the keyboard focus as a click would, so the sheet's focus state follows it.
void focusInto(QWidget& sheet, const char* field) {
    // A widget gets its focus-in event only while its window is active, so the sheet is shown and
    // activated before setFocus(). The closing processEvents() runs whatever that queued before
    // the caller reads focusedField().
    sheet.show();
    sheet.activateWindow();
    // activateWindow() only asks the window system, which may answer late or not at all; this sets
    // Qt's own idea of the active window at once.
    QApplication::setActiveWindow(&sheet);
    inputOf(sheet, field)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// Replaces the text by key events because QLineEdit::setText() doesn't emit textEdited(), so a
// component listening for user edits would miss the change. The old text is selected and deleted
// first. With an empty `text` nothing is typed afterwards and the field stays empty. The field
// must exist in the sheet, as inputOf() gives null for an unknown name.
void retype(QWidget& sheet, const char* field, const std::string& text) {
    QLineEdit* input = inputOf(sheet, field);
    input->selectAll();
    QTest::keyClick(input, Qt::Key_Delete);
    QTest::keyClicks(input, QString::fromStdString(text));
}

// The object names are what inputOf(), buttonOf() and messageUnder() search by, so a renamed
// widget breaks the other tests too; here the failure says which name is gone.
TEST(AccountSheets, ControlsCarryTheirIdentifiers) {
    EditNameModel name;
    EditEmailModel email;
    EditPasswordModel password;
    EditNameComponent nameSheet;
    nameSheet.setProps(name.props());
    EditEmailComponent emailSheet;
    emailSheet.setProps(email.props());
    EditPasswordComponent passwordSheet;
    passwordSheet.setProps(password.props());
    // One sheet with the names expected inside it. The pointer doesn't own the sheet, which lives
    // on the test's stack longer than the table.
    struct Row {
        QWidget* sheet;
        const char* screen;
        std::vector<const char*> buttons;
        std::vector<const char*> fields;
    };
    const std::vector<Row> rows{
        {&nameSheet, "editName", {"editName_buttonForSaveChanges", "editName_buttonForDismiss"}, {"editName_nameTextField"}},
        {&emailSheet, "editEmail", {"editEmail_buttonForSaveChanges", "editEmail_buttonForDismiss"},
         {"editEmail_emailTextField", "editEmail_passwordTextField"}},
        {&passwordSheet, "editPassword", {"editPassword_buttonForSaveChanges", "editPassword_buttonForDismiss"},
         {"editPassword_currentPasswordTextField", "editPassword_newPasswordTextField", "editPassword_confirmPasswordTextField"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.screen);
        EXPECT_NE(row.sheet->findChild<QLabel*>(QString::fromLatin1(row.screen)), nullptr) << "the title names the sheet";
        for (const char* name : row.buttons) EXPECT_NE(buttonOf(*row.sheet, name), nullptr) << name;
        for (const char* name : row.fields) EXPECT_NE(inputOf(*row.sheet, name), nullptr) << name;
    }
    // The first two texts come from the defaults in the models. The e-mail props carry no
    // password, so that field has to start empty.
    EXPECT_EQ(inputOf(nameSheet, "editName_nameTextField")->text(), "Ann") << "the stored first name";
    EXPECT_EQ(inputOf(emailSheet, "editEmail_emailTextField")->text(), "ann@example.com") << "the current account's address";
    EXPECT_EQ(inputOf(emailSheet, "editEmail_passwordTextField")->text(), "");
}

// Tries each way of closing on all three sheets. Comparing the whole call list means exactly one
// dismissal and nothing else: a second dismissal or an accidental save would fail as well.
TEST(AccountSheets, EscAndTheCloseButtonDismissEverySheet) {
    struct Way {
        // `act` gets both the field's and the close button's name, and each lambda takes the one
        // it needs, so that all ways fit one signature.
        const char* name;
        std::function<void(QWidget&, const char* field, const char* close)> act;
    };
    // The first two ways differ in where the key lands: on the line edit, from which Esc has to
    // find its way up to the sheet, or on the sheet itself.
    const std::vector<Way> ways{
        {"Esc in a field", [](QWidget& sheet, const char* field, const char*) { QTest::keyClick(inputOf(sheet, field), Qt::Key_Escape); }},
        {"Esc on the sheet", [](QWidget& sheet, const char*, const char*) { QTest::keyClick(&sheet, Qt::Key_Escape); }},
        {"the close button",
         [](QWidget& sheet, const char*, const char* close) { QTest::mouseClick(buttonOf(sheet, close), Qt::LeftButton); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        EditNameModel name;
        // Has to be set before props(), which reads it at the moment of the call.
        name.loading = true;  // also while a change is under way
        EditNameComponent nameSheet;
        nameSheet.setProps(name.props());
        way.act(nameSheet, "editName_nameTextField", "editName_buttonForDismiss");
        EXPECT_EQ(name.calls, Calls{"dismiss"});

        EditEmailModel email;
        EditEmailComponent emailSheet;
        emailSheet.setProps(email.props());
        way.act(emailSheet, "editEmail_passwordTextField", "editEmail_buttonForDismiss");
        EXPECT_EQ(email.calls, Calls{"dismiss"});

        EditPasswordModel password;
        EditPasswordComponent passwordSheet;
        passwordSheet.setProps(password.props());
        way.act(passwordSheet, "editPassword_confirmPasswordTextField", "editPassword_buttonForDismiss");
        EXPECT_EQ(password.calls, Calls{"dismiss"});
    }
}

// Saving by the button and by Return must give the same result. Only a text with no characters is
// refused: three spaces pass and are sent untrimmed. The focus is gone after each save, even when
// a message appears, whereas the e-mail and password sheets lead the focus to a field in error.
TEST(EditNameSheet, SavingChecksTheNameAndAlwaysClearsTheFocus) {
    // `calls` is everything the model must have recorded, and `message` is the text under the
    // field, where nullopt means that none may be visible.
    struct Row {
        const char* name;
        std::string typed;
        bool byReturn;
        Calls calls;
        std::optional<std::string> message;
    };
    const std::vector<Row> rows{
        {"the stored name as it is", "Ann", false, {"updateName=Ann"}, std::nullopt},
        {"an empty name", "", false, {}, blank},
        {"an empty name by Return", "", true, {}, blank},
        {"a name of spaces", "   ", false, {"updateName=   "}, std::nullopt},
        {"Return saves", "Bo", true, {"updateName=Bo"}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditNameModel model;
        EditNameComponent sheet;
        sheet.setProps(model.props());
        focusInto(sheet, "editName_nameTextField");
        // Stops the test if the field never had the focus, because the last check of the row, that
        // no field has it, would then prove nothing.
        ASSERT_EQ(sheet.focusedField(), EditNameComponent::Field::name);
        retype(sheet, "editName_nameTextField", row.typed);
        if (row.byReturn) {
            QTest::keyClick(inputOf(sheet, "editName_nameTextField"), Qt::Key_Return);
        } else {
            QTest::mouseClick(buttonOf(sheet, "editName_buttonForSaveChanges"), Qt::LeftButton);
        }
        EXPECT_EQ(model.calls, row.calls);
        // For the row with an empty name: "Ann" is deleted, nothing is typed, the click sends no
        // call and the blank message shows up here.
        EXPECT_EQ(messageUnder(sheet, "editName_nameTextField"), row.message);
        EXPECT_EQ(sheet.focusedField(), std::nullopt);
    }
}

// One save checks both fields, so both can show a message, but the focus goes to one of them: the
// address if it fails, otherwise the password. When both pass, the focus is cleared and the call
// goes out.
TEST(EditEmailSheet, SavingMovesTheFocusToTheFirstFieldInError) {
    using Field = EditEmailComponent::Field;
    const std::string notValid = platform::Localizer::localized("validation_emailNotValid");
    struct Row {
        const char* name;
        std::string email;
        std::string password;
        std::optional<Field> focus;
        Calls calls;
        std::optional<std::string> emailMessage;
        std::optional<std::string> passwordMessage;
    };
    // The address "ann@example" fails because its domain has no dot. The password here only has to
    // be non-empty, so "x" passes although a new password needs eight characters.
    const std::vector<Row> rows{
        {"both empty", "", "", Field::email, {}, blank, blank},
        {"a malformed address", "ann@example", "pw", Field::email, {}, notValid, std::nullopt},
        {"an empty password", "ann@example.com", "", Field::password, {}, std::nullopt, blank},
        {"a one-letter password is enough", "new@example.com", "x", std::nullopt, {"updateEmail=new@example.com,x"}, std::nullopt,
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditEmailModel model;
        EditEmailComponent sheet;
        sheet.setProps(model.props());
        retype(sheet, "editEmail_emailTextField", row.email);
        retype(sheet, "editEmail_passwordTextField", row.password);
        // Return is tried in both fields before the click, since the click itself fills `calls`
        // and sets the focus, after which the two checks below could no longer tell what Return
        // had done.
        for (const char* field : {"editEmail_emailTextField", "editEmail_passwordTextField"}) {
            QTest::keyClick(inputOf(sheet, field), Qt::Key_Return);
        }
        EXPECT_TRUE(model.calls.empty()) << "Return saves nothing";
        EXPECT_EQ(sheet.focusedField(), std::nullopt) << "and moves no focus";
        QTest::mouseClick(buttonOf(sheet, "editEmail_buttonForSaveChanges"), Qt::LeftButton);
        EXPECT_EQ(model.calls, row.calls);
        // The sheet is never shown in this test, so the check relies on the focus state the
        // component reports and not on the widget Qt has focused.
        EXPECT_EQ(sheet.focusedField(), row.focus);
        EXPECT_EQ(messageUnder(sheet, "editEmail_emailTextField"), row.emailMessage);
        EXPECT_EQ(messageUnder(sheet, "editEmail_passwordTextField"), row.passwordMessage);
    }
}

// Return means "next" in the first two fields and "save" in the last one. The three texts are
// valid, so the final Return sends the update and leaves no field focused.
TEST(EditPasswordSheet, ReturnMovesThroughTheFieldsAndTheLastOneSaves) {
    using Field = EditPasswordComponent::Field;
    EditPasswordModel model;
    EditPasswordComponent sheet;
    sheet.setProps(model.props());
    retype(sheet, "editPassword_currentPasswordTextField", "correct horse");
    retype(sheet, "editPassword_newPasswordTextField", "battery staple");
    retype(sheet, "editPassword_confirmPasswordTextField", "battery staple");
    QTest::keyClick(inputOf(sheet, "editPassword_currentPasswordTextField"), Qt::Key_Return);
    EXPECT_EQ(sheet.focusedField(), Field::newPassword);
    QTest::keyClick(inputOf(sheet, "editPassword_newPasswordTextField"), Qt::Key_Return);
    EXPECT_EQ(sheet.focusedField(), Field::confirmPassword);
    // Checked before the last Return, to prove that stepping between the fields sends nothing.
    EXPECT_TRUE(model.calls.empty());
    QTest::keyClick(inputOf(sheet, "editPassword_confirmPasswordTextField"), Qt::Key_Return);
    // The model joins the arguments in the order it receives them, so this text also pins that
    // order: current, new, confirmation.
    EXPECT_EQ(model.calls, Calls{"updatePassword=correct horse,battery staple,battery staple"});
    EXPECT_EQ(sheet.focusedField(), std::nullopt);
}

// A wrong current or new password pulls the focus to its field, in that order; a wrong
// confirmation gets its message but doesn't move the focus. In the third row "battery stapler" has
// one letter too many, so the message appears while the focus remains on the new password.
TEST(EditPasswordSheet, SavingLooksOnlyAtTheFirstTwoFieldsForTheFocus) {
    using Field = EditPasswordComponent::Field;
    const std::string different = platform::Localizer::localized("validation_passwordDifferent");
    struct Row {
        const char* name;
        std::string current;
        std::string next;
        std::string confirmation;
        std::optional<Field> focus;  // the focus starts on the new password
        Calls calls;
        std::optional<std::string> confirmationMessage;
    };
    const std::vector<Row> rows{
        {"all empty", "", "", "", Field::currentPassword, {}, blank},
        {"a short new password", "correct horse", "short", "short", Field::newPassword, {}, std::nullopt},
        {"only the confirmation differs: the focus stays", "correct horse", "battery staple", "battery stapler", Field::newPassword,
         {}, different},
        {"valid", "correct horse", "battery staple", "battery staple", std::nullopt,
         {"updatePassword=correct horse,battery staple,battery staple"}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditPasswordModel model;
        EditPasswordComponent sheet;
        sheet.setProps(model.props());
        retype(sheet, "editPassword_currentPasswordTextField", row.current);
        retype(sheet, "editPassword_newPasswordTextField", row.next);
        retype(sheet, "editPassword_confirmPasswordTextField", row.confirmation);
        // Gives each row the same starting point, the new password, so that "stays" can be told
        // from "cleared" and from "moved to the current password".
        QTest::keyClick(inputOf(sheet, "editPassword_currentPasswordTextField"), Qt::Key_Return);
        ASSERT_EQ(sheet.focusedField(), Field::newPassword);
        QTest::mouseClick(buttonOf(sheet, "editPassword_buttonForSaveChanges"), Qt::LeftButton);
        EXPECT_EQ(model.calls, row.calls);
        EXPECT_EQ(sheet.focusedField(), row.focus);
        // In this table nullopt means that the row makes no claim about the confirmation's
        // message, not that there must be none.
        if (row.confirmationMessage) {
            EXPECT_EQ(messageUnder(sheet, "editPassword_confirmPasswordTextField"), row.confirmationMessage);
        }
    }
}

// The sheet from the keyboard: it opens in its first field, Tab goes field to field and on to the
// save button (the eye buttons after it), typing removes the field's stale message, and after an
// alert the keyboard is back in the field the message is about, never on the close button.
TEST(EditPasswordSheet, TheKeyboardGoesFromFieldToFieldAndComesBackAfterAnAlert) {
    using Field = EditPasswordComponent::Field;
    EditPasswordModel model;
    EditPasswordComponent sheet;
    sheet.setProps(model.props());
    // Tab only stops at visible widgets that accept focus, so this walk needs the sheet on screen
    // and active.
    sheet.show();
    sheet.activateWindow();
    QApplication::setActiveWindow(&sheet);
    QApplication::processEvents();
    EXPECT_EQ(sheet.focusWidget(), inputOf(sheet, "editPassword_currentPasswordTextField")) << "the sheet opens in its first field";

    // Each key goes to the widget that has the focus at that moment. One wrong stop therefore
    // shifts the later ones too, and the first failing check is the one to look at.
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(sheet.focusWidget(), inputOf(sheet, "editPassword_newPasswordTextField")) << "Tab skips the eye button";
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(sheet.focusWidget(), inputOf(sheet, "editPassword_confirmPasswordTextField"));
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(sheet.focusWidget(), buttonOf(sheet, "editPassword_buttonForSaveChanges"));

    // Return on the focused save button saves: the empty fields get their messages.
    QTest::keyClick(sheet.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(messageUnder(sheet, "editPassword_currentPasswordTextField"), blank);
    EXPECT_EQ(messageUnder(sheet, "editPassword_confirmPasswordTextField"), blank);
    // Typed straight into the confirmation, so the step doesn't depend on where the failed save
    // left the focus.
    QTest::keyClicks(inputOf(sheet, "editPassword_confirmPasswordTextField"), QStringLiteral("b"));
    EXPECT_EQ(messageUnder(sheet, "editPassword_confirmPasswordTextField"), std::nullopt) << "typing removes the stale message";
    EXPECT_EQ(messageUnder(sheet, "editPassword_currentPasswordTextField"), blank) << "the other fields keep theirs";

    // An alert over the sheet; when it closes the keyboard is in the first field with a message.
    buttonOf(sheet, "editPassword_buttonForDismiss")->setFocus();
    // The close button was given the focus first, so the final check can only pass if the sheet
    // really moves it. The alert arrives with new props, as the result of a refused update would.
    model.alert = unaflow::AlertBuilder::AlertStatus::error("The current password is wrong.");
    sheet.setProps(model.props());
    // The box may open only after setProps() has returned, so events run until it exists. ASSERT
    // ends the test before a null box could be used below.
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return sheet.alertPresenter()->messageBox() != nullptr; }, model.main));
    QMessageBox* box = sheet.alertPresenter()->messageBox();
    // Falls back to the box itself when none of its children has the focus yet.
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    ASSERT_TRUE(testsupport::runEventsUntil([&] { return sheet.alertPresenter()->messageBox() == nullptr; }, model.main));
    // The confirmation lost its message when "b" was typed, while the current password still shows
    // one and is the first field, so the focus has to land there.
    EXPECT_EQ(sheet.focusWidget(), inputOf(sheet, "editPassword_currentPasswordTextField"));
    EXPECT_EQ(sheet.focusedField(), Field::currentPassword);
}

TEST(AccountSheets, TheSaveButtonSpinsWhileUpdatingAndStaysEnabled) {
    EditNameModel model;
    EditNameComponent sheet;
    sheet.setProps(model.props());
    // The cast is unchecked and relies on this name belonging to a StyledButton. The pointer is
    // also used after the second setProps(), so the component has to keep the same button when its
    // props change.
    auto* save = static_cast<StyledButton*>(buttonOf(sheet, "editName_buttonForSaveChanges"));
    EXPECT_FALSE(save->showsIndicator());
    model.loading = true;
    sheet.setProps(model.props());
    EXPECT_TRUE(save->showsIndicator());
    EXPECT_TRUE(save->isEnabled());
    // Nothing was typed, so this click sends the stored name "Ann".
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(model.calls, Calls{"updateName=Ann"}) << "a press while updating still asks; the middleware sends nothing";
}

}  // namespace
}  // namespace tessaloom
