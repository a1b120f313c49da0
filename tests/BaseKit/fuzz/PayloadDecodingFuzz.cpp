// Feeds arbitrary bytes to the payload decoding the API client runs on every answer: the first byte
// picks the member name and the settings, the rest is the body. Any outcome but a DecodingError (or a
// value) is a fault: a crash, a sanitizer report, or another exception escaping.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONObjectUtilities.h"
#include "BaseKit/PayloadDecoding.h"
#include "BaseKit/URLUtilities.h"

namespace {

struct Plugin {
    std::int64_t id = 0;
    std::optional<std::string> name;
    std::optional<std::int64_t> downloads;
    std::optional<double> rating;
    std::optional<std::vector<std::string>> tags;
    std::optional<std::chrono::system_clock::time_point> updatedAt;

    static Plugin decode(const BaseKit::Decoder& decoder) {
        const auto container = decoder.container();
        Plugin plugin;
        plugin.id = container.decode<std::int64_t>("id");
        plugin.name = container.decodeSafely<std::string>("name");
        plugin.downloads = container.decodeSafely<std::int64_t>("downloads");
        plugin.rating = container.decodeSafelyIfPresent<double>("rating");
        plugin.tags = container.decodeSafely<std::vector<std::string>>("tags");
        plugin.updatedAt = container.decodeIfPresent<std::chrono::system_clock::time_point>("updated_at");
        return plugin;
    }
};

template <class T>
void attempt(BaseKit::JSONDecoder& decoder, const BaseKit::Bytes& body, const char* unwrapBy) {
    try {
        (void)BaseKit::decodePayload<T>(decoder, body, unwrapBy);
    } catch (const BaseKit::DecodingError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    const BaseKit::Bytes body(reinterpret_cast<const std::byte*>(data + 1), reinterpret_cast<const std::byte*>(data + size));
    static const char* const names[] = {"", "plugins", "plugin", "user", "items", "sections"};
    const char* unwrapBy = names[selector % 6];

    BaseKit::JSONDecoder decoder = (selector & 0x40) != 0 ? BaseKit::JSONDecoder::snakeCaseDecoder() : BaseKit::JSONDecoder();
    decoder.dateDecodingStrategy = (selector & 0x80) != 0 ? BaseKit::DateDecodingStrategy::iso8601
                                                          : BaseKit::DateDecodingStrategy::deferredToDate;
    attempt<std::vector<Plugin>>(decoder, body, unwrapBy);
    attempt<Plugin>(decoder, body, unwrapBy);
    attempt<std::map<std::string, std::int32_t>>(decoder, body, unwrapBy);
    attempt<std::uint8_t>(decoder, body, unwrapBy);
    attempt<nlohmann::ordered_json>(decoder, body, unwrapBy);

    (void)BaseKit::unwrapJSONDataBy(body, unwrapBy);
    (void)BaseKit::applyBlockForEachJSONObject(body, [](nlohmann::ordered_json& object) { object["seen"] = true; });
    (void)BaseKit::queryDict(BaseKit::toString(body));
    return 0;
}
