#include "Platform/Widgets/QtFileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace platform {

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }
QString qt(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.native())); }

std::filesystem::path path(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

// The save panel, taking the name the user typed as it stands. QFileDialog reads a name holding a
// double quote as a list of quoted names and saves under a piece of it, resolved against the
// program's working folder: `a"b.srt` became `b.srt` somewhere else. A plain name (no folder in it,
// not an existing folder) is therefore taken here, in the folder the dialog shows; anything else (a
// path, a folder to open) goes on to the dialog's own handling.
class LiteralSaveDialog final : public QFileDialog {
public:
    LiteralSaveDialog(QWidget* parent, const QString& caption, const QString& start) : QFileDialog(parent, caption, start) {}

    const std::optional<std::filesystem::path>& chosen() const { return chosen_; }

    void accept() override {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QString name = edit != nullptr ? edit->text() : QString();
        const QDir folder = directory();
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QStringLiteral(".") || name == QStringLiteral("..") ||
            QFileInfo(folder.filePath(name)).isDir()) {
            QFileDialog::accept();
            return;
        }
        if (!defaultSuffix().isEmpty() && QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + defaultSuffix();
        const QString target = folder.absolutePath() + QLatin1Char('/') + name;
        if (QFileInfo::exists(target) && !confirmReplacing(name)) return;
        chosen_ = path(target);
        QDialog::accept();
    }

private:
    bool confirmReplacing(const QString& name) {
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        QStringLiteral("“%1” already exists.\nDo you want to replace it?").arg(name), QMessageBox::NoButton, this);
        box.setTextFormat(Qt::PlainText);
        QPushButton* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::DestructiveRole);
        QPushButton* keep = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        box.setDefaultButton(keep);
        box.setEscapeButton(keep);
        box.exec();
        return box.clickedButton() == replace;
    }

    std::optional<std::filesystem::path> chosen_;
};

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
    LiteralSaveDialog dialog(parent, qt(panel.title), qt(panel.directory / panel.suggestedName));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (const auto filter = nameFilter(panel.allowedExtensions); !filter.empty()) dialog.setNameFilter(qt(filter));
    if (!panel.allowedExtensions.empty()) dialog.setDefaultSuffix(qt(panel.allowedExtensions.front()));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    if (dialog.chosen()) return dialog.chosen();
    if (dialog.selectedFiles().isEmpty()) return std::nullopt;
    return path(dialog.selectedFiles().front());
}

}  // namespace platform
