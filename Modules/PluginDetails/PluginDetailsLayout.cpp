/*
 * Holds the plugin page's size arithmetic, its compact rule, the check of video links and the text
 * form of the namespace identifiers. The functions keep no state, so callers pass in the widths
 * and the current compact flag.
 */
#include "Modules/PluginDetails/PluginDetailsLayout.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QUrl>

namespace tessaloom {

// A page 1000 wide gives 480; 800 gives 384, raised to 400; 1700 gives 816, cut to 774.
double PluginDetailsLayout::videoWidth(double pageWidth) { return std::clamp(pageWidth * 0.48, 400.0, 774.0); }

// Starts from the page width and not from videoWidth, so the clamp has no effect here: at 2000 the
// height is 960 × 0.57 = 547.2, while the width stays 774.
double PluginDetailsLayout::videoHeight(double pageWidth) { return pageWidth * 0.48 * 0.57; }

// A video 600 wide gives 30. For widths from videoWidth the upper bound is not reached, since 774
// × 0.05 = 38.7.
double PluginDetailsLayout::rowSpacing(double videoWidth) { return std::clamp(videoWidth * 0.05, 20.0, 40.0); }

int PluginDetailsLayout::nameFontSize(double pageWidth) { return pageWidth < largeNameWidth ? nameSize : largeNameSize; }

// 1199 gives compact and 1201 regular whatever the flag was; only at exactly 1200 does the old
// flag decide.
bool PluginDetailsLayout::compactAfterReport(bool isCompact, double width) {
    if (width <= compactThreshold && !isCompact) return true;
    if (width >= compactThreshold && isCompact) return false;
    return isCompact;
}

std::optional<std::string> PluginDetailsLayout::videoAddress(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // StrictMode refuses malformed text where the default mode would try to repair it. The
    // returned address is percent-encoded, so it can differ from the text passed in.
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url.toString(QUrl::FullyEncoded).toStdString();
}

namespace {

// Both conversions read this one table. A new case needs an entry here and a larger array size;
// without the entry its text is not recognised and rawValue returns an empty string.
constexpr std::array<std::pair<PluginDetailsNamespaceId, const char*>, 3> pluginDetailsNamespaceNames{{
    {PluginDetailsNamespaceId::installArea, "installArea"},
    {PluginDetailsNamespaceId::userGuideButton, "userGuideButton"},
    {PluginDetailsNamespaceId::contactSupportButton, "contactSupportButton"},
}};

}  // namespace

std::optional<PluginDetailsNamespaceId> namespaceIdFromRawValue(const std::string& text) {
    for (const auto& [id, name] : pluginDetailsNamespaceNames) {
        if (text == name) return id;
    }
    return std::nullopt;
}

std::string rawValue(PluginDetailsNamespaceId id) {
    for (const auto& [known, name] : pluginDetailsNamespaceNames) {
        if (known == id) return name;
    }
    return {};
}

}  // namespace tessaloom
