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

// A sample record that mixes the ways of reading a member: decode for the required id,
// decodeSafely and decodeSafelyIfPresent for the looser members, and decodeIfPresent for the date.
// One body can thus reach them all.
struct Plugin {
    std::int64_t id = 0;
    std::optional<std::string> name;
    std::optional<std::int64_t> downloads;
    std::optional<double> rating;
    std::optional<std::vector<std::string>> tags;
    std::optional<std::chrono::system_clock::time_point> updatedAt;

    static Plugin decode(const basekit::Decoder& decoder) {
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

// Decodes the body as T and drops the value, since what counts is how the call ends. A wider catch
// would hide the very faults this looks for.
template <class T>
void attempt(basekit::JSONDecoder& decoder, const basekit::Bytes& body, const char* unwrapBy) {
    try {
        (void)basekit::decodePayload<T>(decoder, body, unwrapBy);
    } catch (const basekit::DecodingError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The selector comes from the first byte, so an empty input has to leave before that read.
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    // With a single input byte both pointers meet and the body is empty, so that case gets decoded
    // too.
    const basekit::Bytes body(reinterpret_cast<const std::byte*>(data + 1), reinterpret_cast<const std::byte*>(data + size));
    static const char* const names[] = {"", "plugins", "plugin", "user", "items", "sections"};
    // The remainder picks one of the six names, and the two high bits pick the settings below. For
    // example 0xC1 is 193 and 193 % 6 is 1, which selects plugins with the snake-case decoder and
    // ISO 8601 dates.
    const char* unwrapBy = names[selector % 6];

    basekit::JSONDecoder decoder = (selector & 0x40) != 0 ? basekit::JSONDecoder::snakeCaseDecoder() : basekit::JSONDecoder();
    decoder.dateDecodingStrategy = (selector & 0x80) != 0 ? basekit::DateDecodingStrategy::iso8601
                                                          : basekit::DateDecodingStrategy::deferredToDate;
    // The same body is tried as a list of records, one record, a map of numbers, a lone small
    // number and raw JSON. Because attempt absorbs a DecodingError, a body that fails one shape
    // still reaches the others and the helpers after them, which take the body without a decoder.
    attempt<std::vector<Plugin>>(decoder, body, unwrapBy);
    attempt<Plugin>(decoder, body, unwrapBy);
    attempt<std::map<std::string, std::int32_t>>(decoder, body, unwrapBy);
    attempt<std::uint8_t>(decoder, body, unwrapBy);
    attempt<nlohmann::ordered_json>(decoder, body, unwrapBy);

    (void)basekit::unwrapJSONDataBy(body, unwrapBy);
    (void)basekit::applyBlockForEachJSONObject(body, [](nlohmann::ordered_json& object) { object["seen"] = true; });
    (void)basekit::queryDict(basekit::toString(body));
    return 0;
}
