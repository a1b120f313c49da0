/*
 * Looks up the real user's password-database entry, copying its strings out before the buffer they
 * point into goes away, and derives a login name from it.
 */
#include "Platform/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

std::optional<UserAccount> currentUserAccount() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    // glibc suggests 1 KiB; an entry with a long comment field needs more, so grow until it fits.
    constexpr std::size_t largestBuffer = 1 << 20;
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
        // A buffer of 1024 doubles to 2048, 4096 and so on; once it reaches 1 MiB, ERANGE is no
        // longer retried and ends as no entry.
        if (error == ERANGE && buffer.size() < largestBuffer) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error == EINTR) continue;
        // A user without an entry gives error 0 and a null result, so both are checked.
        if (error != 0 || found == nullptr) return std::nullopt;
        UserAccount account;
        if (found->pw_name != nullptr) account.name = found->pw_name;
        if (found->pw_dir != nullptr) account.home = found->pw_dir;
        return account;
    }
}

std::string currentUserName() {
    if (auto account = currentUserAccount()) return account->name;
    if (const char* user = std::getenv("USER")) return user;
    return {};
}

}  // namespace platform
