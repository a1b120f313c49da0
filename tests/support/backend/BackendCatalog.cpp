/*
 * Adds the read-only catalog endpoints to the test backend: categories, plugin previews, home
 * sections with their items, and settings links. A section stores only references, a type and an
 * id, which are resolved against state.plugins or state.categories when a request comes in.
 * Handlers build a fresh JSON list, sort it where sorting is offered, and cut out the requested
 * page last. None of them changes the stored records.
 */
#include "tests/support/backend/BackendState.h"

namespace testsupport::detail {

namespace {

// Turns a stored reference into a full item: "plugin" is looked up among the plugins, any other
// type among the categories. A reference whose record is not found still gives an item, holding
// nothing but its item_type.
json sectionItem(BackendState& state, const json& reference) {
    const auto type = reference.value("item_type", std::string());
    json* record = state.findById(type == "plugin" ? state.plugins : state.categories,
                                  reference.value("id", std::int64_t{0}));
    json item = json{{"item_type", type}};
    if (record != nullptr) {
        // Kept in a local variable because items() refers into the object and would outlive a
        // temporary one.
        const json fields = publicRecord(*record);
        for (const auto& [key, value] : fields.items()) {
            item[key] = value;
        }
    }
    return item;
}

// Nests at most itemsLimit resolved items in a section, while items_count gives the number of
// stored references. With 7 references and a limit of 4, the answer has 4 items and an items_count
// of 7.
json publicSection(BackendState& state, const json& section, std::int64_t itemsLimit) {
    json out = publicRecord(section);
    json items = json::array();
    for (const auto& reference : section["items"]) {
        // Tested before adding, so a limit of zero or less gives an empty list.
        if (static_cast<std::int64_t>(items.size()) >= itemsLimit) {
            break;
        }
        items.push_back(sectionItem(state, reference));
    }
    out["items_count"] = section["items"].size();
    out["items"] = items;
    return out;
}

}  // namespace

void registerCatalogRoutes(BackendState& state) {
    state.jsonRoute("GET", "/api/v1/categories", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        const auto type = request.get_param_value("plugin_type");
        const auto query = request.get_param_value("name_query");
        json list = json::array();
        for (const auto& category : state.categories) {
            // An empty type lets every category through. The is_object test must come before
            // value(), which throws on anything but an object.
            const bool typeMatches = type.empty() || (category.contains("type") && category["type"].is_object() &&
                                                      category["type"].value("name", std::string()) == type);
            if (typeMatches && nameMatches(category, query)) {
                list.push_back(category);
            }
        }
        // Sorting comes before slicing, so that page two continues the order of page one; sorting
        // each page alone would not. The conversion to public records is last and touches only the
        // records being sent.
        sortList(list, request.get_param_value("sort_by"));
        return std::pair{200, json{{"categories", publicList(slice(list, paging(request)))}}};
    });

    state.jsonRoute("GET", R"(/api/v1/plugins/(-?\d+)/plugin_preview_sections)", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        const auto plugin = pathId(request);
        // Without this check an unknown plugin would look like one that has no previews.
        if (state.findById(state.plugins, plugin) == nullptr) {
            fail(404, fieldErrors("plugin", "not found"));
        }
        const auto limit = integerParameter(request, "items_limit", 10);
        json list = json::array();
        for (const auto& section : state.previewSections) {
            if (section["plugin_id"] == plugin) {
                json out = publicRecord(section);
                out["items_count"] = section["plugin_previews"].size();
                // The nested previews do not follow the request's paging, which is meant for the
                // outer list of sections; they get a fixed page and items_limit. The count above
                // is taken from the full stored list.
                out["plugin_previews"] = slice(section["plugin_previews"], Paging{1, 100}, limit);
                list.push_back(out);
            }
        }
        return std::pair{200, json{{"plugin_preview_sections", slice(list, paging(request))}}};
    });

    state.jsonRoute("GET", R"(/api/v1/plugin_preview_sections/(-?\d+)/plugin_previews)",
                    [&state](const httplib::Request& request) {
                  state.checkOptionalToken(request);
                  const json* section = state.findById(state.previewSections, pathId(request));
                  // The lines below dereference section, so they rely on fail leaving the handler.
                  if (section == nullptr) {
                      fail(404, fieldErrors("plugin_preview_section", "not found"));
                  }
                  return std::pair{200, json{{"plugin_previews", slice((*section)["plugin_previews"], paging(request))}}};
                    });

    state.jsonRoute("GET", "/api/v1/sections", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        const auto limit = integerParameter(request, "items_limit", 10);
        json list = json::array();
        // Here the page is cut first, so references are resolved only for the sections being sent.
        for (const auto& section : slice(state.sections, paging(request))) {
            list.push_back(publicSection(state, section, limit));
        }
        return std::pair{200, json{{"sections", list}}};
    });

    state.jsonRoute("GET", R"(/api/v1/sections/(-?\d+)/items)", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        const json* section = state.findById(state.sections, pathId(request));
        if (section == nullptr) {
            fail(404, fieldErrors("section", "not found"));
        }
        // References are resolved before sorting because the fields to sort by belong to the
        // records, not to the references. The items come out of sectionItem in public form
        // already, so they need no further conversion.
        json items = json::array();
        for (const auto& reference : (*section)["items"]) {
            items.push_back(sectionItem(state, reference));
        }
        sortList(items, request.get_param_value("sort_by"));
        // "items_limit" bounds the items nested in each listed record (a section's own items); a
        // section's page of items is a flat list, bounded by its page size alone. The catalog asks
        // for four nested items here too, and a section page of four would never show more than
        // the catalog's row.
        return std::pair{200, json{{"items", slice(items, paging(request))}}};
    });

    state.jsonRoute("GET", "/api/v1/settings_links", [&state](const httplib::Request& request) {
        state.checkOptionalToken(request);
        return std::pair{200, json{{"settings_links", slice(state.settingsLinks, paging(request))}}};
    });
}

}  // namespace testsupport::detail
