#pragma once

#include <memory>

#include "Modules/Captions/Middlewares/SaveDialog.h"
#include "Platform/Widgets/FileDialogs.h"

namespace tessaloom {

// The export's save dialog: the platform's file dialog, attached to the window the user works in.
class QtSaveDialog final : public SaveDialog {
public:
    explicit QtSaveDialog(std::shared_ptr<platform::FileDialogs> dialogs);

    std::optional<std::filesystem::path> choose(const Request& request) override;

private:
    std::shared_ptr<platform::FileDialogs> dialogs_;
};

}  // namespace tessaloom
