#pragma once

namespace basekit {

// The text encodings `toData` can produce.
enum class TextEncoding {
    ascii,              // 7-bit only
    utf8,
    isoLatin1,          // U+0000 to U+00FF, one byte each
    utf16,              // byte-order mark FF FE, then little-endian units
    utf16BigEndian,     // no byte-order mark
    utf16LittleEndian,  // no byte-order mark
};

}  // namespace basekit
