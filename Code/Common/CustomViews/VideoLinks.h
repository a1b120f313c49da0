#pragma once

#include <optional>
#include <string>

namespace platform {
class BundleInfo;
}

namespace tessaloom {

// The video service's hosts, from the bundle. An empty host matches no link (and an empty embed
// host builds no address): an unset build never plays anything rather than everything.
struct VideoHosts {
    std::string embedHost;        // the privacy-enhanced embed host, reached over HTTPS
    std::string linkDomain;       // contained in the hosts of the service's long links
    std::string shortLinkDomain;  // the short-link domain
};

// The hosts under "VIDEO_EMBED_HOST", "VIDEO_LINK_DOMAIN" and "VIDEO_SHORT_LINK_DOMAIN"; a missing
// entry is empty.
VideoHosts videoHosts(const platform::BundleInfo& bundle);

// The video's identifier in a link as the backend gives it:
//   - a host containing `linkDomain`: the path with every "/embed/" removed when it holds one, else
//     the value of the first query item named exactly "v" (none without one or without a value).
//     Such a link never falls through to the short-link rule;
//   - a host containing `shortLinkDomain`: the path without its leading character;
//   - anything else, or text that does not parse: none.
// The identifier is taken as it comes: not trimmed, validated or escaped.
std::optional<std::string> videoIdentifier(const std::string& link, const VideoHosts& hosts);

// The player's address: https://<embedHost>/embed/<identifier>?autoplay=…&mute=…&controls=1&rel=0&modestbranding=1.
// None when it does not parse as a URL with a host (an identifier that breaks it, or no embed host).
std::optional<std::string> videoEmbedAddress(const std::string& identifier, bool autoplay, bool isMuted,
                                             const VideoHosts& hosts);

enum class VideoLinkError { invalidLink, unbuildableAddress };

// The black page shown instead of a player: one white centred heading. Loaded as text with no base.
std::string videoErrorPage(VideoLinkError error);

// What a player loads for a link: the address, or the error page's HTML.
struct VideoLoad {
    std::optional<std::string> address;
    std::string errorPage;  // set exactly when there is no address
};
VideoLoad videoLoad(const std::string& link, bool autoplay, bool isMuted, const VideoHosts& hosts);

}  // namespace tessaloom
