/*
 * Adds the plugin endpoints to the test backend: lists of all plugins, of a category or of a
 * user's library, single records, recommendations, and the download of archives. The three lists
 * share pluginList, which filters and sorts; the handlers then cut the page and convert it to
 * public records. A user's library is an array of plugin ids in the user record: asking for a
 * download link adds to it, and DELETE takes away from it. The "_backend" member of a stored
 * plugin holds its categories, recommendations and archive name.
 */
#include "tests/support/backend/BackendState.h"

#include <algorithm>

namespace testsupport::detail {

namespace {

// An empty type means no filter, so even a plugin without types passes. Otherwise one entry with
// exactly this name is enough.
bool hasPluginType(const json& plugin, const std::string& type) {
    if (type.empty()) {
        return true;
    }
    for (const auto& entry : plugin.value("types", json::array())) {
        if (entry.value("name", std::string()) == type) {
            return true;
        }
    }
    return false;
}

// With only left null, every plugin is a candidate; with an empty vector, none is, so an empty
// library gives an empty list and not the whole catalog. The result follows the order of
// state.plugins and then sort_by, never the order of the ids, and an id given twice still yields
// one plugin.
json pluginList(BackendState& state, const httplib::Request& request, const std::vector<std::int64_t>* only) {
    const auto type = request.get_param_value("plugin_type");
    const auto query = request.get_param_value("name_query");
    json list = json::array();
    for (const auto& plugin : state.plugins) {
        const auto id = plugin["id"].get<std::int64_t>();
        if (only != nullptr && std::find(only->begin(), only->end(), id) == only->end()) {
            continue;
        }
        if (hasPluginType(plugin, type) && nameMatches(plugin, query)) {
            list.push_back(plugin);
        }
    }
    sortList(list, request.get_param_value("sort_by"));
    return list;
}

}  // namespace

void registerPluginRoutes(BackendState& state) {
    state.jsonRoute("GET", "/api/v1/plugins", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        // The page is cut from the filtered and sorted list, so page numbers count matching
        // plugins only.
        return std::pair{200, json{{"plugins", publicList(slice(pluginList(state, request, nullptr), paging(request)))}}};
    });

    state.jsonRoute("GET", R"(/api/v1/categories/(-?\d+)/plugins)", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        const auto category = pathId(request);
        // Tells an unknown category, which gets 404, from a known one without plugins, which gets
        // an empty list.
        if (state.findById(state.categories, category) == nullptr) {
            fail(404, fieldErrors("category", "not found"));
        }
        std::vector<std::int64_t> ids;
        for (const auto& plugin : state.plugins) {
            // The plugin is const here, so its "_backend" member must exist; only the categories
            // inside it are optional.
            for (const auto& id : plugin["_backend"].value("categories", json::array())) {
                if (id == category) {
                    ids.push_back(plugin["id"].get<std::int64_t>());
                }
            }
        }
        // A flat list: "items_limit" bounds nested items only (see the section items), not the page.
        return std::pair{200, json{{"plugins", publicList(slice(pluginList(state, request, &ids), paging(request)))}}};
    });

    state.jsonRoute("GET", R"(/api/v1/plugins/(-?\d+))", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        const json* plugin = state.findById(state.plugins, pathId(request));
        if (plugin == nullptr) {
            fail(404, fieldErrors("plugin", "not found"));
        }
        return std::pair{200, json{{"plugin", publicRecord(*plugin)}}};
    });

    // Takes the plugin out of the caller's library; the catalog record stays. A second DELETE for
    // the same id finds nothing and gets 404.
    state.jsonRoute("DELETE", R"(/api/v1/plugins/(-?\d+))", [&state](const httplib::Request& request) {
        json& user = state.requireUser(request);
        const auto id = pathId(request);
        auto& library = user["library"];
        const auto found = std::find(library.begin(), library.end(), json(id));
        // Must come before the erase, which needs an iterator to a real element.
        if (found == library.end()) {
            fail(404, fieldErrors("plugin", "is not in your library"));
        }
        library.erase(found);
        return std::pair{204, json()};
    });

    state.jsonRoute("GET", R"(/api/v1/plugins/(-?\d+)/recommendations)", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        const json* plugin = state.findById(state.plugins, pathId(request));
        if (plugin == nullptr) {
            fail(404, fieldErrors("plugin", "not found"));
        }
        json list = json::array();
        // The recommendations keep their stored order and are neither filtered nor sorted, unlike
        // the lists from pluginList. An id without a plugin is skipped, so the answer can be
        // shorter than the stored list.
        for (const auto& id : (*plugin)["_backend"].value("recommendations", json::array())) {
            if (const json* recommended = state.findById(state.plugins, id.get<std::int64_t>())) {
                list.push_back(*recommended);
            }
        }
        return std::pair{200, json{{"recommendations", publicList(slice(list, paging(request)))}}};
    });

    state.jsonRoute("GET", R"(/api/v1/users/(-?\d+)/plugins)", [&state](const httplib::Request& request) {
        const json& user = state.requireUser(request);
        // A library is shown only to its owner, so the id in the path must be that of the token's
        // user.
        if (user["id"].get<std::int64_t>() != pathId(request)) {
            fail(403, json{{"errors", json{{"base", "You can only see your own library"}}}});
        }
        std::vector<std::int64_t> ids;
        for (const auto& id : user["library"]) {
            ids.push_back(id.get<std::int64_t>());
        }
        return std::pair{200, json{{"plugins", publicList(slice(pluginList(state, request, &ids), paging(request)))}}};
    });

    // A GET that changes state: the first request for a link also puts the plugin into the user's
    // library. It answers with an address, not with the bytes, which the archive route below
    // serves.
    state.jsonRoute("GET", R"(/api/v1/plugins/(-?\d+)/download)", [&state](const httplib::Request& request) {
        json& user = state.requireUser(request);
        const auto id = pathId(request);
        const json* plugin = state.findById(state.plugins, id);
        // Checked before the library is touched, so an unknown id never gets into it.
        if (plugin == nullptr) {
            fail(404, fieldErrors("plugin", "not found"));
        }
        auto& library = user["library"];
        // Added only when absent, so repeated downloads leave a single entry and the one erase in
        // the DELETE route is enough to remove it.
        if (std::find(library.begin(), library.end(), json(id)) == library.end()) {
            library.push_back(id);
        }
        const auto archive = (*plugin)["_backend"].value("archive", std::string());
        return std::pair{200, json{{"download_link", state.origin() + TestBackend::pluginArchivePath(archive)}}};
    });

    // Looks the archive up by its name without ".zip" and answers directly, as the body is a zip
    // file and not JSON. The lock is held while found is in use, since it points into the shared
    // map.
    state.route("GET", R"(/files/plugins/([A-Za-z0-9_\-]+)\.zip)",
                [&state](const httplib::Request& request, httplib::Response& response) {
              std::lock_guard lock(state.mutex);
              const auto found = state.archives.find(request.matches[1].str());
              if (found == state.archives.end()) {
                  response.status = 404;
                  response.set_content("Not Found", "text/plain");
                  return;
              }
              response.set_content(found->second, "application/zip");
                });
}

}  // namespace testsupport::detail
