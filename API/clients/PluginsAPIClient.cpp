/*
 * Lists, loads and deletes plugins and obtains their download links. The list calls share one
 * path: paging supplies the first two query items, further filters are appended, and detail::paged
 * caps the kept records at perPage before loadPayload sends the request and decodes the named
 * member. Every blocking call has a publisher counterpart that runs on the task pool. Download
 * links pass through ServerURL::requireFetchable before they reach the caller.
 */
#include "API/clients/PluginsAPIClient.h"

#include "API/transport/APIParameterKey.h"
#include "API/clients/ClientSupport.h"
#include "API/transport/ServerURL.h"
#include "API/transport/TaskPublisher.h"
#include "BaseKit/JSONDecoder.h"

namespace api::PluginsAPIClient {

namespace {

using detail::decimal;
using Plugins = std::vector<PluginStorable>;

using detail::key;

// An empty text counts as not given and adds no item, so this cannot be used to send a parameter
// with an empty value.
void addWhenGiven(URLRequest::QueryTable& query, APIParameterKey parameter, std::string_view value) {
    if (!value.empty()) {
        query.emplace_back(key(parameter), std::string(value));
    }
}

// Begins each list query here; page 3 with perPage 25 gives two items with the values "3" and
// "25", to which callers append theirs.
URLRequest::QueryTable paging(std::int64_t page, std::int64_t perPage) {
    return {{key(APIParameterKey::page), decimal(page)}, {key(APIParameterKey::perPage), decimal(perPage)}};
}

}  // namespace

// The three texts are optional; with all of them empty the query carries nothing but the paging
// items.
Plugins loadPlugins(std::string_view token, std::string_view sortBy, std::string_view pluginType, std::string_view query,
                    std::int64_t page, std::int64_t perPage, std::stop_token stop) {
    auto items = paging(page, perPage);
    addWhenGiven(items, APIParameterKey::pluginType, pluginType);
    addWhenGiven(items, APIParameterKey::sortBy, sortBy);
    addWhenGiven(items, APIParameterKey::nameQuery, query);
    return detail::loadPayload<Plugins>(detail::paged(detail::request(APIEndpoint::plugins(), "GET", items, token), perPage),
                                        "plugins", std::move(stop));
}

Plugins loadPluginsByCategory(std::string_view token, std::int64_t category, std::string_view sortBy, std::int64_t page,
                              std::int64_t perPage, std::int64_t itemsLimit, std::stop_token stop) {
    auto items = paging(page, perPage);
    // itemsLimit only reaches the backend; unlike perPage it sets no ceiling on the decoded
    // answer.
    items.emplace_back(key(APIParameterKey::itemsLimit), decimal(itemsLimit));
    // Added directly and not through addWhenGiven, so an empty sortBy is still sent as an item
    // with an empty value.
    items.emplace_back(key(APIParameterKey::sortBy), std::string(sortBy));
    return detail::loadPayload<Plugins>(
        detail::paged(detail::request(APIEndpoint::categoryPlugins(category), "GET", items, token), perPage), "plugins", std::move(stop));
}

PluginStorable loadPlugin(std::int64_t id, std::string_view token, std::stop_token stop) {
    return detail::loadPayload<PluginStorable>(detail::request(APIEndpoint::plugin(id), "GET", {}, token),
                                               "plugin", std::move(stop));
}

// Addresses the same endpoint as loadPlugin; only the HTTP method differs. An answer that fails
// the check throws, so a normal return means the backend accepted the deletion.
void deletePlugin(std::int64_t id, std::string_view token, std::stop_token stop) {
    detail::request(APIEndpoint::plugin(id), "DELETE", {}, token).loadValidResult(std::move(stop));
}

Plugins loadRecommendations(std::int64_t pluginId, std::string_view token, std::int64_t page, std::int64_t perPage,
                            std::int64_t itemsLimit, std::stop_token stop) {
    auto items = paging(page, perPage);
    items.emplace_back(key(APIParameterKey::itemsLimit), decimal(itemsLimit));
    // The list sits under "recommendations" in this answer, though its elements decode as ordinary
    // plugins.
    return detail::loadPayload<Plugins>(
        detail::paged(detail::request(APIEndpoint::recommendations(pluginId), "GET", items, token), perPage), "recommendations",
        std::move(stop));
}

Plugins loadUserPlugins(std::string_view token, std::int64_t userId, std::string_view sortBy, std::string_view query,
                        std::int64_t page, std::int64_t perPage, std::stop_token stop) {
    auto items = paging(page, perPage);
    addWhenGiven(items, APIParameterKey::sortBy, sortBy);
    addWhenGiven(items, APIParameterKey::nameQuery, query);
    return detail::loadPayload<Plugins>(detail::paged(detail::request(APIEndpoint::userPlugins(userId), "GET", items, token), perPage),
                                        "plugins", std::move(stop));
}

// Yields the link and does not fetch the plugin's bytes. The steps run in a fixed order: the
// status is checked before unwrapData looks for "download_link", so a rejected answer surfaces as
// its own error and not as a missing member.
std::string pluginDownload(std::string_view token, std::int64_t id, std::stop_token stop) {
    const HTTPAnswer answer = detail::request(APIEndpoint::download(id), "GET", {}, token).send(std::move(stop));
    const basekit::Bytes& checked = validateResponse(answer.data, &answer.response);
    const auto link = basekit::JSONDecoder().decode<std::string>(std::span<const std::byte>(unwrapData("download_link", checked)));
    // Refuses an address that is not https by throwing, so a caller does not receive such a link.
    return ServerURL::requireFetchable(link);
}

// The captured copies keep the text alive until the blocking call, which takes only views, has
// finished.
unaflow::Publisher<Plugins> loadPluginsPublisher(std::string token, std::string sortBy, std::string pluginType,
                                                 std::string query, std::int64_t page, std::int64_t perPage) {
    return taskPublisher<Plugins>(
        [=](std::stop_token stop) { return loadPlugins(token, sortBy, pluginType, query, page, perPage, stop); });
}

unaflow::Publisher<Plugins> loadPluginsByCategoryPublisher(std::string token, std::int64_t category, std::string sortBy,
                                                           std::int64_t page, std::int64_t perPage,
                                                           std::int64_t itemsLimit) {
    return taskPublisher<Plugins>([=](std::stop_token stop) {
        return loadPluginsByCategory(token, category, sortBy, page, perPage, itemsLimit, stop);
    });
}

unaflow::Publisher<PluginStorable> loadPluginPublisher(std::int64_t id, std::string token) {
    return taskPublisher<PluginStorable>([=](std::stop_token stop) { return loadPlugin(id, token, stop); });
}

unaflow::Publisher<std::monostate> deletePluginPublisher(std::int64_t id, std::string token) {
    return taskPublisher<std::monostate>([=](std::stop_token stop) {
        deletePlugin(id, token, stop);
        return std::monostate{};
    });
}

unaflow::Publisher<Plugins> loadRecommendationsPublisher(std::int64_t pluginId, std::string token, std::int64_t page,
                                                         std::int64_t perPage, std::int64_t itemsLimit) {
    return taskPublisher<Plugins>(
        [=](std::stop_token stop) { return loadRecommendations(pluginId, token, page, perPage, itemsLimit, stop); });
}

unaflow::Publisher<Plugins> loadUserPluginsPublisher(std::string token, std::int64_t userId, std::string sortBy,
                                                     std::string query, std::int64_t page, std::int64_t perPage) {
    return taskPublisher<Plugins>(
        [=](std::stop_token stop) { return loadUserPlugins(token, userId, sortBy, query, page, perPage, stop); });
}

unaflow::Publisher<std::string> pluginDownloadPublisher(std::string token, std::int64_t id) {
    return taskPublisher<std::string>([=](std::stop_token stop) {
        // Goes through loadPayload and does not call pluginDownload, so a change to how links are
        // obtained has to be made in both places.
        const auto link = detail::loadPayload<std::string>(
            detail::request(APIEndpoint::download(id), "GET", {}, token), "download_link", stop);
        return ServerURL::requireFetchable(link);
    });
}

}  // namespace api::PluginsAPIClient
