#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Code/Common/CustomViews/VideoLinks.h"

namespace tessaloom {

// The request headers of the player's page: "Referer" with the bundle identifier exactly as it is
// (left out when the bundle has none), then "Referrer-Policy".
std::vector<std::pair<std::string, std::string>> videoRequestHeaders(const std::string& bundleIdentifier);

// The player gives up no later than this many seconds after a load started.
inline constexpr int videoLoadTimeoutSeconds = 60;

// When the player reloads its page: after a failed load whose description contains "153" and after
// its renderer ended, but at most `limit` times in a row. A page that loads resets the count; once it
// is spent the player gives up (an endless reload loop would burn the processor and the network).
class VideoReloadBudget {
public:
    enum class Decision { keep, reload, giveUp };

    static constexpr int limit = 3;

    Decision loadFailed(std::string_view description);
    Decision rendererEnded();
    void loaded() { reloads_ = 0; }
    int reloadsInARow() const { return reloads_; }

private:
    Decision spend();
    int reloads_ = 0;
};

// Where the player's page may go. Its own error page and the embed host (https) stay in the player; a
// link the user follows elsewhere, when it is http or https, goes to the desktop's browser; anything
// else is refused. Frames inside the page are not the player's concern.
enum class VideoNavigation { allow, openInBrowser, refuse };
VideoNavigation videoNavigation(const std::string& url, bool userClicked, bool isMainFrame, bool isOwnErrorPage,
                                const VideoHosts& hosts);

// Why the browser engine must not be started in this process, if it must not: its sandbox refuses
// to run as root, and the engine then ends the whole application. Only the user can switch the
// sandbox off (QTWEBENGINE_DISABLE_SANDBOX=1, or "--no-sandbox" in QTWEBENGINE_CHROMIUM_FLAGS); the
// application never does it for them. `environment` reads one variable (none when unset).
std::optional<std::string> webEngineRefusal(unsigned effectiveUserId,
                                            const std::function<std::optional<std::string>(const char*)>& environment);

}  // namespace tessaloom
