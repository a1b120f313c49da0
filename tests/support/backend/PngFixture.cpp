/*
 * Builds an RGB PNG in memory: rows of identical pixels are compressed with zlib and wrapped,
 * after a signature and a header, in the length-type-data-checksum chunks the format asks for.
 */
#include "tests/support/backend/PngFixture.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

void putBigEndian32(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>((value >> 24) & 0xFF));
    out.push_back(static_cast<char>((value >> 16) & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// joined string.
void chunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBigEndian32(out, static_cast<std::uint32_t>(
                   crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string PngFixture::solid(std::uint32_t width, std::uint32_t height, std::uint8_t red, std::uint8_t green,
                              std::uint8_t blue) {
    // The upper bound keeps the raw buffer near 50 MB and the size casts below within range.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) {
        throw std::invalid_argument("image size out of range");
    }
    std::string raw;
    // A row is one filter byte and three bytes per pixel: 2 by 2 pixels take (2 * 3 + 1) * 2 = 14
    // bytes.
    raw.reserve((static_cast<std::size_t>(width) * 3 + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (std::uint32_t x = 0; x < width; ++x) {
            raw.push_back(static_cast<char>(red));
            raw.push_back(static_cast<char>(green));
            raw.push_back(static_cast<char>(blue));
        }
    }
    // compressBound gives the worst case; compress then lowers compressedSize to the bytes really
    // written, and only those go into IDAT.
    uLongf compressedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> compressed(compressedSize);
    if (compress(compressed.data(), &compressedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK) {
        throw std::runtime_error("image compression failed");
    }

    std::string header;
    putBigEndian32(header, width);
    putBigEndian32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", std::string(reinterpret_cast<const char*>(compressed.data()), compressedSize));
    chunk(png, "IEND", {});
    return png;
}

}  // namespace testsupport
