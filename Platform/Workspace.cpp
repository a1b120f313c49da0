/*
 * Holds the process-wide workspace behind a mutex, with a default one made on first use and again
 * when null is installed.
 */
#include "Platform/Workspace.h"

#include <mutex>

#include "Platform/DesktopWorkspace.h"

namespace platform {

namespace {

std::mutex installedMutex;
std::shared_ptr<Workspace>& installed() {
    static std::shared_ptr<Workspace> workspace = std::make_shared<DesktopWorkspace>(nullptr);
    return workspace;
}

}  // namespace

std::shared_ptr<Workspace> Workspace::current() {
    const std::lock_guard lock(installedMutex);
    // The pointer is copied under the lock, so a caller's workspace stays alive after another is
    // installed.
    return installed();
}

bool Workspace::openApplicationSchemeURL(const std::string&) { return false; }

bool Workspace::startCaptionsTool() { return false; }

void Workspace::install(std::shared_ptr<Workspace> workspace) {
    const std::lock_guard lock(installedMutex);
    installed() = workspace ? std::move(workspace) : std::make_shared<DesktopWorkspace>(nullptr);
}

}  // namespace platform
