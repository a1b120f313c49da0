#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "API/models/PluginStorable.h"
#include "UnaflowCore/runtime/Publisher.h"

// The plugin endpoints: catalog lists (filtered by plugin type, sorted, searched by name), the
// plugins of a category, one plugin, recommendations, the user's library, removing a plugin from it
// and a plugin's download link. The token goes into "Authorization" as given, an empty one included.
// An empty `sortBy`, `pluginType` or `query` means "not given" and its query item is left out, except
// that loadPluginsByCategory always sends "sort_by". Blocking and publisher forms as in
// AuthAPIClient.
namespace api::PluginsAPIClient {

std::vector<PluginStorable> loadPlugins(std::string_view token, std::string_view sortBy, std::string_view pluginType,
                                        std::string_view query, std::int64_t page, std::int64_t perPage,
                                        std::stop_token stop);
std::vector<PluginStorable> loadPluginsByCategory(std::string_view token, std::int64_t category, std::string_view sortBy,
                                                  std::int64_t page, std::int64_t perPage, std::int64_t itemsLimit,
                                                  std::stop_token stop);
PluginStorable loadPlugin(std::int64_t id, std::string_view token, std::stop_token stop);
void deletePlugin(std::int64_t id, std::string_view token, std::stop_token stop);
std::vector<PluginStorable> loadRecommendations(std::int64_t pluginId, std::string_view token, std::int64_t page,
                                                std::int64_t perPage, std::int64_t itemsLimit, std::stop_token stop);
std::vector<PluginStorable> loadUserPlugins(std::string_view token, std::int64_t userId, std::string_view sortBy,
                                            std::string_view query, std::int64_t page, std::int64_t perPage,
                                            std::stop_token stop);

// The address of the plugin's archive: the text under "download_link", or the whole body when it is
// a bare JSON text. The address must be https (APIError::Kind::invalidURL otherwise), since the
// caller fetches it.
std::string pluginDownload(std::string_view token, std::int64_t id, std::stop_token stop);

unaflow::Publisher<std::vector<PluginStorable>> loadPluginsPublisher(std::string token, std::string sortBy,
                                                                     std::string pluginType, std::string query,
                                                                     std::int64_t page, std::int64_t perPage);
unaflow::Publisher<std::vector<PluginStorable>> loadPluginsByCategoryPublisher(std::string token, std::int64_t category,
                                                                               std::string sortBy, std::int64_t page,
                                                                               std::int64_t perPage,
                                                                               std::int64_t itemsLimit);
unaflow::Publisher<PluginStorable> loadPluginPublisher(std::int64_t id, std::string token);
unaflow::Publisher<std::monostate> deletePluginPublisher(std::int64_t id, std::string token);
unaflow::Publisher<std::vector<PluginStorable>> loadRecommendationsPublisher(std::int64_t pluginId, std::string token,
                                                                             std::int64_t page, std::int64_t perPage,
                                                                             std::int64_t itemsLimit);
unaflow::Publisher<std::vector<PluginStorable>> loadUserPluginsPublisher(std::string token, std::int64_t userId,
                                                                         std::string sortBy, std::string query,
                                                                         std::int64_t page, std::int64_t perPage);
// The download link through the payload member "download_link" (a body without it fails).
unaflow::Publisher<std::string> pluginDownloadPublisher(std::string token, std::int64_t id);

}  // namespace api::PluginsAPIClient
