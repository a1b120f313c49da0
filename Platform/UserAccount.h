#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The password-database entry of the process's real user.
struct UserAccount {
    std::string name;             // pw_name; empty when the entry has none
    std::filesystem::path home;   // pw_dir as stored; empty when the entry has none (may be relative)
};

// The entry for getuid() (getpwuid_r, safe from any thread); nothing when the database has no entry
// for the user (a container started with an unknown uid, a broken NSS setup).
std::optional<UserAccount> currentUserAccount();

// The user's login name: the database entry's name; without an entry, $USER; without that, "".
std::string currentUserName();

}  // namespace platform
