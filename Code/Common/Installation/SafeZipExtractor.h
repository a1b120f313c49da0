#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>

#include "Code/Common/Installation/InstallationLimits.h"

namespace tessaloom {

// Unpacks a whole zip archive into a folder: the one unzip code of the applications, for plugin
// archives and any other archive a server hands us. What an archive names ends up in the install
// manifest, which the clean-up agent deletes recursively, so nothing in it is trusted:
//
// - Refused, failing the whole archive before anything is written (InstallationError naming the rule
//   and the entry): an absolute name, a "." or ".." component, a name that leaves the destination, a
//   symlink or other special entry, a control character (NUL included), two entries that normalise to
//   the same path, a path that is both a file and a folder, an encrypted entry, more entries than
//   the limit (the folders a name only implies count too), a name longer or deeper than the limits,
//   two entries sharing bytes of the archive (a zip bomb's trick for unpacking one piece of data
//   many times). An end record whose count or directory end disagrees with the directory itself is
//   damage, never a partial success. Damaged data (checksum, truncation, a size that does not
//   match) fails while writing; no entry writes more than the size it declares.
// - Bytes are counted as they are written; passing the limit fails the archive.
// - Files are opened without following links and every parent is checked to be a real folder, so
//   nothing is ever written outside the destination. Modes keep only the owner's, group's and
//   others' read and execute bits plus the owner's write bit: no set-id, nothing world-writable.
// - Existing files in the destination are overwritten.
// - On any failure or cancel (unaflow::CancellationError, checked between entries, between the
//   folders of one and between chunks of one), everything this run created is removed again,
//   relative to descriptors opened from the destination without following links: however deep,
//   and never outside the destination even when a folder was swapped for a link meanwhile.
//   Overwritten files stay overwritten, which is why callers unpack into a fresh folder.
// - A cancel returns within a chunk's work of the request, however large the archive: a destination
//   the run created is moved to a hidden name beside it (".<name>.cancelled-…") and emptied on the
//   process's clean-up thread (detail::BackgroundCleanUp), so its path is free again at once. A
//   destination that was there before is rolled back before the cancel returns.
class SafeZipExtractor {
public:
    // Called after each chunk written, with the bytes written so far in this run.
    using Progress = std::function<void(std::uint64_t bytesWritten)>;

    explicit SafeZipExtractor(InstallationLimits limits = {}) : limits_(limits) {}

    // `destination` is created when missing (its parent must exist).
    void extract(const std::filesystem::path& archive, const std::filesystem::path& destination,
                 std::stop_token stop = {}, const Progress& progress = {}) const;

private:
    InstallationLimits limits_;
};

}  // namespace tessaloom
