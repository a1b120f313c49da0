#include "Modules/Captions/Middlewares/UI/QtSaveDialog.h"

#include <QApplication>
#include <QWidget>
#include <utility>

namespace tessaloom {

QtSaveDialog::QtSaveDialog(std::shared_ptr<platform::FileDialogs> dialogs) : dialogs_(std::move(dialogs)) {}

std::optional<std::filesystem::path> QtSaveDialog::choose(const Request& request) {
    platform::FileDialogs::SavePanel panel;
    panel.title = request.title;
    panel.suggestedName = request.proposedName;
    panel.allowedExtensions = request.extensions;
    // The active window, else the first visible one, so the dialog belongs to the window the export
    // came from instead of floating on its own.
    QWidget* host = QApplication::activeWindow();
    if (!host) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !window->isMinimized()) {
                host = window;
                break;
            }
        }
    }
    return dialogs_->runSavePanel(panel, host);
}

}  // namespace tessaloom
