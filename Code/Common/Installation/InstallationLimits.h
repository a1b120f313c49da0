#pragma once

#include <cstdint>

namespace tessaloom {

// How much one archive may unpack to. Real plugins are a few hundred megabytes at most; the caps
// only stop an archive that would fill the disk or the inode table (a zip bomb). The extractor
// counts the bytes it writes, never the sizes an archive declares.
struct InstallationLimits {
    static constexpr std::uint64_t defaultMaxUnpackedBytes = std::uint64_t{8} << 30;  // 8 GiB
    static constexpr std::uint64_t defaultMaxEntries = 100'000;
    // No real plugin comes near these; they bound the work one name can cause (every folder a name
    // implies is created, opened and later maybe removed).
    static constexpr std::uint64_t defaultMaxNameBytes = 1'024;
    static constexpr std::uint64_t defaultMaxDepth = 32;
    // The largest plugin archive a download accepts: its announced length above it is refused before
    // the body, and a body growing past it is aborted, so a lying server cannot fill the disk either.
    static constexpr std::int64_t maxArchiveBytes = std::int64_t{8} << 30;  // 8 GiB

    std::uint64_t maxUnpackedBytes = defaultMaxUnpackedBytes;
    // Files and folders together, the folders a name only implies included.
    std::uint64_t maxEntries = defaultMaxEntries;
    // An entry name's length in bytes, as the archive spells it.
    std::uint64_t maxNameBytes = defaultMaxNameBytes;
    // Components of one entry's path, its own name included.
    std::uint64_t maxDepth = defaultMaxDepth;
};

}  // namespace tessaloom
