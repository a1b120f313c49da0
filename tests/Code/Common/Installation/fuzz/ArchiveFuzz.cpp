// Archive bytes from the fuzzer go through the extractor with small limits. Whatever the bytes, the
// extractor either unpacks inside its destination or refuses; a file appearing beside the
// destination, a link anywhere, or a refused run that leaves its destination behind is a finding.
#include "Code/Common/Installation/SafeZipExtractor.h"

#include "UnaflowCore/errors/LocalizedError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One folder for the whole process, removed when the process ends.
class WorkFolder {
public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "tessaloom-archive-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& workFolder() {
    static const WorkFolder folder;
    return folder.path();
}

std::size_t entriesBeside(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = workFolder();
    const fs::path archive = folder / "input.zip";
    const fs::path destination = folder / "out";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    bool refused = false;
    try {
        tessaloom::SafeZipExtractor(tessaloom::InstallationLimits{1 << 20, 64}).extract(archive, destination);
    } catch (const unaflow::LocalizedError&) {
        refused = true;
    }
    if (refused && fs::exists(fs::symlink_status(destination))) std::abort();
    if (entriesBeside(folder) != (refused ? 1u : 2u)) std::abort();
    if (!refused) {
        for (const auto& entry : fs::recursive_directory_iterator(destination)) {
            if (entry.is_symlink()) std::abort();
        }
    }
    fs::remove_all(destination);
    fs::remove(archive);
    return 0;
}
