#include "Platform/Widgets/QtFileDialogs.h"

#include <QFileDialog>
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
    if (panel.chooseDirectories) {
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
