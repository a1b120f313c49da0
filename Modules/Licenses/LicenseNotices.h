#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessaloom {

// The licence notices built into the application, in the order the licences screen shows them. Each
// is one complete notice as plain text; its first line names what it covers (Debian packages, or a
// component compiled in).
class LicenseNotices {
public:
    // The embedded resource's entries; none when the program carries no notices.
    static const std::vector<std::string>& all();

    // The entries of a notices file: each is its length in bytes on a line of its own, then that
    // many bytes. Reading stops at the first malformed or cut entry, keeping the ones before it.
    static std::vector<std::string> parse(std::string_view data);

    // The order the licences screen shows `notices` in: what is compiled into the program first (the
    // fonts first of all), then the Debian packages it loads, each group in its given order.
    static std::vector<std::string> shownOrder(std::vector<std::string> notices);
    // A notice's first line (what it covers) and the text after it, without the blank lines between.
    static std::string_view heading(std::string_view notice);
    static std::string_view body(std::string_view notice);

    static constexpr const char* resourcePath = ":/licenses/notices.txt";
};

}  // namespace tessaloom
