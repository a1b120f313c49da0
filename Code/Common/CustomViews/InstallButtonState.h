#pragma once

#include <optional>
#include <string_view>

namespace tessaloom {

// What the plugin install button shows, chosen from the store's inputs. First match wins:
//   installed          → "uninstall" in the warning style, 81 × 40;
//   no progress        → "install" in the main style on "quaternary", 150 × 40, disabled with the
//                         loading look while a signed-in tap waits for the download to start;
//   progress present   → a disabled button holding a determinate bar (total 1.0), 150 × 40.
enum class InstallButtonKind { uninstall, install, progress };

struct InstallButtonState {
    InstallButtonKind kind = InstallButtonKind::install;
    std::string_view titleKey;  // empty for the progress bar
    int width = 0;
    int height = 40;
    bool isEnabled = true;
    bool isLoading = false;
    double barValue = 0;  // the clamped fill of the bar (progress kind only)

    friend bool operator==(const InstallButtonState&, const InstallButtonState&) = default;
};

InstallButtonState installButtonState(bool isInstalled, std::optional<double> progress, bool isLocked);

// The lock a signed-in tap sets: it holds until progress appears (the download started) or the
// owner reports a failure it had not reported before (the download could not start). A signed-out
// tap only asks to sign in, so it never locks.
class InstallButtonLock {
public:
    explicit InstallButtonLock(int failureCount = 0) : failureCount_(failureCount) {}

    bool isLocked() const { return locked_; }
    // A tap on the install face; returns whether the tap should reach the owner's toggle.
    bool tap(bool isInstalled, bool hasProgress, bool isSignedIn);
    // The inputs changed: progress showing or a new failure releases the lock.
    void update(bool hasProgress, int failureCount);

private:
    bool locked_ = false;
    int failureCount_ = 0;
};

}  // namespace tessaloom
