/*
 * Chooses a button's fill from its type and hashes an action consistently with its equality. Both
 * the hash and the equality use title and type only, since a std::function cannot be compared with
 * another.
 */
#include "Code/Common/UIKit/TessaloomActionData.h"

#include "Code/Common/UIKit/NamedColors.h"

namespace tessaloom {

captions::Color TessaloomActionData::color() const {
    if (const auto* custom = std::get_if<Custom>(&type)) return custom->color;
    if (isDestructive()) return NamedColors::warning();
    return NamedColors::tlPrimary();
}

}  // namespace tessaloom

std::size_t std::hash<tessaloom::TessaloomActionData>::operator()(const tessaloom::TessaloomActionData& action) const noexcept {
    using tessaloom::TessaloomActionData;
    std::size_t seed = std::hash<std::string>{}(action.title);
    // Each step mixes in the shifted seed, so the order of the combined values affects the result.
    const auto combine = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    if (std::holds_alternative<TessaloomActionData::Primary>(action.type)) {
        combine(0);
    } else if (std::holds_alternative<TessaloomActionData::Destructive>(action.type)) {
        combine(1);
    } else {
        const auto& color = std::get<TessaloomActionData::Custom>(action.type).color;
        combine(2);
        // Equal colours must hash alike, which holds even for 0.0 and -0.0 because std::hash gives
        // equal doubles the same result.
        for (double channel : {color.red, color.green, color.blue, color.alpha}) combine(std::hash<double>{}(channel));
    }
    return seed;
}
