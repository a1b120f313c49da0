/*
 * Replaces e-mail addresses and paths under the home folder in a text with the redaction mark.
 * Addresses go first, then paths. Both passes scan from left to right, and `copied` marks how much
 * of the input is already written or replaced; a rejected match stays in place and goes out with
 * the next append.
 */
#include "UnaflowCore/store/PersonalDataRedaction.h"

#include <cstdlib>

#include "UnaflowCore/store/RecordDescription.h"

namespace unaflow {

namespace {

bool isLocalPartChar(char c) {
    // Bytes from 0x80 up belong to non-ASCII UTF-8 characters; accepting them keeps such names
    // whole inside the match.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '%' ||
           c == '+' || c == '-' || c == '\'' || static_cast<unsigned char>(c) >= 0x80;
}

bool isDomainChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           static_cast<unsigned char>(c) >= 0x80;
}

std::string withoutAddresses(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
        std::size_t begin = at;
        while (begin > copied && isLocalPartChar(text[begin - 1])) --begin;
        std::size_t end = at + 1;
        while (end < text.size() && isDomainChar(text[end])) ++end;
        // A domain of at least "x.y", not ending in a dot.
        std::size_t domainEnd = end;
        while (domainEnd > at + 1 && text[domainEnd - 1] == '.') --domainEnd;
        const std::string_view domain(text.data() + at + 1, domainEnd - at - 1);
        const auto dot = domain.find('.');
        if (begin == at || dot == std::string_view::npos || dot == 0 || dot + 1 == domain.size()) continue;
        result.append(text, copied, begin - copied);
        result += RecordDescription::redacted;
        copied = domainEnd;
        // The loop searches from at + 1, which is then the first character after the address.
        at = domainEnd > at ? domainEnd - 1 : at;
    }
    result.append(text, copied, std::string::npos);
    return result;
}

// Trailing slashes are dropped so that a home of "/home/ann/" also matches the bare folder
// "/home/ann".
std::string withoutHomePaths(const std::string& text, std::string_view home) {
    while (!home.empty() && home.size() > 1 && home.back() == '/') home.remove_suffix(1);
    if (home.size() <= 1) return text;
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t at = text.find(home); at != std::string::npos; at = text.find(home, at + 1)) {
        if (at < copied) continue;
        const std::size_t after = at + home.size();
        // The folder itself or something in it; "/home/ann2" is not under "/home/ann".
        if (after < text.size() && text[after] != '/' && text[after] != '"' && text[after] != ',' && text[after] != ')' &&
            text[after] != ']' && text[after] != '}' && text[after] != '\n' && text[after] != ' ') {
            continue;
        }
        std::size_t end = after;
        // A backslash and the character after it are passed together, so an escaped quote does not
        // end a quoted path.
        if (at > 0 && text[at - 1] == '"') {
            while (end < text.size() && text[end] != '"') end += text[end] == '\\' && end + 1 < text.size() ? 2 : 1;
        } else {
            // A space does not end an unquoted path: "open /home/ann/my file, code 2" becomes
            // "open <redacted>, code 2".
            while (end < text.size() && text[end] != ',' && text[end] != ')' && text[end] != ']' && text[end] != '}' &&
                   text[end] != '\n') {
                ++end;
            }
        }
        result.append(text, copied, at - copied);
        result += RecordDescription::redacted;
        copied = std::min(end, text.size());
        at = copied > 0 ? copied - 1 : 0;
    }
    result.append(text, copied, std::string::npos);
    return result;
}

}  // namespace

std::string redactPersonalData(std::string text, std::string_view home) {
    if (text.find('@') != std::string::npos) text = withoutAddresses(text);
    return withoutHomePaths(text, home);
}

std::string redactPersonalData(std::string text) {
    const char* home = std::getenv("HOME");
    // A string_view must not be built from a null pointer; without HOME the empty view turns the
    // path pass off.
    return redactPersonalData(std::move(text), home ? std::string_view(home) : std::string_view());
}

}  // namespace unaflow
