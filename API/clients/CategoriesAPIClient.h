#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "API/models/CategoryStorable.h"
#include "UnaflowCore/runtime/Publisher.h"

// The plugin categories of the catalog, filtered by plugin type, sorted and searched by name (an
// empty text leaves its query item out). Blocking and publisher forms as in AuthAPIClient.
namespace api::CategoriesAPIClient {

std::vector<CategoryStorable> loadCategories(std::string_view token, std::string_view sortBy,
                                             std::string_view pluginType, std::string_view query, std::int64_t page,
                                             std::int64_t perPage, std::stop_token stop);

unaflow::Publisher<std::vector<CategoryStorable>> loadCategoriesPublisher(std::string token, std::string sortBy,
                                                                          std::string pluginType, std::string query,
                                                                          std::int64_t page, std::int64_t perPage);

}  // namespace api::CategoriesAPIClient
