#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// Builds zip archives in memory, so the archives the test backend serves are made from readable
// fixture descriptions instead of committed binaries. Entries are stored unless deflated. It can
// also write the entries a safe extractor must refuse (".." components, absolute names, symlinks,
// duplicate names, set-id or world-writable modes, and sizes that lie about the content).
class ZipFixture {
public:
    struct Entry {
        enum class Kind { file, directory, symlink };

        Entry(std::string name, std::string content = {}, Kind kind = Kind::file)
            : name(std::move(name)), content(std::move(content)), kind(kind) {}

        std::string name;
        std::string content;  // file bytes, or the link target of a symlink
        Kind kind = Kind::file;
        bool deflated = false;
        // The full Unix mode (type and permissions) to record instead of the kind's usual one.
        std::optional<std::uint32_t> mode;
        // The uncompressed size both headers claim instead of the true one (the checksum stays true).
        std::optional<std::uint32_t> declaredSize;
    };

    void add(Entry entry) { entries_.push_back(std::move(entry)); }

    // Reads a description: an array of {"name": N, "text": T} files, {"name": N, "directory": true}
    // folders and {"name": N, "symlink": TARGET} links; any of them may add "deflated": true and
    // "mode": M. Throws std::invalid_argument on anything else.
    static ZipFixture fromDescription(const nlohmann::json& description);

    std::string bytes() const;

private:
    std::vector<Entry> entries_;
};

}  // namespace testsupport
