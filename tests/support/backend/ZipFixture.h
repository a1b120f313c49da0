#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// Builds small zip archives in memory (entries stored, not compressed), so the archives the test
// backend serves are made from readable fixture descriptions instead of committed binaries. It can
// also write the entries a safe extractor must refuse (".." components, absolute names, symlinks).
class ZipFixture {
public:
    struct Entry {
        enum class Kind { file, directory, symlink };
        std::string name;
        std::string content;  // file bytes, or the link target of a symlink
        Kind kind = Kind::file;
    };

    void add(Entry entry) { entries_.push_back(std::move(entry)); }

    // Reads a description: an array of {"name": N, "text": T} files, {"name": N, "directory": true}
    // folders and {"name": N, "symlink": TARGET} links. Throws std::invalid_argument on anything else.
    static ZipFixture fromDescription(const nlohmann::json& description);

    std::string bytes() const;

private:
    std::vector<Entry> entries_;
};

}  // namespace testsupport
