/*
 * Checks the text form, byte order and randomness of generated UUIDs. A fixed array pins the
 * formatting, while random results can only be sampled, so those tests loop.
 */
#include "Platform/RandomUUID.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <unordered_set>

namespace {

TEST(RandomUUID, IsUpperCaseVersion4TextWithTheRFC4122Variant) {
    // Upper-case hexadecimal, 8-4-4-4-12, version digit 4, variant digit 8, 9, A or B.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    for (int i = 0; i < 200; ++i) {
        const std::string text = platform::randomUUIDString();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
    }
}

TEST(RandomUUID, FormatsBytesInOrder) {
    const platform::UUIDBytes bytes{0xE6, 0x21, 0xE1, 0xF8, 0xC3, 0x6C, 0x49, 0x5A,
                                    0x93, 0xFC, 0x0C, 0x24, 0x7A, 0x3E, 0x6E, 0x5F};
    EXPECT_EQ(platform::uuidString(bytes), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

TEST(RandomUUID, DoesNotRepeatOverThousands) {
    std::unordered_set<std::string> seen;
    // insert reports false for a text already in the set. With 122 random bits a repeat within
    // 5000 is no plausible accident.
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(seen.insert(platform::randomUUIDString()).second);
}

TEST(RandomUUID, EveryFreeBitVaries) {
    // A byte stuck at one value (a badly seeded or truncated source) shows up as a bit that never flips.
    platform::UUIDBytes ones{}, zeros{};
    // ANDing keeps only bits that were set every time, so it has to start from all ones.
    zeros.fill(0xFF);
    for (int i = 0; i < 500; ++i) {
        const auto bytes = platform::randomUUIDBytes();
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            ones[k] |= bytes[k];
            zeros[k] &= bytes[k];
        }
    }
    for (std::size_t k = 0; k < ones.size(); ++k) {
        // The version is the high half of byte 6 and the variant the top two bits of byte 8; these
        // are constant and left out of both checks.
        const std::uint8_t fixed = k == 6 ? 0xF0 : k == 8 ? 0xC0 : 0x00;
        EXPECT_EQ(ones[k] | fixed, 0xFF) << "byte " << k;
        EXPECT_EQ(zeros[k] & ~fixed & 0xFF, 0) << "byte " << k;
    }
}

}  // namespace
