#pragma once

#include <optional>
#include <string>

namespace tessaloom::HelpPage {

// The bundle entry that holds the help page's address (set at build time; empty when none is given).
inline constexpr const char* bundleKey = "HELP_PAGE_URL";

// The configured address when the browser may open it (http or https with a host), read anew at
// each call; nothing when it is missing, empty or refused.
std::optional<std::string> address();

// Hands the configured address to the desktop's browser; false when it was not opened.
bool open();

}  // namespace tessaloom::HelpPage
