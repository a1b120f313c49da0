/*
 * Reads an information-screen link from a JSON object; the body is copied as received, and an
 * unreadable one becomes empty text.
 */
#include "API/models/SettingsLinkStorable.h"

namespace api {

SettingsLinkStorable SettingsLinkStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    SettingsLinkStorable link;
    link.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    link.name = container.decodeSafely<std::string>("name").value_or("");
    link.body = container.decodeSafely<std::string>("body").value_or("");
    return link;
}

}  // namespace api
