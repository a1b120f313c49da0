#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include "Platform/Widgets/QtFileDialogs.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

// Plays the user at the save panel: types `name` into its name field and presses Save; answers a
// replace question with `replaceAnswer`.
std::optional<fs::path> saveTyping(const fs::path& folder, const QString& name, const QString& replaceAnswer = {}) {
    bool typed = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->defaultButton(), box->escapeButton()) << "Return must not replace";
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == replaceAnswer) button->click();
            }
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        if (typed) {
            dialog->reject();  // the panel stayed open after the answer: give up
            return;
        }
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        typed = true;
        // What pressing Save does (the dialog's accept() is protected; it is a slot). Queued, as a
        // click would arrive: a replace question opened from inside this timer's own call would
        // never see the timer again, since Qt does not fire a timer inside its own handler.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    user.start(10);
    platform::FileDialogs::SavePanel panel{"Save Captions", folder, "subtitles.srt", {"srt"}};
    return platform::QtFileDialogs().runSavePanel(panel, nullptr);
}

TEST(QtFileDialogsTest, TheSavePanelAnswersTheTypedNameInItsFolder) {
    const testsupport::TemporaryDirectory folder;
    struct Case {
        QString typed;
        std::string saved;
    };
    const std::vector<Case> cases{
        {QStringLiteral("a\"b.srt"), "a\"b.srt"},
        {QStringLiteral("take \"one\""), "take \"one\".srt"},
        {QStringLiteral("\"quoted.srt\""), "\"quoted.srt\""},  // it has a suffix, `srt"`
        {QStringLiteral("plain"), "plain.srt"},
        {QStringLiteral("it's.srt"), "it's.srt"},
        {QStringLiteral("café ü.srt"), "café ü.srt"},
        {QString(300, QLatin1Char('n')), std::string(300, 'n') + ".srt"},  // the export then says it is too long
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        const auto chosen = saveTyping(folder.path(), c.typed);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(*chosen, folder.path() / c.saved);
    }
}

TEST(QtFileDialogsTest, ReplacingAFileIsAskedWithKeepingAsTheDefault) {
    const testsupport::TemporaryDirectory folder;
    std::ofstream(folder.path() / "a\"b.srt") << "older";
    EXPECT_FALSE(saveTyping(folder.path(), QStringLiteral("a\"b.srt"), QStringLiteral("Cancel")).has_value());
    const auto chosen = saveTyping(folder.path(), QStringLiteral("a\"b.srt"), QStringLiteral("Replace"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, folder.path() / "a\"b.srt");
}

}  // namespace
