#include "UnaflowCore/store/TypeName.h"

#include <vector>

namespace unaflow::detail {

std::string ownTypeName(std::string_view qualified) {
    // Each nesting level (template arguments, a function's parameter list, g++'s "{anonymous}")
    // remembers where its current name segment started in the output; a "::" erases that segment,
    // so only the innermost name of every scope chain survives.
    std::string out;
    out.reserve(qualified.size());
    std::vector<std::size_t> enclosing;
    std::size_t segmentStart = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            out.erase(segmentStart);
            ++i;
            continue;
        }
        out.push_back(c);
        switch (c) {
            case '<':
            case '(':
            case '{':
            case '[':
                enclosing.push_back(segmentStart);
                segmentStart = out.size();
                break;
            case '>':
            case ')':
            case '}':
            case ']':
                if (!enclosing.empty()) {
                    segmentStart = enclosing.back();
                    enclosing.pop_back();
                }
                break;
            case ',':
            case ' ':
            case '*':
            case '&':
                segmentStart = out.size();
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace unaflow::detail
