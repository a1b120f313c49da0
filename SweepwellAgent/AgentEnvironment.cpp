/*
 * Asks the operating system for the user's home folder and for the path of the running program.
 * Failure comes back as an empty value, not as an error.
 */
#include "SweepwellAgent/AgentEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace sweepwell {

std::string AgentEnvironment::currentHome() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // sysconf gives -1 when the system states no limit; 16384 bytes are used then.
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr) {
        // pw_dir points into buffer, so it is copied into the returned string before buffer is
        // destroyed.
        return found->pw_dir;
    }
    return {};
}

std::filesystem::path AgentEnvironment::currentExecutable() {
#if defined(__APPLE__)
    std::uint32_t size = 0;
    // Without a buffer this call only stores the size needed, which the second call then uses.
    _NSGetExecutablePath(nullptr, &size);
    std::string path(size, '\0');
    if (_NSGetExecutablePath(path.data(), &size) != 0) return {};
    path.resize(path.find('\0') == std::string::npos ? path.size() : path.find('\0'));
    return path;
#elif defined(__linux__)
    // Identifies the running file even after it was renamed or deleted.
    return "/proc/self/exe";
#else
    return {};
#endif
}

}  // namespace sweepwell
