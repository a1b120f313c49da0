/*
 * Checks a titled input field with optional masking and an error tip, and a read-only view that
 * turns web addresses into links. Text passes through a binding: keystrokes write it, and a value
 * changed elsewhere reaches the input when new props are set. The bound value counts its writes,
 * so a test can tell typing from a refresh. The border answers new props at once, while the text's
 * focus colour follows one event-loop turn later.
 */
#include <gtest/gtest.h>

#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "Code/Common/UI/AuthTextField.h"
#include "Code/Common/UI/KitColor.h"
#include "Code/Common/UI/TextView.h"

namespace tessaloom {
namespace {

// A bound value that counts its writes.
struct Value {
    std::string text;
    int writes = 0;
    // The lambdas capture this, so the value must stay in place while a field uses the binding.
    // Every call of the setter counts, even one that stores the same text.
    unaflow::Binding<std::string> binding() {
        return unaflow::Binding<std::string>([this] { return text; }, [this](const std::string& v) {
            text = v;
            ++writes;
        });
    }
};

// The props carry a binding and not a copy of the text, so props built again after a change to
// value.text deliver the new text.
AuthTextField::Props props(Value& value, std::optional<TextContentType> type = std::nullopt) {
    AuthTextField::Props props;
    props.title = "Password";
    props.text = value.binding();
    props.placeholder = "Your password";
    props.contentType = type;
    return props;
}

TEST(AuthTextFieldTest, TypingWritesTheBindingAndNewPropsDoNotEchoBack) {
    Value value;
    AuthTextField field(props(value));
    auto* input = field.findChild<QLineEdit*>("authTextFieldInput");
    ASSERT_NE(input, nullptr);
    QTest::keyClicks(input, "abc");
    EXPECT_EQ(value.text, "abc");
    // keyClicks sends one key at a time, so the writes are "a", "ab" and "abc".
    EXPECT_EQ(value.writes, 3);

    // Changed directly, past the setter, so the count stays at 3. If setting the input's text were
    // taken for typing, setProps() would raise it to 4.
    value.text = "from the store";
    field.setProps(props(value));
    EXPECT_EQ(input->text(), QStringLiteral("from the store"));
    EXPECT_EQ(value.writes, 3) << "refreshing from the binding writes nothing back";
}

TEST(AuthTextFieldTest, TheEyeTogglesMaskingAndKeepsTheText) {
    Value value{"secret"};
    AuthTextField field(props(value, TextContentType::password));
    auto* input = field.findChild<QLineEdit*>("authTextFieldInput");
    auto* eye = field.findChild<QAbstractButton*>("authTextFieldEye");
    ASSERT_TRUE(input && eye);
    EXPECT_EQ(input->echoMode(), QLineEdit::Password);
    // The field is never laid out on screen, so the eye gets its size here for the click at its
    // centre to land on it.
    eye->resize(eye->sizeHint());
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(input->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(input->text(), QStringLiteral("secret"));
    QTest::mouseClick(eye, Qt::LeftButton);
    EXPECT_EQ(input->echoMode(), QLineEdit::Password);
    EXPECT_EQ(input->text(), QStringLiteral("secret"));
    EXPECT_TRUE(field.isTextHidden());
}

TEST(AuthTextFieldTest, LayoutFollowsTheContentTypeAndTheEyeSetting) {
    Value value{"x"};
    AuthTextField plain(props(value, TextContentType::newPassword));
    EXPECT_EQ(plain.findChild<QLineEdit*>("authTextFieldInput")->echoMode(), QLineEdit::Normal);
    // isHidden() reports an explicit hide, so it works though the field is never shown;
    // isVisible() would be false for the eye in either case.
    EXPECT_TRUE(plain.findChild<QAbstractButton*>("authTextFieldEye")->isHidden());

    auto hidden = props(value, TextContentType::password);
    // Hiding the eye must not lift the masking: the two settings are independent.
    hidden.eyeButtonHidden = true;
    AuthTextField masked(hidden);
    EXPECT_EQ(masked.findChild<QLineEdit*>("authTextFieldInput")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(masked.findChild<QAbstractButton*>("authTextFieldEye")->isHidden()) << "no way to reveal the text";
}

TEST(AuthTextFieldTest, ErrorAndFocusColourTheBorderAndTheTextFollowsFocusOneTurnLate) {
    Value value;
    auto p = props(value);
    AuthTextField field(p);
    EXPECT_EQ(field.borderColor(), qColor("grey20"));
    EXPECT_TRUE(field.findChild<QLabel*>("authTextFieldTip")->isHidden());

    p.isFocused = true;
    field.setProps(p);
    EXPECT_EQ(field.borderColor(), qColor("tetriary"));
    EXPECT_FALSE(field.animatedFocus()) << "the text colour changes on the next turn";
    QApplication::processEvents();
    EXPECT_TRUE(field.animatedFocus());

    // An engaged optional with an empty string: its presence makes the error, not its text. The
    // props still say focused, so this also shows that the error colour wins over the focus
    // colour.
    p.error = std::string();
    field.setProps(p);
    EXPECT_EQ(field.borderColor(), qColor("warning")) << "an empty error is still an error";
    EXPECT_FALSE(field.findChild<QLabel*>("authTextFieldTip")->isHidden());
}

TEST(TextViewTest, ShowsTheTextOnceWithItsAddressesAsLinks) {
    Value value{"See https://example.com/a?b=1. Or www.example.org, <b>not bold</b>"};
    TextView view(value.binding());
    const QString html = TextView::linkified(QString::fromStdString(value.text));
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"https://example.com/a?b=1\">"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"https://www.example.org\">www.example.org</a>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;"))) << "text is never read as markup";
    EXPECT_TRUE(view.isReadOnly());
    value.text = "changed";
    EXPECT_TRUE(view.toPlainText().startsWith(QStringLiteral("See https://example.com"))) << "a later change is not shown";
}

}  // namespace
}  // namespace tessaloom
