#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace unaflow {

// A random (version 4) universally unique identifier. A default-constructed UUID is a new random
// one, so two values made separately are never equal; copies are. Used where a value's identity is
// "this very construction" (alert styles and statuses).
class UUID {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    UUID();
    explicit UUID(const Bytes& bytes) : bytes_(bytes) {}

    const Bytes& bytes() const { return bytes_; }

    // Upper-case hexadecimal in the 8-4-4-4-12 grouping: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
    std::string uuidString() const;
    std::string description() const { return uuidString(); }

    friend bool operator==(const UUID&, const UUID&) = default;

private:
    Bytes bytes_;
};

}  // namespace unaflow

template <>
struct std::hash<unaflow::UUID> {
    std::size_t operator()(const unaflow::UUID& uuid) const noexcept {
        std::size_t value = 0;
        for (const std::uint8_t byte : uuid.bytes()) value = value * 131 + byte;
        return value;
    }
};
