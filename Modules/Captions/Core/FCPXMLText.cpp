/*
 * Escapes text for XML, counts its lines and writes single param elements. Both text functions
 * walk the UTF-8 input with nextCodePoint, which moves the index forward, so multi-byte characters
 * are judged whole. appendFCPXMLParam does no escaping itself.
 */
#include "Modules/Captions/Core/FCPXMLText.h"

#include <cstdint>

#include "BaseKit/UnicodeText.h"

namespace captions {

namespace {

// The -1 of an ill-formed sequence must be handled before this test, which would reject it as
// below 0x20.
bool isAllowedInXML(std::int32_t codePoint) {
    if (codePoint < 0x20) return codePoint == 0x09 || codePoint == 0x0A || codePoint == 0x0D;
    return codePoint != 0xFFFE && codePoint != 0xFFFF;
}

}  // namespace

std::string fcpxmlEscaped(std::string_view text) {
    std::string out;
    // Leaves an eighth extra for entities; longer results still fit, at the cost of a
    // reallocation.
    out.reserve(text.size() + text.size() / 8);
    std::size_t index = 0;
    while (index < text.size()) {
        const std::size_t start = index;
        const std::int32_t codePoint = basekit::nextCodePoint(text, index);
        switch (codePoint) {
        case -1: out += "\xEF\xBF\xBD"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Copies the original bytes from start up to the advanced index, so nothing is encoded
            // again.
            if (isAllowedInXML(codePoint)) out.append(text.substr(start, index - start));
            break;
        }
    }
    return out;
}

std::size_t fcpxmlLineCount(std::string_view text) {
    std::size_t lines = 0;
    bool lineOpen = false;  // something (even nothing yet) follows the last terminator
    std::size_t index = 0;
    if (!text.empty()) lineOpen = true;
    while (index < text.size()) {
        const std::int32_t codePoint = basekit::nextCodePoint(text, index);
        const bool terminator = codePoint == 0x0A || codePoint == 0x0D || codePoint == 0x85 || codePoint == 0x2028 ||
                                codePoint == 0x2029;
        if (!terminator) continue;
        // Swallows the line feed of a CR LF pair, which would otherwise count as a second line.
        if (codePoint == 0x0D && index < text.size() && text[index] == '\n') ++index;
        ++lines;
        lineOpen = index < text.size();
    }
    // For "a\nb" the loop counts one terminator and the open "b" adds the second line.
    return lines + (lineOpen ? 1 : 0);
}

void appendFCPXMLParam(std::string& out, std::string_view name, std::string_view key, std::string_view value,
                       std::string_view terminator) {
    out += "<param name=\"";
    out += name;
    out += "\" key=\"";
    out += key;
    out += "\" value=\"";
    out += value;
    out += "\"/>";
    out += terminator;
}

}  // namespace captions
