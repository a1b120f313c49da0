/*
 * Makes version 4 UUIDs and writes them as text. Random bytes come from the kernel, or from a
 * per-thread engine when it refuses; the fixed version and variant bits are set afterwards, so
 * both sources give the same form.
 */
#include "Platform/RandomUUID.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <random>

namespace platform {
namespace {

// Only for a kernel without getrandom (or a seccomp filter refusing it): seeded once per thread.
void fillFromEngine(UUIDBytes& bytes) {
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    // Each 64-bit draw fills eight bytes, lowest first, so the array size must be a multiple of 8;
    // 16 bytes take two draws.
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        std::uint64_t random = engine();
        for (std::size_t j = 0; j < 8; ++j) {
            bytes[i + j] = static_cast<std::uint8_t>(random & 0xFFU);
            random >>= 8;
        }
    }
}

void fillRandom(UUIDBytes& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // A call may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues behind what is filled. Other failures refill the whole array from the engine.
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            fillFromEngine(bytes);
            return;
        }
    }
}

}  // namespace

UUIDBytes randomUUIDBytes() {
    UUIDBytes bytes{};
    fillRandom(bytes);
    // The masks keep the remaining random bits: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in
    // byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0FU) | 0x40U);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3FU) | 0x80U);  // RFC 4122 variant
    return bytes;
}

std::string uuidString(const UUIDBytes& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens go before these bytes: 32 digits and 4 hyphens make the 36 characters reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0FU]);
    }
    return text;
}

std::string randomUUIDString() { return uuidString(randomUUIDBytes()); }

}  // namespace platform
