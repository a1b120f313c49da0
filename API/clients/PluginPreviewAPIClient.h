/*
 * Declares paged reading of plugin previews at two levels: sections are looked up by plugin id,
 * single previews by section id. The blocking functions take a stop token and must not run on a
 * thread that has to stay responsive; the publishers take owned strings because their work happens
 * later.
 */
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "API/models/PluginPreviewSectionStorable.h"
#include "API/models/PluginPreviewStorable.h"
#include "UnaflowCore/runtime/Publisher.h"

// The preview sections of a plugin's page (each with its first `itemsLimit` previews) and the
// previews of one section, page by page. Blocking and publisher forms as in AuthAPIClient.
namespace api::PluginPreviewAPIClient {

// itemsLimit bounds the previews inside each section, perPage the sections themselves.
std::vector<PluginPreviewSectionStorable> loadSections(std::int64_t pluginId, std::string_view token, std::int64_t page,
                                                       std::int64_t perPage, std::int64_t itemsLimit,
                                                       std::stop_token stop);
// Expects a section's id; a plugin id has the same integer type, so the compiler will not catch a
// mix-up.
std::vector<PluginPreviewStorable> loadSectionDetails(std::int64_t sectionId, std::string_view token, std::int64_t page,
                                                      std::int64_t perPage, std::stop_token stop);

// Cold: no request goes out until something subscribes.
unaflow::Publisher<std::vector<PluginPreviewSectionStorable>> loadSectionsPublisher(std::int64_t pluginId,
                                                                                    std::string token, std::int64_t page,
                                                                                    std::int64_t perPage,
                                                                                    std::int64_t itemsLimit);
unaflow::Publisher<std::vector<PluginPreviewStorable>> loadSectionDetailsPublisher(std::int64_t sectionId,
                                                                                   std::string token, std::int64_t page,
                                                                                   std::int64_t perPage);

}  // namespace api::PluginPreviewAPIClient
