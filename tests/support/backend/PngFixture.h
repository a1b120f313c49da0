#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A plain PNG of one colour, made on request: the content-delivery route of the test backend answers
// a scaled-image request with an image of exactly the size asked for.
class PngFixture {
public:
    static std::string solid(std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green,
                             std::uint8_t blue);
};

}  // namespace testsupport
