#pragma once

#include <ostream>
#include <streambuf>

namespace basekit {

// An output stream that keeps nothing: where a screen's own trace lines go unless a test asks to
// read them, so the console shows only what someone running the program needs.
inline std::ostream& nullStream() {
    struct Discard : std::streambuf {
        int overflow(int c) override { return c == traits_type::eof() ? traits_type::not_eof(c) : c; }
        std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    };
    static Discard buffer;
    static std::ostream stream(&buffer);
    return stream;
}

}  // namespace basekit
