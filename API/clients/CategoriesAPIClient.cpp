/*
 * Reads one page of plugin categories, with a blocking call and a publisher that runs it on the
 * task pool. Page and page size are sent each time, the three text filters only when not empty,
 * and the page size also caps how many records of the answer are kept.
 */
#include "API/clients/CategoriesAPIClient.h"

#include "API/transport/APIParameterKey.h"
#include "API/clients/ClientSupport.h"
#include "API/transport/TaskPublisher.h"

namespace api::CategoriesAPIClient {

using Categories = std::vector<CategoryStorable>;

Categories loadCategories(std::string_view token, std::string_view sortBy, std::string_view pluginType,
                          std::string_view query, std::int64_t page, std::int64_t perPage, std::stop_token stop) {
    URLRequest::QueryTable items = {detail::item(APIParameterKey::page, page),
                                    detail::item(APIParameterKey::perPage, perPage)};
    // With page 2, perPage 20, sortBy "name" and the other two texts empty, the query gets three
    // items: page, perPage and sortBy.
    for (const auto& [parameter, value] : {std::pair{APIParameterKey::pluginType, pluginType},
                                           std::pair{APIParameterKey::sortBy, sortBy},
                                           std::pair{APIParameterKey::nameQuery, query}}) {
        if (!value.empty()) {
            items.emplace_back(detail::key(parameter), std::string(value));
        }
    }
    return detail::loadPayload<Categories>(detail::paged(detail::request(APIEndpoint::categories(), "GET", items, token), perPage),
                                           "categories", std::move(stop));
}

unaflow::Publisher<Categories> loadCategoriesPublisher(std::string token, std::string sortBy, std::string pluginType,
                                                       std::string query, std::int64_t page, std::int64_t perPage) {
    // Captures the strings by value, as loadCategories takes mere views of them.
    return taskPublisher<Categories>(
        [=](std::stop_token stop) { return loadCategories(token, sortBy, pluginType, query, page, perPage, stop); });
}

}  // namespace api::CategoriesAPIClient
