#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <vector>

#include "Code/Common/Models/Plugin.h"

namespace tessaloom {

class LaunchAgentService;

// The captions tool's "clear cache": every direct entry of the application's support folder goes
// (the speech models, the result files, the cached media, the exported documents and the plugin
// installer's own files), in listing order. A link goes as a link; what it points to stays.
//
// A failed listing or removal prints the failure's text, one line on `out`, and stops: the entries
// not reached stay. Since the installer's manifest and agent copy live in that folder, the clearing
// ends, whatever happened, by writing the manifest again and bringing the agent's registration up to
// date when any plugin is installed, so that removing the application still removes its plugins.
class SupportFolderCleaner {
public:
    // The file system, replaceable so that tests can make one step fail.
    struct FileOperations {
        // The folder's direct entries; throws std::filesystem::filesystem_error.
        std::function<std::vector<std::filesystem::path>(const std::filesystem::path&)> list;
        // Removes one entry (a folder with everything in it, a link as a link); throws
        // std::filesystem::filesystem_error.
        std::function<void(const std::filesystem::path&)> remove;

        // The real file system; entries listed in byte order of their names.
        static FileOperations system();
    };

    SupportFolderCleaner(std::shared_ptr<LaunchAgentService> launchAgent, FileOperations operations = FileOperations::system());

    // Clears `folder` (nothing happens for an empty path: the platform has no support folder). True
    // when every entry was removed, which closes the confirmation; false after a failure.
    bool clear(const std::filesystem::path& folder, const std::unordered_map<Plugin::Id, Plugin>& plugins,
               std::ostream& out) const;

private:
    void keepPluginCleanUp(const std::unordered_map<Plugin::Id, Plugin>& plugins) const;

    std::shared_ptr<LaunchAgentService> launchAgent_;
    FileOperations operations_;
};

}  // namespace tessaloom
