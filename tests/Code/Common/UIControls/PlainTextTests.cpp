#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocument>

#include "Code/Common/UI/AuthTextField.h"
#include "Code/Common/UI/PlainText.h"

namespace tessaloom {
namespace {

// Names, descriptions and messages from the backend, a file or the user, some of which look like
// markup: each shows exactly as typed, in a tool tip and in a field's labels.
const QString hostileTexts[] = {
    QStringLiteral("<b>Bold</b> name"),
    QStringLiteral("<img src=\"https://example.com/x.png\"> picture"),
    QStringLiteral("<a href=\"https://example.com\">link</a>"),
    QStringLiteral("a < b && c > d"),
    QStringLiteral("Tom's \"quoted\"  two  spaces"),
    QStringLiteral("plain name"),
};

TEST(PlainTextTest, AToolTipShowsTheTextAsTyped) {
    for (const QString& text : hostileTexts) {
        SCOPED_TRACE(text.toStdString());
        const QString tip = plainToolTip(text);
        if (!Qt::mightBeRichText(text)) EXPECT_EQ(tip, text) << "text that looks like no markup is left alone";
        // What the tool tip's label shows: markup read as markup, anything else as it stands.
        QTextDocument shown;
        if (Qt::mightBeRichText(tip)) shown.setHtml(tip);
        else shown.setPlainText(tip);
        EXPECT_EQ(shown.toPlainText(), text);
    }
}

TEST(PlainTextTest, AFieldsTitleAndErrorShowAsTyped) {
    for (const QString& text : hostileTexts) {
        SCOPED_TRACE(text.toStdString());
        AuthTextField::Props props;
        props.title = text.toStdString();
        props.error = text.toStdString();
        AuthTextField field(props);
        for (const char* part : {"authTextFieldTitle", "authTextFieldTip"}) {
            const auto* label = field.findChild<QLabel*>(QString::fromLatin1(part));
            ASSERT_NE(label, nullptr) << part;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << part;
            EXPECT_EQ(label->text(), text) << part;
        }
    }
}

}  // namespace
}  // namespace tessaloom
