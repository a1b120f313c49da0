// The open panel that takes a file or a folder: Qt's own dialog switches to taking a folder while one
// is the current item and back to files (with their filter) otherwise, so either can be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "Platform/Widgets/QtFileDialogs.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

namespace fs = std::filesystem;

// Opens the panel and, once it shows, makes `pick` the current item and confirms it as a user would.
std::vector<fs::path> openPicking(const platform::FileDialogs::OpenPanel& panel, const fs::path& pick,
                                  QFileDialog::FileMode* modeSeen) {
    QTimer::singleShot(0, [pick, modeSeen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QString chosen = QString::fromStdString(pick.string());
        emit dialog->currentChanged(chosen);
        *modeSeen = dialog->fileMode();
        dialog->selectFile(chosen);
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    });
    platform::QtFileDialogs dialogs;
    return dialogs.runOpenPanel(panel, nullptr);
}

TEST(OpenPanelChoice, AFileOrAFolderCanBeOpened) {
    testsupport::TemporaryDirectory root;
    const fs::path media = root.path() / "talk.mp4";
    std::ofstream(media) << "media";
    const fs::path folder = root.path() / "takes";
    fs::create_directories(folder);

    platform::FileDialogs::OpenPanel panel;
    panel.directory = root.path();
    panel.allowedExtensions = {"mp4", "mov"};
    panel.chooseFiles = true;
    panel.chooseDirectories = true;

    const struct {
        fs::path pick;
        QFileDialog::FileMode mode;
    } rows[] = {{folder, QFileDialog::Directory}, {media, QFileDialog::ExistingFile}, {folder, QFileDialog::Directory}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pick.filename().string());
        QFileDialog::FileMode seen = QFileDialog::AnyFile;
        const auto chosen = openPicking(panel, row.pick, &seen);
        EXPECT_EQ(seen, row.mode);
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(fs::weakly_canonical(chosen.front()), fs::weakly_canonical(row.pick));
    }
}

}  // namespace
