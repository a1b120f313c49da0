#pragma once

#include <string>
#include <string_view>

namespace whisper::detail {

// `text` with every ill-formed UTF-8 sequence replaced by U+FFFD, one per maximal subpart; valid
// text comes back unchanged. The recogniser's texts are pieces of its vocabulary and may cut a
// character in two; they must stay storable as text (JSON, SRT). The same rule as basekit's
// repairedUTF8, kept here because the bridge links nothing but UnaflowCore.
std::string repairedUTF8(std::string_view text);

}  // namespace whisper::detail
