#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "API/models/SettingsLinkStorable.h"
#include "UnaflowCore/runtime/Publisher.h"

// The links of the information screen, page by page. Blocking and publisher forms as in
// AuthAPIClient.
namespace api::SettingsAPIClient {

std::vector<SettingsLinkStorable> loadlinks(std::string_view token, std::int64_t page, std::int64_t perPage,
                                            std::stop_token stop);

unaflow::Publisher<std::vector<SettingsLinkStorable>> loadlinksPublisher(std::string token, std::int64_t page,
                                                                         std::int64_t perPage);

}  // namespace api::SettingsAPIClient
