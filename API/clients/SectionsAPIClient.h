#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "API/models/SectionItemStorable.h"
#include "API/models/SectionStorable.h"
#include "UnaflowCore/runtime/Publisher.h"

// The sections of the main catalog and the items of one section, page by page. Every query item is
// always sent ("sort_by" too, empty or not). One item that does not decode (a bad "item_type") fails
// the whole list of loadSectionDetails. Blocking and publisher forms as in AuthAPIClient.
namespace api::SectionsAPIClient {

std::vector<SectionStorable> loadSections(std::string_view token, std::int64_t page, std::int64_t perPage,
                                          std::int64_t itemsLimit, std::stop_token stop);
std::vector<SectionItemStorable> loadSectionDetails(std::string_view token, std::int64_t sectionId,
                                                    std::string_view sortBy, std::int64_t page, std::int64_t perPage,
                                                    std::int64_t itemsLimit, std::stop_token stop);

unaflow::Publisher<std::vector<SectionStorable>> loadSectionsPublisher(std::string token, std::int64_t page,
                                                                       std::int64_t perPage, std::int64_t itemsLimit);
unaflow::Publisher<std::vector<SectionItemStorable>> loadSectionDetailsPublisher(std::string token,
                                                                                 std::int64_t sectionId,
                                                                                 std::string sortBy, std::int64_t page,
                                                                                 std::int64_t perPage,
                                                                                 std::int64_t itemsLimit);

}  // namespace api::SectionsAPIClient
