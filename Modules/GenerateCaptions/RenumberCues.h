#pragma once

#include <string>
#include <string_view>

namespace tessaloom {

// Remote transcripts come numbered from 0 now and then; the editor counts cues from 1. For a text
// whose first block begins with "0\n", every block (blocks are separated by "\n\n"; empty ones are
// dropped) whose first line is a whole number ("+5", "-1", "12") gets that number plus one, and the
// blocks are joined with "\n\n" again. Any other text, CRLF text included, comes back unchanged. A
// number beyond 64 bits stays as it is.
std::string renumberCues(std::string_view text);

}  // namespace tessaloom
