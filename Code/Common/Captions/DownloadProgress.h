#pragma once

#include <string>

namespace tessaloom {

// How far a download has got: the fraction done and the sizes in mebibytes (bytes / 1,048,576).
struct DownloadProgress {
    double progress = 0;
    double downloadedMb = 0;
    double fileSizeMb = 0;

    std::string description() const;
    friend bool operator==(const DownloadProgress&, const DownloadProgress&) = default;
};

}  // namespace tessaloom
