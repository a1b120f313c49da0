/*
 * Turns the backend's record of a media group into an in-memory section, converting each nested
 * preview through PluginPreview, and supplies the loading placeholder, log text and hash. The
 * count and the list are carried over separately and never reconciled, so the count must not be
 * used as a bound for indexing the list.
 */
#include "Code/Common/Models/PluginPreviewSection.h"

#include <algorithm>
#include <limits>

#include "BaseKit/Faking.h"
#include "BaseKit/Hashing.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

PluginPreviewSection PluginPreviewSection::fromStorable(const api::PluginPreviewSectionStorable& storable) {
    PluginPreviewSection section;
    section.id = Id{storable.id};
    section.name = storable.name;
    // The clamp works in 64 bits, before the narrowing cast: with a 32-bit int, a count of
    // 3,000,000,000 becomes 2,147,483,647, where a bare cast would wrap to -1,294,967,296.
    section.itemsCount = static_cast<int>(std::clamp<std::int64_t>(storable.itemsCount, std::numeric_limits<int>::min(),
                                                                   std::numeric_limits<int>::max()));
    section.pluginPreviews.reserve(storable.pluginPreviews.size());
    for (const auto& preview : storable.pluginPreviews) section.pluginPreviews.push_back(PluginPreview::fromStorable(preview));
    return section;
}

PluginPreviewSection PluginPreviewSection::makeFake() {
    return PluginPreviewSection{Id{-1}, "Fake name", 10, basekit::fakeItems<PluginPreview>(10)};
}

std::string PluginPreviewSection::description() const {
    return unaflow::RecordDescription("PluginPreviewSection")
        .field("id", id)
        .field("name", name)
        .field("itemsCount", itemsCount)
        .field("pluginPreviews", pluginPreviews)
        .str();
}

}  // namespace tessaloom

std::size_t std::hash<tessaloom::PluginPreviewSection>::operator()(const tessaloom::PluginPreviewSection& section) const noexcept {
    std::size_t seed = 0;
    basekit::hashInto(seed, section.id);
    basekit::hashInto(seed, section.name);
    basekit::hashInto(seed, section.itemsCount);
    basekit::hashInto(seed, section.pluginPreviews);
    return seed;
}
