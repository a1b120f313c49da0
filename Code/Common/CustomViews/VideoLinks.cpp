/*
 * Turns a video link into what a player loads. The functions form one chain: videoLoad takes the
 * identifier out of the link with videoIdentifier, hands it to videoEmbedAddress, and the first of
 * the two that yields nothing decides which error page is returned. Nothing is remembered between
 * calls; the hosts are read from the bundle by videoHosts and passed in each time.
 */
#include "Code/Common/CustomViews/VideoLinks.h"

#include <QUrl>
#include <QUrlQuery>

#include "Platform/BundleInfo.h"

namespace tessaloom {
namespace {

bool hostContains(const QString& host, const std::string& domain) {
    // QString::contains is true for an empty argument, so without the emptiness test an unset
    // domain would match every link. The comparison is case-sensitive and QUrl gives hosts in
    // lower case, so the domain must be lower case too.
    return !host.isEmpty() && !domain.empty() && host.contains(QString::fromStdString(domain));
}

}  // namespace

VideoHosts videoHosts(const platform::BundleInfo& bundle) {
    return {bundle.string("VIDEO_EMBED_HOST").value_or(""), bundle.string("VIDEO_LINK_DOMAIN").value_or(""),
            bundle.string("VIDEO_SHORT_LINK_DOMAIN").value_or("")};
}

std::optional<std::string> videoIdentifier(const std::string& link, const VideoHosts& hosts) {
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    if (link.empty() || !url.isValid()) {
        return std::nullopt;
    }
    const QString host = url.host();
    if (hostContains(host, hosts.linkDomain)) {
        const QString path = url.path();
        if (path.contains(QStringLiteral("/embed/"))) {
            // A path "/embed/abc" gives "abc"; the link's query plays no part in this case.
            return QString(path).remove(QStringLiteral("/embed/")).toStdString();
        }
        if (!url.hasQuery()) {
            return std::nullopt;
        }
        for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
            if (name == QStringLiteral("v")) {
                // The first "v" settles the result even when it is empty: "?v=&v=abc" gives none,
                // not "abc".
                if (value.isEmpty()) return std::nullopt;
                return value.toStdString();
            }
        }
        return std::nullopt;
    }
    if (hostContains(host, hosts.shortLinkDomain)) {
        const QString path = url.path();
        return path.isEmpty() ? std::string() : path.mid(1).toStdString();
    }
    return std::nullopt;
}

std::optional<std::string> videoEmbedAddress(const std::string& identifier, bool autoplay, bool isMuted,
                                             const VideoHosts& hosts) {
    if (hosts.embedHost.empty()) {
        return std::nullopt;
    }
    const std::string text = "https://" + hosts.embedHost + "/embed/" + identifier + "?autoplay=" + (autoplay ? "1" : "0") +
                             "&mute=" + (isMuted ? "1" : "0") + "&controls=1&rel=0&modestbranding=1";
    // The QUrl serves only as a check. The text is returned as it was built, so Qt's normalisation
    // never alters the address.
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.scheme() != QStringLiteral("https")) {
        return std::nullopt;
    }
    return text;
}

std::string videoErrorPage(VideoLinkError error) {
    const char* heading = error == VideoLinkError::invalidLink ? "Invalid video URL" : "Could not construct video URL";
    return std::string("<html><head><style>body{background:black;color:white;text-align:center;margin-top:40%;"
                       "font-family:sans-serif;}</style></head><body><h3>") +
           heading + "</h3></body></html>";
}

VideoLoad videoLoad(const std::string& link, bool autoplay, bool isMuted, const VideoHosts& hosts) {
    const auto identifier = videoIdentifier(link, hosts);
    if (!identifier) {
        return {std::nullopt, videoErrorPage(VideoLinkError::invalidLink)};
    }
    auto address = videoEmbedAddress(*identifier, autoplay, isMuted, hosts);
    if (!address) {
        return {std::nullopt, videoErrorPage(VideoLinkError::unbuildableAddress)};
    }
    return {std::move(address), {}};
}

}  // namespace tessaloom
