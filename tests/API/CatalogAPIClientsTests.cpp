/*
 * Drives the category, plugin preview, section and settings clients against a loopback backend and
 * checks both directions: the request a call puts on the wire, and the values or exceptions its
 * answer turns into. The clients are static functions, so a test reaches them only through what
 * the backend records and answers. Where a test needs something the fixtures do not give, it
 * injects an answer for that method and path before making the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "API/errors/APIError.h"
#include "API/clients/CategoriesAPIClient.h"
#include "API/clients/PluginPreviewAPIClient.h"
#include "API/clients/SectionsAPIClient.h"
#include "API/clients/SettingsAPIClient.h"
#include "BaseKit/DecodingError.h"
#include "tests/API/BackendTestCase.h"
#include "tests/API/ExpectRequest.h"

namespace {

using namespace api;
using testsupport::BackendFault;
using testsupport::expectRequest;

class APICatalogClientsTest : public BackendTestCase {};

TEST_F(APICatalogClientsTest, QueriesAndPaths) {
    // The lambdas in the rows capture nothing, not even `this`, so `noStop()` has to stay callable
    // without a test object.
    struct Case {
        std::function<void()> call;
        std::string path;
        testsupport::QueryItems query;
    };
    // Queries are compared as ordered lists, so a row fixes the order of the fields as well as
    // their values. Empty filters differ by client: loadCategories leaves them out, while
    // loadSectionDetails still sends sort_by with an empty value. The second row's arguments
    // "oldest", "effect", "retro" go out as plugin_type, sort_by, name_query, which is not the
    // argument order.
    const Case cases[] = {
        {[] { CategoriesAPIClient::loadCategories("", "", "", "", 1, 20, noStop()); },
         "/api/v1/categories", {{"page", "1"}, {"per_page", "20"}}},
        {[] { CategoriesAPIClient::loadCategories("", "oldest", "effect", "retro", 1, 20, noStop()); },
         "/api/v1/categories",
         {{"page", "1"}, {"per_page", "20"}, {"plugin_type", "effect"}, {"sort_by", "oldest"}, {"name_query", "retro"}}},
        {[] { PluginPreviewAPIClient::loadSections(1, "", 1, 10, 2, noStop()); },
         "/api/v1/plugins/1/plugin_preview_sections", {{"page", "1"}, {"per_page", "10"}, {"items_limit", "2"}}},
        {[] { PluginPreviewAPIClient::loadSectionDetails(11, "", 2, 2, noStop()); },
         "/api/v1/plugin_preview_sections/11/plugin_previews", {{"page", "2"}, {"per_page", "2"}}},
        {[] { SectionsAPIClient::loadSections("", 1, 10, 3, noStop()); },
         "/api/v1/sections", {{"page", "1"}, {"per_page", "10"}, {"items_limit", "3"}}},
        {[] { SectionsAPIClient::loadSectionDetails("", 3, "", 1, 10, 20, noStop()); },
         "/api/v1/sections/3/items", {{"page", "1"}, {"per_page", "10"}, {"items_limit", "20"}, {"sort_by", ""}}},
        {[] { SettingsAPIClient::loadlinks("", 1, 10, noStop()); },
         "/api/v1/settings_links", {{"page", "1"}, {"per_page", "10"}}},
    };
    for (const auto& [call, path, query] : cases) {
        // Forgets the previous row's request, so a call that sends nothing cannot pass on the one
        // before it.
        backend().clearRequests();
        call();
        // The empty Authorization value accepts an empty field as well as none, but a request that
        // carries credentials fails.
        expectRequest(backend().lastRequest(),
                      {.method = "GET", .path = path, .query = query, .headers = {{"Authorization", ""}}, .body = ""});
    }
}

TEST_F(APICatalogClientsTest, CategoriesDecodeWithTheirTypes) {
    const auto categories = CategoriesAPIClient::loadCategories("", "", "", "", 1, 20, noStop());
    // Fatal, because the lines below index up to 3.
    ASSERT_EQ(categories.size(), 4u);
    EXPECT_EQ(categories[1].name, "Retro Effects");
    EXPECT_EQ(categories[1].type, (CategoryType{2, "effect"}));
    EXPECT_FALSE(categories[2].image);
    EXPECT_EQ(categories[3].type, (CategoryType{1, "title"}));  // the fixture's type has no name

    const auto effects = CategoriesAPIClient::loadCategories("", "", "effect", "", 1, 20, noStop());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, 2);
}

TEST_F(APICatalogClientsTest, PreviewSectionsCarryTheirFirstPreviewsAndTheWholeCount) {
    const auto sections = PluginPreviewAPIClient::loadSections(1, "", 1, 10, 2, noStop());
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].name, "Styles");
    // itemsCount is the size of the whole section, not of the list delivered: with an items limit
    // of 2 the section reports 4 and carries 2.
    EXPECT_EQ(sections[0].itemsCount, 4);
    ASSERT_EQ(sections[0].pluginPreviews.size(), 2u);
    EXPECT_EQ(sections[0].pluginPreviews[1].name, "Blue");

    // Page 2 at two per page skips the first two previews, so index 0 here is the section's third.
    const auto previews = PluginPreviewAPIClient::loadSectionDetails(11, "", 2, 2, noStop());
    ASSERT_EQ(previews.size(), 2u);
    EXPECT_EQ(previews[0].name, "Mono");
    EXPECT_FALSE(previews[0].image);
    EXPECT_EQ(previews[1].image->mediaType, "video");
}

TEST_F(APICatalogClientsTest, SectionsHoldMixedItems) {
    const auto sections = SectionsAPIClient::loadSections("", 1, 10, 3, noStop());
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].itemsCount, 7);
    ASSERT_EQ(sections[0].items.size(), 3u);
    EXPECT_EQ(sections[0].items[0].value.pluginItem()->name, "Chromatic Split");
    const auto& mixed = sections[2];
    ASSERT_EQ(mixed.items.size(), 3u);
    // A section can mix kinds of items; the type tag tells which accessor of `value` applies.
    EXPECT_EQ(mixed.items[1].type, SectionItemType::category);
    EXPECT_EQ(mixed.items[1].value.categoryItem()->name, "Social Media");

    // Names descend in this order, so "VHS Tracking" has to come before "Film Burn".
    const auto items = SectionsAPIClient::loadSectionDetails("", 3, "from_z_to_a", 1, 10, 20, noStop());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].value.pluginItem()->name, "VHS Tracking");
    EXPECT_EQ(items[2].value.pluginItem()->name, "Film Burn");
}

TEST_F(APICatalogClientsTest, SettingsLinksDecode) {
    const auto links = SettingsAPIClient::loadlinks("", 1, 3, noStop());
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[2], (SettingsLinkStorable{3, "Privacy policy", "https://www.example.com/privacy"}));
}

TEST_F(APICatalogClientsTest, EmptyPayloadsAreEmptyListsAndAMissingOneIsKeyNotFound) {
    for (const auto& [path, body] : {std::pair{"/api/v1/sections", R"({"sections":[]})"},
                                     std::pair{"/api/v1/sections/1/items", R"({"items":[]})"},
                                     std::pair{"/api/v1/settings_links", R"({"settings_links":[]})"}}) {
        // Each answer is a 200 with a well-formed but empty list, which must count as a result and
        // not as an error.
        backend().injectFault("GET", path, BackendFault::answer(200, body));
    }
    EXPECT_TRUE(SectionsAPIClient::loadSections("", 1, 10, 3, noStop()).empty());
    EXPECT_TRUE(SectionsAPIClient::loadSectionDetails("", 1, "", 1, 10, 3, noStop()).empty());
    EXPECT_TRUE(SettingsAPIClient::loadlinks("", 1, 10, noStop()).empty());

    // Here the key itself is absent. That must not pass for an empty list, and the error names the
    // key that was looked for.
    backend().injectFault("GET", "/api/v1/categories", BackendFault::answer(200, "{}"));
    try {
        CategoriesAPIClient::loadCategories("", "", "", "", 1, 20, noStop());
        FAIL() << "decoded";
    } catch (const basekit::DecodingError& error) {
        EXPECT_EQ(error.kind(), basekit::DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.key(), "categories");
    }
}

TEST_F(APICatalogClientsTest, OneUndecodableItemFailsTheWholeItemList) {
    backend().injectFault("GET", "/api/v1/sections/1/items",
                          BackendFault::answer(200, R"({"items":[{"item_type":"plugin","id":1},{"item_type":"Plugin"}]})"));
    // The status is 200, so the exception comes from decoding. The second item's type differs from
    // "plugin" in case and it has no id; the caller gets no shortened list in its place.
    EXPECT_THROW(SectionsAPIClient::loadSectionDetails("", 1, "", 1, 10, 3, noStop()), basekit::DecodingError);
}

TEST_F(APICatalogClientsTest, BackendValidationErrorsArriveAsText) {
    try {
        // The client checks neither value: "sideways" and page -1 go out as given, and the
        // backend's 422 comes back as a text that joins field and message with " - ".
        SectionsAPIClient::loadSectionDetails("", 1, "sideways", -1, 10, 3, noStop());
        FAIL() << "accepted";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 422);
        EXPECT_EQ(error.localizedDescription(), "sort_by - is not included in the list");
    }
    expectRequest(backend().lastRequest(),
                  {.path = "/api/v1/sections/1/items",
                   .query = testsupport::QueryItems{
                       {"page", "-1"}, {"per_page", "10"}, {"items_limit", "3"}, {"sort_by", "sideways"}}});
}

}  // namespace
