#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaloom {

// Asks the user where to save an exported file. Widget-free so the export can be tested without a
// window; the application installs the live dialog at start-up.
class SaveDialog {
public:
    struct Request {
        std::string title;
        std::string proposedName;
        // Extensions without the dot ("srt"); empty allows every file.
        std::vector<std::string> extensions;
        friend bool operator==(const Request&, const Request&) = default;
    };

    virtual ~SaveDialog() = default;

    // Runs on the main thread. The chosen place, or nothing when the user cancels; the dialog has
    // already asked before replacing an existing file there.
    virtual std::optional<std::filesystem::path> choose(const Request& request) = 0;

    // The dialog the application installed; until then one that cancels every request, saying so on
    // the console, so nothing is written where nobody chose.
    static std::shared_ptr<SaveDialog> installed();
    static void install(std::shared_ptr<SaveDialog> dialog);
};

}  // namespace tessaloom
