#include "Platform/Widgets/QtFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }
QString qt(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

std::filesystem::path path(const QString& text) { return std::filesystem::path(text.toStdString()); }

}  // namespace

std::vector<std::filesystem::path> QtFileDialogs::runOpenPanel(const OpenPanel& panel, QWidget* parent) {
    QFileDialog dialog(parent, qt(panel.title), qt(panel.directory));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (panel.chooseDirectories && panel.chooseFiles) {
        // Qt has no mode for "a file or a folder": its own dialog takes a folder while one is the
        // current item and files otherwise, keeping the files' filter.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        const QFileDialog::FileMode files = panel.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile;
        const QString filter = qt(nameFilter(panel.allowedExtensions));
        dialog.setFileMode(files);
        if (!filter.isEmpty()) dialog.setNameFilter(filter);
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&dialog, files, filter](const QString& current) {
            const bool folder = !current.isEmpty() && QFileInfo(current).isDir();
            const QFileDialog::FileMode wanted = folder ? QFileDialog::Directory : files;
            if (dialog.fileMode() == wanted) return;
            dialog.setFileMode(wanted);
            if (!folder && !filter.isEmpty()) dialog.setNameFilter(filter);
        });
    } else if (panel.chooseDirectories) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    } else {
        dialog.setFileMode(panel.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (const auto filter = nameFilter(panel.allowedExtensions); !filter.empty()) dialog.setNameFilter(qt(filter));
    }
    std::vector<std::filesystem::path> chosen;
    if (dialog.exec() != QDialog::Accepted) return chosen;
    for (const auto& file : dialog.selectedFiles()) chosen.push_back(path(file));
    return chosen;
}

std::optional<std::filesystem::path> QtFileDialogs::runSavePanel(const SavePanel& panel, QWidget* parent) {
    QFileDialog dialog(parent, qt(panel.title), qt(panel.directory / panel.suggestedName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (const auto filter = nameFilter(panel.allowedExtensions); !filter.empty()) dialog.setNameFilter(qt(filter));
    if (!panel.allowedExtensions.empty()) dialog.setDefaultSuffix(qt(panel.allowedExtensions.front()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return path(dialog.selectedFiles().front());
}

}  // namespace platform
