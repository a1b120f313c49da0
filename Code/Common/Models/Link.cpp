/*
 * Converts a support link to its raw text and back; a new link needs a branch in both functions.
 */
#include "Code/Common/Models/Link.h"

namespace tessaloom {

std::string_view rawValue(Link link) { return link == Link::contactUs ? "contactUs" : "help"; }

std::optional<Link> linkFromRawValue(std::string_view raw) {
    if (raw == "contactUs") return Link::contactUs;
    if (raw == "help") return Link::help;
    return std::nullopt;
}

}  // namespace tessaloom
