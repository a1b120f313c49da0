#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace tessaloom {

// Turns a downloaded plugin archive into installed templates under
// <Movies>/Motion Templates.localized/<category>.localized/, answers whether installed items still
// exist and removes them. Static operations only, no stored state; every operation is synchronous.
//
// Folder names are byte-ordered wherever "the first entry" is meant, so an archive installs the same
// way on every file system. ".DS_Store" and "__MACOSX" are skipped at every level. The Motion
// Templates folder and its category folders are created when missing (no program on Linux creates
// them), and each must be a real folder, never a link; so must an item, or a regular file.
//
// Placement never replaces anything: a taken name moves on to "TL <name>", then "TL <name> - <n>",
// and the move itself refuses an existing target. The category folder is checked, then held open
// and moved into through its descriptor, so swapping it for a link meanwhile redirects nothing; the
// path returned for a placed item is the real one, read back through that descriptor, so its
// removal finds it wherever the folder's path leads by then. What installPlugin placed before a failure or a
// cancel is removed again, and the temporary archive and folder are always removed; a clean-up
// failure after a successful placement is logged, not reported as a failed install.
//
// Removal deletes only inside the Motion Templates folder: a path holding a control character (NUL
// included) is refused, the path is canonicalised (its last component excepted, so a link is
// removed as a link and never followed), and a missing item counts as removed.
class FilesManager {
public:
    // One item that removeItems could not remove, and why.
    struct RemovalFailure {
        std::filesystem::path path;
        std::string reason;
    };

    // <support>/<U>.zip for a new upper-case UUID U, the support folder created when missing; the
    // download streams the archive there. Throws ApplicationSupportError "There isn't access to
    // Application Support Directory" without a support folder or bundle identifier.
    static std::filesystem::path newArchivePath();

    // Unpacks `archive` (normally from newArchivePath()) into the folder of the same name without
    // ".zip", places the first item of each category and returns where each went, in category
    // order. Throws InstallationError, unaflow::CancellationError when `stop` is requested.
    static std::vector<std::filesystem::path> installPlugin(const std::filesystem::path& archive,
                                                            std::stop_token stop = {});

    // False for an empty list; otherwise whether something exists at every path (a link counts).
    static bool filesExist(const std::vector<std::filesystem::path>& paths);

    // Removes one installed item; throws InstallationError when it is outside the Motion Templates
    // folder or cannot be removed.
    static void removeItem(const std::filesystem::path& path);

    // Removes each item, going on after a failure; returns the items that could not be removed.
    static std::vector<RemovalFailure> removeItems(const std::vector<std::filesystem::path>& paths);

    // Whether a new item at `path` would clash: an entry of its folder has the same name, or
    // anything exists at the path. Never throws.
    static bool itemExists(const std::filesystem::path& path);

    // <Movies>/Motion Templates.localized/<name>.localized (".localized" appended even to a name
    // that already ends in it).
    static std::filesystem::path templatesFolderURL(const std::string& name);

    // Places the first item of an unpacked category folder into that category's templates folder;
    // nothing when the folder holds no item.
    static std::optional<std::filesystem::path> moveFirstItem(const std::filesystem::path& category);

    // Moves `item` into the templates folder of `categoryName` under the first free name and returns
    // where it went.
    static std::filesystem::path moveItem(const std::filesystem::path& item, const std::string& categoryName);

    // <Movies>/Motion Templates.localized.
    static std::filesystem::path templatesRoot();
};

}  // namespace tessaloom
