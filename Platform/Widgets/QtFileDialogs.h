/*
 * Declares the Qt version of the panel interface, so callers can work with FileDialogs and tests
 * can substitute another.
 */
#pragma once

#include "Platform/Widgets/FileDialogs.h"

namespace platform {

// QFileDialog, modal.
class QtFileDialogs final : public FileDialogs {
public:
    std::vector<std::filesystem::path> runOpenPanel(const OpenPanel& panel, QWidget* parent) override;
    std::optional<std::filesystem::path> runSavePanel(const SavePanel& panel, QWidget* parent) override;
};

}  // namespace platform
