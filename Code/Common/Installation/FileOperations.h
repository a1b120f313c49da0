#pragma once

#include <filesystem>
#include <system_error>

namespace tessaloom::detail {

// The file-system calls that place, roll back and clean up installed items, behind one seam: tests
// make a move or a removal fail through it (CI runs as root, so file permissions cannot), or act
// between a check and a move. Every call reports through its result and never throws.
class FileOperations {
public:
    virtual ~FileOperations() = default;

    // Renames `from` into the open folder `folder` under the name `to.filename()`, without ever
    // replacing: EEXIST when that name is taken, EXDEV across file systems. `to` is the path the
    // folder had when it was checked and opened; only its last component is used, so a folder
    // swapped for a link since then never redirects the move.
    virtual std::error_code renameNoReplace(const std::filesystem::path& from, int folder,
                                            const std::filesystem::path& to);
    // Copies a file or a folder tree into the open folder `folder` under `to.filename()`, which must
    // not exist (EEXIST otherwise); links inside a tree are copied as links, never followed, and
    // every folder of the copy is written through its own descriptor.
    virtual std::error_code copyNoReplace(const std::filesystem::path& from, int folder,
                                          const std::filesystem::path& to);
    // Removes a file, a link (never its target) or a folder tree; a missing path is no error.
    virtual std::error_code removeAll(const std::filesystem::path& path);
    // Creates one folder without its parents; an existing entry is no error (callers check its kind).
    virtual std::error_code createDirectory(const std::filesystem::path& path);

    // The operations in use: the real ones unless a test replaced them.
    static FileOperations& current();
    // Replaces the operations for the whole process until called again; nullptr restores the real ones.
    static void setForTesting(FileOperations* operations);
};

}  // namespace tessaloom::detail
