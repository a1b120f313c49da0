// libsecret is loaded by the first keychain call, not at start-up. Each test runs in a process of its
// own, so this one sees a process that has used none of it yet.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Storage/LibsecretBackend.h"

namespace {

bool libraryIsMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) return true;
    }
    return false;
}

TEST(SecretOnDemand, LibsecretIsMappedFromTheFirstKeychainCallOn) {
    EXPECT_FALSE(libraryIsMapped("/libsecret-1.so"));
    EXPECT_FALSE(libraryIsMapped("/libgio-2.0.so"));
    // No session bus: the call fails as the keychain being unavailable, after loading the library.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    try {
        platform::LibsecretBackend().lookup("SecretOnDemand", "account");
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(libraryIsMapped("/libsecret-1.so"));
}

}  // namespace
