#pragma once

#include <fstream>
#include <string>

namespace testsupport {

// Whether this process has a file mapped whose path contains `name` ("/libcurl.so", say): the tests
// of what a program loads on first use ask it before and after that use.
inline bool isMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(name) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testsupport
