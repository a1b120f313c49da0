#pragma once

#include <vector>

#include "Platform/Widgets/FileDialogs.h"

namespace platform {

// For tests: answers with the prepared results and records the panels it was asked to show.
class ScriptedFileDialogs final : public FileDialogs {
public:
    std::vector<std::filesystem::path> runOpenPanel(const OpenPanel& panel, QWidget*) override {
        openPanels.push_back(panel);
        return openResult;
    }
    std::optional<std::filesystem::path> runSavePanel(const SavePanel& panel, QWidget*) override {
        savePanels.push_back(panel);
        return saveResult;
    }

    std::vector<std::filesystem::path> openResult;
    std::optional<std::filesystem::path> saveResult;
    std::vector<OpenPanel> openPanels;
    std::vector<SavePanel> savePanels;
};

}  // namespace platform
