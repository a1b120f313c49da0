/*
 * Makes settings links from wire records, stored data or fakes, and hashes them.
 */
#include "Code/Common/Catalog/SettingsLink.h"

#include <random>

#include "BaseKit/Hashing.h"

namespace tessaloom {

SettingsLink SettingsLink::fromStorable(const api::SettingsLinkStorable& storable) {
    return SettingsLink{Id{storable.id}, storable.name, storable.body};
}

SettingsLink SettingsLink::makeFake() {
    std::random_device source;
    // Both ends are included. Random identifiers keep several loading rows apart in practice,
    // though a repeat is possible.
    std::uniform_int_distribution<std::int64_t> identifier(0, 9'999'999);
    return SettingsLink{Id{identifier(source)}, "Fake name", "https://www.youtube.com/watch?v=aqz-KE-bpKQ"};
}

// The keys must stay the same as those to_json writes, or saved links no longer read back.
SettingsLink SettingsLink::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    return SettingsLink{container.decode<Id>("id"), container.decode<std::string>("name"),
                        container.decode<std::string>("body")};
}

}  // namespace tessaloom

// Covers the same fields as equality, so equal links hash alike.
std::size_t std::hash<tessaloom::SettingsLink>::operator()(const tessaloom::SettingsLink& link) const noexcept {
    std::size_t seed = 0;
    basekit::hashInto(seed, link.id);
    basekit::hashInto(seed, link.name);
    basekit::hashInto(seed, link.body);
    return seed;
}
