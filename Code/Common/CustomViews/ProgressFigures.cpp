/*
 * Makes raw download numbers fit to show and tells whether a download's total is known.
 */
#include "Code/Common/CustomViews/ProgressFigures.h"

#include <algorithm>
#include <cmath>

#include "BaseKit/StringFormat.h"

namespace tessaloom {

double clampedProgress(double progress) {
    // Tested first, because std::clamp hands a NaN back: its comparisons with NaN are false.
    if (std::isnan(progress)) return 0;
    return std::clamp(progress, 0.0, 1.0);
}

std::string downloadSizeText(double megabytes) {
    if (!std::isfinite(megabytes) || megabytes < 0) megabytes = 0;
    // 1536 reads as "1.5 GB".
    if (megabytes >= 1024) return basekit::format("%.1f GB", megabytes / 1024);
    return basekit::format("%.1f MB", megabytes);
}

bool hasUnknownTotal(const DownloadProgress& progress) {
    return !(std::isfinite(progress.fileSizeMb) && progress.fileSizeMb > 0);
}

}  // namespace tessaloom
