#include "Unaflow/UUID.h"

#include <random>

namespace unaflow {

namespace {

std::mt19937_64& generator() {
    // One engine per thread, each seeded from the system's entropy source: no lock on the hot path
    // (every alert status draws one), and threads never share a sequence.
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

}  // namespace

UUID::UUID() : bytes_() {
    auto& engine = generator();
    for (std::size_t i = 0; i < bytes_.size(); i += 8) {
        std::uint64_t random = engine();
        for (std::size_t j = 0; j < 8; ++j) {
            bytes_[i + j] = static_cast<std::uint8_t>(random & 0xFFU);
            random >>= 8;
        }
    }
    bytes_[6] = static_cast<std::uint8_t>((bytes_[6] & 0x0FU) | 0x40U);  // version 4
    bytes_[8] = static_cast<std::uint8_t>((bytes_[8] & 0x3FU) | 0x80U);  // RFC 4122 variant
}

std::string UUID::uuidString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes_[i] >> 4]);
        text.push_back(digits[bytes_[i] & 0x0FU]);
    }
    return text;
}

}  // namespace unaflow
