/*
 * Holds the decisions a video player needs while leaving the acting to its caller: which headers
 * to send, whether to reload, where a navigation goes and whether the engine may start. Only
 * VideoReloadBudget has state, one count that failed loads and ended renderers share through spend
 * and that loaded sets back to zero. The other functions work from their arguments alone.
 */
#include "Code/Common/CustomViews/VideoPlayerRules.h"

#include <algorithm>

#include <QUrl>

namespace tessaloom {

std::vector<std::pair<std::string, std::string>> videoRequestHeaders(const std::string& bundleIdentifier) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (!bundleIdentifier.empty()) headers.emplace_back("Referer", bundleIdentifier);
    headers.emplace_back("Referrer-Policy", "strict-origin-when-cross-origin");
    return headers;
}

VideoReloadBudget::Decision VideoReloadBudget::spend() {
    // With a limit of 3, the first three calls after loaded() return reload and raise the count to
    // 3. The fourth gives up without raising it, and so does every later call until a page loads.
    if (reloads_ >= limit) return Decision::giveUp;
    ++reloads_;
    return Decision::reload;
}

VideoReloadBudget::Decision VideoReloadBudget::loadFailed(std::string_view description) {
    // Any other failure leaves the count as it is.
    if (description.find("153") == std::string_view::npos) return Decision::keep;
    return spend();
}

VideoReloadBudget::Decision VideoReloadBudget::rendererEnded() { return spend(); }

VideoNavigation videoNavigation(const std::string& url, bool userClicked, bool isMainFrame, bool isOwnErrorPage,
                                const VideoHosts& hosts) {
    if (!isMainFrame) return VideoNavigation::allow;
    // Must come before the address tests, since the error page is not on the embed host and would
    // be refused below.
    if (isOwnErrorPage) return VideoNavigation::allow;
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    // The whole host has to match here, whereas videoIdentifier accepts a host that merely
    // contains its domain.
    if (!hosts.embedHost.empty() && scheme == QLatin1String("https") &&
        address.host().compare(QString::fromStdString(hosts.embedHost), Qt::CaseInsensitive) == 0) {
        return VideoNavigation::allow;
    }
    // Without a click, a page that redirects itself elsewhere is refused and cannot open the
    // browser.
    if (userClicked && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))) {
        return VideoNavigation::openInBrowser;
    }
    return VideoNavigation::refuse;
}

std::optional<std::string> webEngineRefusal(unsigned effectiveUserId,
                                            const std::function<std::optional<std::string>(const char*)>& environment) {
    if (effectiveUserId != 0) return std::nullopt;
    const auto disabled = environment("QTWEBENGINE_DISABLE_SANDBOX");
    // Any value but an empty one or "0" counts as switched off, so "1" and "false" have the same
    // effect.
    if (disabled && !disabled->empty() && *disabled != "0") return std::nullopt;
    if (const auto flags = environment("QTWEBENGINE_CHROMIUM_FLAGS")) {
        // One of the flags, not a part of another one.
        std::size_t start = 0;
        // For "--a --no-sandbox" the first piece is 0 to 3; the next starts at 4, where find
        // returns npos and min cuts it to the size, 16, so the flag matches. After the last piece,
        // start is one past the size and the loop ends.
        while (start <= flags->size()) {
            const auto end = std::min(flags->find(' ', start), flags->size());
            if (flags->compare(start, end - start, "--no-sandbox") == 0) return std::nullopt;
            start = end + 1;
        }
    }
    return "The video player does not run as the root user with its sandbox on; the video opens in the browser instead.";
}

}  // namespace tessaloom
