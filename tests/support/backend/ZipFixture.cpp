/*
 * Turns a list of entries into the bytes of a zip archive. fromDescription checks JSON items and
 * picks each entry's kind and content; bytes then walks the entries in order, writing local
 * headers and data to one string while it gathers the central directory in another, and appends
 * that directory and the end records. Names, modes and declared sizes are written as given,
 * without validation, so malformed archives can be made on purpose. The timestamp is fixed, so it
 * never makes two builds of one fixture differ.
 */
#include "tests/support/backend/ZipFixture.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>

namespace testsupport {

namespace {

// Low byte first, as zip requires: 0x0800 becomes 00 08. Bits above the sixteenth are dropped.
void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// 1 January 2024, 12:00, in the DOS format zip uses.
constexpr std::uint32_t dosTime = (12u << 11);
// Years since 1980 sit above bit 9, the month above bit 5, the day below: 44 << 9 is 0x5800, and
// with 32 and 1 it makes 0x5821.
constexpr std::uint32_t dosDate = ((2024u - 1980u) << 9) | (1u << 5) | 1u;
constexpr std::uint32_t utf8NamesFlag = 0x0800;
// The high byte, 3 for Unix, tells readers to take a Unix mode from the upper half of the external
// attributes; 20 stands for version 2.0 of the format.
constexpr std::uint32_t madeByUnix = (3u << 8) | 20u;

// Raw deflate, as zip stores it (no zlib header or trailer).
std::string rawDeflate(const std::string& content) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives the worst-case size, so one deflate call with Z_FINISH has room to
    // complete; the string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = ::deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Tested only after deflateEnd, so the stream's memory is released before a throw.
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

// Octal modes with the file type in the top digits, used when an entry sets no mode of its own.
std::uint32_t unixMode(ZipFixture::Entry::Kind kind) {
    switch (kind) {
        case ZipFixture::Entry::Kind::directory: return 040755;
        case ZipFixture::Entry::Kind::symlink: return 0120777;
        case ZipFixture::Entry::Kind::file: break;
    }
    return 0100644;
}

}  // namespace

ZipFixture ZipFixture::fromDescription(const nlohmann::json& description) {
    if (!description.is_array()) {
        throw std::invalid_argument("an archive description is an array of entries");
    }
    ZipFixture zip;
    for (const auto& item : description) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
            throw std::invalid_argument("every archive entry needs a \"name\" text");
        }
        Entry entry{item["name"].get<std::string>(), {}, Entry::Kind::file};
        entry.deflated = item.value("deflated", false);
        // JSON has no octal, so a fixture gives the mode in decimal, type bits included: 33261 is
        // 0100755.
        if (item.contains("mode")) entry.mode = item["mode"].get<std::uint32_t>();
        // The first key found decides, in the order directory, symlink, text, repeat. For a
        // directory only the key's presence counts.
        if (item.contains("directory")) {
            entry.kind = Entry::Kind::directory;
        } else if (item.contains("symlink")) {
            entry.kind = Entry::Kind::symlink;
            entry.content = item["symlink"].get<std::string>();
        } else if (item.contains("text")) {
            entry.content = item["text"].get<std::string>();
        } else if (item.contains("repeat")) {
            // {"repeat": TEXT, "times": N}: a larger file without a large fixture.
            const std::string unit = item["repeat"].get<std::string>();
            // "ab" with times 3 gives "ababab"; zero or a negative number gives an empty file.
            const auto times = item.value("times", 1);
            for (int i = 0; i < times; ++i) {
                entry.content += unit;
            }
        } else {
            throw std::invalid_argument("archive entry \"" + entry.name + "\" has no content");
        }
        zip.add(std::move(entry));
    }
    return zip;
}

std::string ZipFixture::bytes() const {
    std::string out;
    std::string directory;
    for (const auto& entry : entries_) {
        // Taken before the local header is written, since the central directory must point at that
        // header's first byte.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto trueSize = static_cast<std::uint32_t>(entry.content.size());
        const auto size = entry.declaredSize.value_or(trueSize);
        const auto crc = static_cast<std::uint32_t>(
            crc32(0L, reinterpret_cast<const Bytef*>(entry.content.data()), static_cast<uInt>(trueSize)));
        const std::string stored = entry.deflated ? rawDeflate(entry.content) : entry.content;
        // A stored entry's claimed size covers the data read as well, so a lie there moves the
        // reader past or short of the true bytes, as a forged archive would.
        const auto storedSize = entry.deflated ? static_cast<std::uint32_t>(stored.size()) : size;
        const std::uint32_t method = entry.deflated ? 8 : 0;
        const auto nameLength = static_cast<std::uint32_t>(entry.name.size());

        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, utf8NamesFlag);
        put16(out, method);
        put16(out, dosTime);
        put16(out, dosDate);
        put32(out, crc);
        // With five stored bytes and a declared size of 100, both size fields say 100. If the
        // entry is deflated, this one keeps the true compressed length and only the next one says
        // 100.
        put32(out, storedSize);
        put32(out, size);
        put16(out, nameLength);
        put16(out, 0);
        out += entry.name;
        out += stored;

        // The central directory header repeats the local fields and adds what only it holds: the
        // mode and the local header's offset.
        put32(directory, 0x02014b50);
        put16(directory, madeByUnix);
        put16(directory, 20);
        put16(directory, utf8NamesFlag);
        put16(directory, method);
        put16(directory, dosTime);
        put16(directory, dosDate);
        put32(directory, crc);
        put32(directory, storedSize);
        put32(directory, size);
        put16(directory, nameLength);
        put16(directory, 0);  // extra
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        const std::uint32_t dosDirectoryBit = entry.kind == Entry::Kind::directory ? 0x10 : 0;
        // The mode fills the upper 16 bits and the DOS directory flag the low byte: a default
        // folder, 040755, gives 0x41ED0010.
        put32(directory, (entry.mode.value_or(unixMode(entry.kind)) << 16) | dosDirectoryBit);
        put32(directory, offset);
        directory += entry.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    auto count = static_cast<std::uint32_t>(entries_.size());
    if (count > 0xFFFF) {
        // More entries than the end record can count: the zip64 end record and its locator say how many.
        const auto put64 = [&out](std::uint64_t value) {
            put32(out, static_cast<std::uint32_t>(value & 0xFFFFFFFF));
            put32(out, static_cast<std::uint32_t>(value >> 32));
        };
        const auto zip64Offset = static_cast<std::uint64_t>(out.size());
        put32(out, 0x06064b50);
        // The record's size leaves out its signature and this field: 2 + 2 + 4 + 4 + 4 * 8 = 44.
        // Adding a field means changing it.
        put64(44);
        put16(out, 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(count);
        put64(count);
        put64(directory.size());
        put64(directoryOffset);
        put32(out, 0x07064b50);
        put32(out, 0);
        put64(zip64Offset);
        put32(out, 1);
        // The largest 16-bit value sends readers to the zip64 record for the real count.
        count = 0xFFFF;
    }
    // The end record closes the archive, with the count written twice, for this disk and in total.
    // With no entries, these 22 bytes are the whole result.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

}  // namespace testsupport
