// libcurl is loaded by the first call that needs it, not at start-up. Each test runs in a process of
// its own, so this one sees a process that has used none of it yet.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "API/transport/ServerURL.h"

namespace {

bool curlIsMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libcurl.so") != std::string::npos) return true;
    }
    return false;
}

TEST(CurlOnDemand, LibcurlIsMappedFromTheFirstUseOnAndThenWorks) {
    EXPECT_FALSE(curlIsMapped());
    EXPECT_TRUE(api::ServerURL::isFetchable("https://cdn.example.com/a/b.png"));
    EXPECT_FALSE(api::ServerURL::isFetchable("file:///etc/passwd"));
    EXPECT_TRUE(curlIsMapped());
}

}  // namespace
