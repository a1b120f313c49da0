/*
 * Keeps one save dialog for the whole process behind a mutex, starting with a stand-by that
 * declines each request. The lock covers reading and replacing the pointer, not the time a dialog
 * is open.
 */
#include "Modules/Captions/Middlewares/SaveDialog.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace tessaloom {

namespace {

class NoSaveDialog final : public SaveDialog {
public:
    std::optional<std::filesystem::path> choose(const Request& request) override {
        std::cout << "No save dialog is available for \"" << request.title << "\"; nothing was saved." << std::endl;
        return std::nullopt;
    }
};

std::mutex& dialogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SaveDialog>& installedDialog() {
    static std::shared_ptr<SaveDialog> dialog = std::make_shared<NoSaveDialog>();
    return dialog;
}

}  // namespace

std::shared_ptr<SaveDialog> SaveDialog::installed() {
    const std::lock_guard lock(dialogMutex());
    return installedDialog();
}

void SaveDialog::install(std::shared_ptr<SaveDialog> dialog) {
    const std::lock_guard lock(dialogMutex());
    // A null dialog is ignored and the previous one stays, so callers of installed() can use the
    // result without a check.
    if (dialog) installedDialog() = std::move(dialog);
}

}  // namespace tessaloom
