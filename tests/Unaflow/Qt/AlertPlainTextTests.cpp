/*
 * Shows messages containing HTML in the two kinds of alert, one bound to an optional text and one
 * bound to an alert status, and checks that both treat them as plain text. The boxes are compared
 * on the string they hold and on the text format of the labels inside them, because a label left
 * to detect the format itself would render such a message.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Unaflow/Qt/AlertPresenter.h"
#include "Unaflow/Qt/QtMainExecutor.h"
#include "Unaflow/alerts/AlertBuilder.h"

namespace {

// Messages from the backend or a file that look like markup: every label of the box shows them as
// typed, none renders bold, pictures or links.
TEST(AlertPlainTextTest, MessagesThatLookLikeMarkupShowAsTyped) {
    const std::vector<std::string> messages{
        "<b>Transcription failed</b>",
        "<img src=\"https://example.com/x.png\"> see <a href=\"https://example.com\">here</a>",
        "<h1>big</h1>\n<script>x</script> &amp; done",
    };
    auto main = unaflow::QtMainExecutor::create();
    QWidget window;
    window.resize(480, 320);
    window.show();
    for (const auto& message : messages) {
        SCOPED_TRACE(message);
        // The bindings read and write these locals by reference. They are declared before the
        // alerts that use them and so are destroyed after them.
        std::optional<std::string> shown = message;
        unaflow::Binding<std::optional<std::string>> text([&] { return shown; },
                                                          [&](const std::optional<std::string>& value) { shown = value; });
        auto textAlert = unaflow::errorAlert(&window, text, "<i>Error</i>", "Close");
        auto status = unaflow::AlertBuilder::AlertStatus::error(message);
        unaflow::Binding<unaflow::AlertBuilder::AlertStatus> bound([&] { return status; },
                                                                  [&](const auto& value) { status = value; });
        unaflow::AlertPresenter presenter(&window, bound, main);
        // Both boxes are open at the same time here, and neither needs a turn of the event loop to
        // appear.
        for (QMessageBox* box : {textAlert->messageBox(), presenter.messageBox()}) {
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->informativeText().toStdString(), message);
            const auto labels = box->findChildren<QLabel*>();
            int withText = 0;
            for (const QLabel* label : labels) {
                // Labels without text show nothing that could be rendered. The count kept below
                // makes sure the loop did not pass by skipping everything.
                if (label->text().isEmpty()) continue;
                ++withText;
                // Plain text has no links to open, whatever the label's link setting.
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
            }
            EXPECT_EQ(withText, 2) << "the title and the message";
        }
        // One picture is enough, and later messages would overwrite the same file.
        if (message == messages.front()) {
            EXPECT_TRUE(presenter.messageBox()->grab().save(QStringLiteral(TESSALOOM_BINARY_DIR "/alert-markup-as-typed.png")));
        }
    }
}

}  // namespace
