#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform {

// The open and save panels. Features ask through this interface so their tests can answer
// without a modal dialog.
class FileDialogs {
public:
    struct OpenPanel {
        std::string title;
        std::filesystem::path directory;
        // File name extensions without the dot ("mp4", "srt"); empty allows every file.
        std::vector<std::string> allowedExtensions;
        // Files, folders, or both (then either may be picked; the extensions filter the files).
        bool chooseFiles = true;
        bool chooseDirectories = false;
        bool allowsMultipleSelection = false;
    };

    struct SavePanel {
        std::string title;
        std::filesystem::path directory;
        std::string suggestedName;
        std::vector<std::string> allowedExtensions;
    };

    virtual ~FileDialogs() = default;

    // The chosen files or folders; empty when the user cancels.
    virtual std::vector<std::filesystem::path> runOpenPanel(const OpenPanel& panel, QWidget* parent) = 0;
    // The chosen destination; nothing when the user cancels. The dialog has asked before replacing
    // an existing file.
    virtual std::optional<std::filesystem::path> runSavePanel(const SavePanel& panel, QWidget* parent) = 0;

    // A name filter for QFileDialog ("Files (*.mp4 *.mov)"); empty for every file.
    static std::string nameFilter(const std::vector<std::string>& extensions);
};

}  // namespace platform
