#pragma once

#include <string>

#include "Code/Common/Captions/DownloadProgress.h"

namespace tessaloom {

// The fraction a bar fills: clamped to 0…1, and a value that is not a number counts as nothing done.
double clampedProgress(double progress);

// A size in mebibytes as the download bar shows it: one decimal with " MB", or from 1024 MB on the
// value ÷ 1024 with " GB". A negative or non-finite size reads as 0.
std::string downloadSizeText(double megabytes);

// A download whose total size is unknown (0, negative or not a number) has no fraction to show: its
// bar runs indeterminate and no total is printed.
bool hasUnknownTotal(const DownloadProgress& progress);

}  // namespace tessaloom
