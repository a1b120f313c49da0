/*
 * Empties the support folder entry by entry, then restores what plugin removal needs from it. The
 * folder is listed completely before the first removal, and the first file system error ends the
 * loop with a printed message. The manifest and agent step follows in both cases, so a
 * half-cleared folder gets them back too.
 */
#include "Modules/Captions/SupportFolderCleaner.h"

#include <algorithm>

#include "Code/Common/Installation/LaunchAgentService.h"

namespace tessaloom {

namespace fs = std::filesystem;

SupportFolderCleaner::FileOperations SupportFolderCleaner::FileOperations::system() {
    FileOperations operations;
    operations.list = [](const fs::path& folder) {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
        // Directory iteration has no defined order; sorting makes it predictable which entries
        // remain after a failure.
        std::sort(entries.begin(), entries.end(),
                  [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });
        return entries;
    };
    // remove_all never follows a link: the link itself is what goes.
    operations.remove = [](const fs::path& entry) { fs::remove_all(entry); };
    return operations;
}

SupportFolderCleaner::SupportFolderCleaner(std::shared_ptr<LaunchAgentService> launchAgent, FileOperations operations)
    : launchAgent_(std::move(launchAgent)), operations_(std::move(operations)) {}

bool SupportFolderCleaner::clear(const fs::path& folder, const std::unordered_map<Plugin::Id, Plugin>& plugins,
                                 std::ostream& out) const {
    // An empty path also skips the manifest and agent step.
    if (folder.empty()) return false;
    bool cleared = false;
    try {
        const std::vector<fs::path> entries = operations_.list(folder);
        for (const auto& entry : entries) operations_.remove(entry);
        cleared = true;
    } catch (const fs::filesystem_error& error) {
        out << error.what() << std::endl;
    }
    keepPluginCleanUp(plugins);
    return cleared;
}

void SupportFolderCleaner::keepPluginCleanUp(const std::unordered_map<Plugin::Id, Plugin>& plugins) const {
    if (!launchAgent_) return;
    // A plugin counts as installed when it has at least one file URL; an empty map therefore
    // writes nothing.
    const bool anyInstalled =
        std::any_of(plugins.begin(), plugins.end(), [](const auto& entry) { return !entry.second.fileURLs.empty(); });
    if (!anyInstalled) return;
    launchAgent_->writeManifest(plugins);
    launchAgent_->installAgentIfNeeded();
}

}  // namespace tessaloom
