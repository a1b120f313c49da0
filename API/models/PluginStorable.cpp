/*
 * Maps the backend's plugin object onto the struct one member at a time with decodeSafely, so that
 * a bad member does not cost the caller the plugin. Several JSON names differ from the member
 * names, so a renamed member must keep its key here.
 */
#include "API/models/PluginStorable.h"

namespace api {

PluginStorable PluginStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    PluginStorable plugin;
    // A missing id and a real 0 look the same afterwards.
    plugin.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    plugin.name = container.decodeSafely<std::string>("name").value_or("");
    plugin.description = container.decodeSafely<std::string>("description").value_or("");
    // The types are decoded as one vector, so a single bad element leaves the plugin with none.
    plugin.pluginType = container.decodeSafely<std::vector<PluginTypeStorable>>("types").value_or(std::vector<PluginTypeStorable>{});
    plugin.shortDescription = container.decodeSafely<std::string>("short_description").value_or("");
    plugin.descriptionTitle = container.decodeSafely<std::string>("description_title").value_or("");
    plugin.descriptionVideoURL = container.decodeSafely<std::string>("description_video_url").value_or("");
    plugin.userGuideURL = container.decodeSafely<std::string>("user_guide_url").value_or("");
    // No value_or here or for the image: callers must check for a value before use.
    plugin.tutorial = container.decodeSafely<TutorialStorable>("tutorial");
    plugin.image = container.decodeSafely<Media>("image");
    plugin.previewSectionTitle = container.decodeSafely<std::string>("preview_sections_title").value_or("");
    plugin.compatible = container.decodeSafely<std::string>("compatibility_info").value_or("");
    return plugin;
}

}  // namespace api
