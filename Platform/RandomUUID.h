#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

using UUIDBytes = std::array<std::uint8_t, 16>;

// 16 random bytes with the version 4 and RFC 4122 variant bits set, from the kernel's random source
// (getrandom), so identifiers made in different processes or threads never follow one sequence.
UUIDBytes randomUUIDBytes();

// Upper-case hexadecimal in the 8-4-4-4-12 grouping: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", the form
// the platform's UUID strings have (file names, FCPXML project identifiers, alert identities).
std::string uuidString(const UUIDBytes& bytes);

// uuidString(randomUUIDBytes()).
std::string randomUUIDString();

}  // namespace platform
