/*
 * Puts a text in double quotes, escaping quotes, backslashes, newlines, carriage returns and tabs
 * with a backslash; other bytes, multi-byte UTF-8 included, pass through unchanged, so say"x
 * becomes "say\"x".
 */
#include "UnaflowCore/store/TextForm.h"

namespace unaflow::detail {

std::string quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out.push_back(c); break;
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace unaflow::detail
