#include "Code/Common/CustomViews/InstallButtonState.h"

#include "Code/Common/CustomViews/ProgressFigures.h"

namespace tessaloom {

InstallButtonState installButtonState(bool isInstalled, std::optional<double> progress, bool isLocked) {
    if (isInstalled) {
        return {InstallButtonKind::uninstall, "common_uninstall", 81, 40, true, false, 0};
    }
    if (!progress) {
        return {InstallButtonKind::install, "userLibrary_installTemplate", 150, 40, !isLocked, isLocked, 0};
    }
    return {InstallButtonKind::progress, {}, 150, 40, false, false, clampedProgress(*progress)};
}

bool InstallButtonLock::tap(bool isInstalled, bool hasProgress, bool isSignedIn) {
    // The bar (shown only for a plugin not yet installed) is not a button, and a waiting tap is not
    // repeated.
    if ((!isInstalled && hasProgress) || locked_) {
        return false;
    }
    if (!isInstalled && isSignedIn) {
        locked_ = true;
    }
    return true;
}

void InstallButtonLock::update(bool hasProgress, int failureCount) {
    if (hasProgress || failureCount != failureCount_) {
        locked_ = false;
    }
    failureCount_ = failureCount;
}

}  // namespace tessaloom
