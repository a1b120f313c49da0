/*
 * Two paged GET calls built the same way: the numbers become query items, detail::request joins
 * them with the endpoint and the token, detail::paged takes the page size, and detail::loadPayload
 * decodes the list under a named payload member. The publisher forms only wrap the blocking ones
 * in a closure for taskPublisher, so both forms send the same request.
 */
#include "API/clients/SectionsAPIClient.h"

#include "API/transport/APIParameterKey.h"
#include "API/clients/ClientSupport.h"
#include "API/transport/TaskPublisher.h"

namespace api::SectionsAPIClient {

namespace {

using Sections = std::vector<SectionStorable>;
using Items = std::vector<SectionItemStorable>;

using detail::item;

}  // namespace

Sections loadSections(std::string_view token, std::int64_t page, std::int64_t perPage, std::int64_t itemsLimit,
                      std::stop_token stop) {
    const URLRequest::QueryTable items = {item(APIParameterKey::page, page), item(APIParameterKey::perPage, perPage),
                                          item(APIParameterKey::itemsLimit, itemsLimit)};
    // paged gets the same numbers as the query, so the two must change together. With perPage 20
    // and itemsLimit 5, the query carries 20 and 5, and paged gets 20 for the page and 5 for the
    // nested "items".
    return detail::loadPayload<Sections>(detail::paged(detail::request(APIEndpoint::sections(), "GET", items, token), perPage, {{"items", itemsLimit}}),
                                         "sections", std::move(stop));
}

Items loadSectionDetails(std::string_view token, std::int64_t sectionId, std::string_view sortBy, std::int64_t page,
                         std::int64_t perPage, std::int64_t itemsLimit, std::stop_token stop) {
    const URLRequest::QueryTable items = {item(APIParameterKey::page, page), item(APIParameterKey::perPage, perPage),
                                          item(APIParameterKey::itemsLimit, itemsLimit),
                                          {detail::key(APIParameterKey::sortBy), std::string(sortBy)}};
    // The list itself is named "items" here, and itemsLimit travels in the query alone.
    return detail::loadPayload<Items>(
        detail::paged(detail::request(APIEndpoint::sectionItems(sectionId), "GET", items, token), perPage), "items", std::move(stop));
}

unaflow::Publisher<Sections> loadSectionsPublisher(std::string token, std::int64_t page, std::int64_t perPage,
                                                   std::int64_t itemsLimit) {
    // Capturing by value gives the closure its own token string; loadSections takes a view, which
    // must stay valid while the call runs.
    return taskPublisher<Sections>([=](std::stop_token stop) { return loadSections(token, page, perPage, itemsLimit, stop); });
}

unaflow::Publisher<Items> loadSectionDetailsPublisher(std::string token, std::int64_t sectionId, std::string sortBy,
                                                      std::int64_t page, std::int64_t perPage, std::int64_t itemsLimit) {
    return taskPublisher<Items>([=](std::stop_token stop) {
        return loadSectionDetails(token, sectionId, sortBy, page, perPage, itemsLimit, stop);
    });
}

}  // namespace api::SectionsAPIClient
