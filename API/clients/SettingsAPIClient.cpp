/*
 * One paged GET in a blocking and a publisher form, the second calling the first with the stop
 * token it is given.
 */
#include "API/clients/SettingsAPIClient.h"

#include "API/transport/APIParameterKey.h"
#include "API/clients/ClientSupport.h"
#include "API/transport/TaskPublisher.h"

namespace api::SettingsAPIClient {

using Links = std::vector<SettingsLinkStorable>;

Links loadlinks(std::string_view token, std::int64_t page, std::int64_t perPage, std::stop_token stop) {
    const URLRequest::QueryTable items = {detail::item(APIParameterKey::page, page),
                                          detail::item(APIParameterKey::perPage, perPage)};
    // perPage goes both into the query and to paged, so the two must agree. No nested list is
    // limited here, hence no third argument.
    return detail::loadPayload<Links>(detail::paged(detail::request(APIEndpoint::settingsLinks(), "GET", items, token), perPage),
                                      "settings_links", std::move(stop));
}

unaflow::Publisher<Links> loadlinksPublisher(std::string token, std::int64_t page, std::int64_t perPage) {
    // The token is captured as a string because loadlinks only views it.
    return taskPublisher<Links>([=](std::stop_token stop) { return loadlinks(token, page, perPage, stop); });
}

}  // namespace api::SettingsAPIClient
