/*
 * Fetches plugin previews in two steps, first the sections of a plugin and then the previews
 * within one section. Each request is given its size limits twice: as query items for the backend,
 * and through detail::paged as a ceiling on what is kept of the answer, so an oversized answer
 * cannot yield more records than were asked for. The publisher forms run the blocking calls on the
 * task pool.
 */
#include "API/clients/PluginPreviewAPIClient.h"

#include "API/transport/APIParameterKey.h"
#include "API/clients/ClientSupport.h"
#include "API/transport/TaskPublisher.h"

namespace api::PluginPreviewAPIClient {

namespace {

using Sections = std::vector<PluginPreviewSectionStorable>;
using Previews = std::vector<PluginPreviewStorable>;

using detail::item;

}  // namespace

Sections loadSections(std::int64_t pluginId, std::string_view token, std::int64_t page, std::int64_t perPage,
                      std::int64_t itemsLimit, std::stop_token stop) {
    const URLRequest::QueryTable items = {item(APIParameterKey::page, page), item(APIParameterKey::perPage, perPage),
                                          item(APIParameterKey::itemsLimit, itemsLimit)};
    // Two ceilings apply: perPage to the sections and itemsLimit to the "plugin_previews" list
    // inside each. With perPage 10 and itemsLimit 5, at most 50 previews survive.
    return detail::loadPayload<Sections>(
        detail::paged(detail::request(APIEndpoint::pluginPreviewSections(pluginId), "GET", items, token), perPage,
                      {{"plugin_previews", itemsLimit}}),
        "plugin_preview_sections", std::move(stop));
}

Previews loadSectionDetails(std::int64_t sectionId, std::string_view token, std::int64_t page, std::int64_t perPage,
                            std::stop_token stop) {
    const URLRequest::QueryTable items = {item(APIParameterKey::page, page), item(APIParameterKey::perPage, perPage)};
    // Here "plugin_previews" is the payload itself, not a nested list, so perPage alone limits it.
    return detail::loadPayload<Previews>(
        detail::paged(detail::request(APIEndpoint::pluginPreviews(sectionId), "GET", items, token), perPage), "plugin_previews",
        std::move(stop));
}

unaflow::Publisher<Sections> loadSectionsPublisher(std::int64_t pluginId, std::string token, std::int64_t page,
                                                   std::int64_t perPage, std::int64_t itemsLimit) {
    return taskPublisher<Sections>(
        [=](std::stop_token stop) { return loadSections(pluginId, token, page, perPage, itemsLimit, stop); });
}

unaflow::Publisher<Previews> loadSectionDetailsPublisher(std::int64_t sectionId, std::string token, std::int64_t page,
                                                         std::int64_t perPage) {
    return taskPublisher<Previews>(
        [=](std::stop_token stop) { return loadSectionDetails(sectionId, token, page, perPage, stop); });
}

}  // namespace api::PluginPreviewAPIClient
