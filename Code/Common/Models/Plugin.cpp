/*
 * Creates plugins from backend records, as placeholders and from stored JSON, and combines two
 * versions of one plugin. The constructor skips unknown kinds and sets no installed files; merging
 * can fill such gaps from the older copy. The decoder is stricter and throws on an unknown kind or
 * an unfit file path, since a stored path may later be removed from disk. Category::fromStorable
 * also uses makeMediaResource, so plugins and categories turn backend media into images by one
 * rule.
 */
#include "Code/Common/Models/Plugin.h"

#include <algorithm>
#include <random>

#include "API/transport/APIConfiguration.h"
#include "BaseKit/Hashing.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

namespace {

// Returns a reference to one of its arguments, so both must outlive the use of the result; merging
// copies it at once.
const std::string& nonEmptyOr(const std::string& preferred, const std::string& fallback) {
    return preferred.empty() ? fallback : preferred;
}

}  // namespace

std::string Plugin::Id::description() const { return unaflow::RecordDescription("Id").field("value", value).str(); }

basekit::S3MediaResource makeMediaResource(const api::Media& media) {
    // The signed address is used only when the plain one is empty; with both empty the key is
    // empty too. The reference points into the caller's media, which outlives this call.
    const std::string& key = media.mediaUrl.empty() ? media.signedUrl : media.mediaUrl;
    return basekit::S3MediaResource(basekit::S3MediaResource::Id{media.id}, key,
                                    basekit::S3MediaResource::Configs{api::kS3BucketMainName(), api::kCDNBaseURLPath()});
}

// Leaves triggerValue and fileURLs at their defaults, so a plugin fresh from the backend knows
// nothing of what is installed.
Plugin::Plugin(const api::PluginStorable& storable)
    : id{storable.id},
      name(storable.name),
      description(storable.description),
      shortDescription(storable.shortDescription),
      descriptionTitle(storable.descriptionTitle),
      descriptionVideoURL(storable.descriptionVideoURL),
      userGuideURL(storable.userGuideURL),
      previewSectionTitle(storable.previewSectionTitle),
      compatible(storable.compatible) {
    if (storable.image) image = makeMediaResource(*storable.image);
    for (const auto& kind : storable.pluginType) {
        // Unknown kinds are dropped without an error: one known and one unknown kind give a single
        // entry, and a record with only unknown kinds gives an empty list.
        if (const auto known = pluginTypeFromRawValue(kind.name)) type.push_back(*known);
    }
    if (storable.tutorial) tutorial = Tutorial::fromStorable(*storable.tutorial);
}

// Members not set here keep their defaults, so a placeholder has no tutorial and no installed
// files.
Plugin Plugin::makeFake() {
    std::random_device source;
    std::uniform_int_distribution<std::int64_t> identifier(0, 9'999'999);
    Plugin plugin;
    plugin.id = Id{identifier(source)};
    plugin.name = "Fake name";
    plugin.description = "A template to show while the real ones load.";
    // A fixed identifier, so that placeholders differ only in their own identifier.
    plugin.image = basekit::S3MediaResource(basekit::S3MediaResource::Id{0}, basekit::S3MediaResource::placeholderImagePath,
                                            basekit::S3MediaResource::Configs{api::kS3BucketMainName(), api::kCDNBaseURLPath()});
    plugin.type = {PluginType::effect};
    return plugin;
}

// Called on the older copy. The result starts as newer, so fields not handled below, such as id,
// name and type, are always newer's. The texts below fall back to the older value when newer's is
// empty, which means an empty text cannot clear one already held.
Plugin Plugin::merging(const Plugin& newer) const {
    Plugin result = newer;
    result.description = nonEmptyOr(newer.description, description);
    result.shortDescription = nonEmptyOr(newer.shortDescription, shortDescription);
    result.descriptionTitle = nonEmptyOr(newer.descriptionTitle, descriptionTitle);
    result.descriptionVideoURL = nonEmptyOr(newer.descriptionVideoURL, descriptionVideoURL);
    result.previewSectionTitle = nonEmptyOr(newer.previewSectionTitle, previewSectionTitle);
    result.compatible = nonEmptyOr(newer.compatible, compatible);
    if (!newer.tutorial) result.tutorial = tutorial;
    // A plugin built from a backend record has no paths, so an older copy with two installed files
    // still has both after the merge. A non-empty list replaces the old one whole; the two are not
    // joined.
    if (newer.fileURLs.empty()) result.fileURLs = fileURLs;
    return result;
}

// Prints only five fields; the long texts, image and tutorial are left out, so two different
// plugins can give the same description.
std::string Plugin::describe() const {
    return unaflow::RecordDescription("Plugin")
        .field("id", id)
        .field("name", name)
        .field("type", type)
        .field("triggerValue", triggerValue)
        .field("fileURLs", fileURLs)
        .str();
}

std::string describe(const Plugin& plugin) { return plugin.describe(); }

// Only "image" and "tutorial" are read as optional. An exception leaves the function before
// anything is returned, so a caller never receives a half-filled plugin.
Plugin Plugin::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    Plugin plugin;
    plugin.id = container.decode<Id>("id");
    plugin.name = container.decode<std::string>("name");
    plugin.description = container.decode<std::string>("description");
    plugin.image = container.decodeIfPresent<basekit::S3MediaResource>("image");
    // Kept for the error below, so that a bad entry is reported against "type" and not against the
    // whole plugin.
    const auto kinds = container.memberDecoder("type");
    for (const auto& raw : container.decode<std::vector<std::string>>("type")) {
        const auto kind = pluginTypeFromRawValue(raw);
        // Unlike the backend constructor, one unknown kind rejects the whole plugin.
        if (!kind) throw kinds.corrupted("unknown plugin type \"" + raw + "\"");
        plugin.type.push_back(*kind);
    }
    plugin.shortDescription = container.decode<std::string>("shortDescription");
    plugin.descriptionTitle = container.decode<std::string>("descriptionTitle");
    plugin.descriptionVideoURL = container.decode<std::string>("descriptionVideoURL");
    plugin.userGuideURL = container.decode<std::string>("userGuideURL");
    plugin.tutorial = container.decodeIfPresent<Tutorial>("tutorial");
    plugin.previewSectionTitle = container.decode<std::string>("previewSectionTitle");
    plugin.compatible = container.decode<std::string>("compatible");
    plugin.triggerValue = container.decode<std::string>("triggerValue");
    const auto files = container.memberDecoder("fileURLs");
    // Each path must pass both checks before it is added, and one bad path fails the plugin
    // instead of being skipped. An empty list is accepted.
    for (const auto& path : container.decode<std::vector<std::string>>("fileURLs")) {
        std::filesystem::path file(path);
        // Installed files are always stored absolute; anything else did not come from us.
        if (!file.is_absolute()) throw files.corrupted("installed file is not an absolute path: \"" + path + "\"");
        // The system would read such a path only up to a NUL, a line break would split it in the
        // manifest: removing it could reach another path than the one stored.
        if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
            // Thrown for bytes 0x00 to 0x1F and 0x7F. The cast to unsigned above matters: where
            // char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
            // character.
            throw files.corrupted("installed file holds a control character");
        }
        plugin.fileURLs.push_back(std::move(file));
    }
    return plugin;
}

}  // namespace tessaloom

// The installed paths and trigger value take part, so changing them on a plugin that serves as a
// key in an unordered container would break its lookup.
std::size_t std::hash<tessaloom::Plugin>::operator()(const tessaloom::Plugin& plugin) const noexcept {
    std::size_t seed = 0;
    basekit::hashInto(seed, plugin.id);
    basekit::hashInto(seed, plugin.name);
    basekit::hashInto(seed, plugin.description);
    basekit::hashInto(seed, plugin.image);
    basekit::hashInto(seed, plugin.type);
    basekit::hashInto(seed, plugin.shortDescription);
    basekit::hashInto(seed, plugin.descriptionTitle);
    basekit::hashInto(seed, plugin.descriptionVideoURL);
    basekit::hashInto(seed, plugin.userGuideURL);
    basekit::hashInto(seed, plugin.tutorial);
    basekit::hashInto(seed, plugin.previewSectionTitle);
    basekit::hashInto(seed, plugin.compatible);
    basekit::hashInto(seed, plugin.triggerValue);
    basekit::hashInto(seed, plugin.fileURLs);
    return seed;
}
