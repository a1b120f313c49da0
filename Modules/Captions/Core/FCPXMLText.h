#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace captions {

// Text as the FCPXML document carries it: names, cue texts, font names and the user name.

// `text` made safe for XML 1.0 content and attribute values: "&" becomes "&amp;" (first, so an
// entity already in the text is escaped again), then "<" "&lt;", ">" "&gt;", the double quote
// "&quot;" and the apostrophe "&apos;". Characters XML 1.0 does not allow (C0 controls other than
// tab, line feed and carriage return; U+FFFE and U+FFFF) are dropped, and an ill-formed UTF-8
// sequence becomes U+FFFD, so no input can make the document unreadable. Everything else, line feeds
// included, stays as it is.
std::string fcpxmlEscaped(std::string_view text);

// The number of lines of `text` as the platform enumerates them: a line feed, a carriage return, the
// pair CR LF, U+0085, U+2028 and U+2029 each end a line; a final terminator adds no empty line, and
// the empty text has none ("a\nb" and "a\nb\n" have 2, "\n" has 1, "" has 0).
std::size_t fcpxmlLineCount(std::string_view text);

// Appends one `<param name="…" key="…" value="…"/>` element followed by `terminator`. The three
// texts are written as given: callers pass values that are already escaped or cannot need it.
void appendFCPXMLParam(std::string& out, std::string_view name, std::string_view key, std::string_view value,
                       std::string_view terminator = "\n");

}  // namespace captions
