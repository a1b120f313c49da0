/*
 * Checks how long lists in a backend answer are cut, first on the parser alone and then through
 * the section and category clients. The parser tests compare the kept document and the number of
 * dropped elements with worked cases. The client tests inject oversized answers into the loopback
 * backend and look at the decoded records or at the error thrown. Those injected answers last
 * until they are cleared, which the fixture does after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "API/clients/CategoriesAPIClient.h"
#include "API/clients/SectionsAPIClient.h"
#include "API/errors/TransportError.h"
#include "API/transport/AnswerBounds.h"
#include "tests/API/BackendTestCase.h"
#include "tests/support/backend/HostileAnswers.h"

namespace {

using namespace api;
using testsupport::BackendFault;

std::string numbers(int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += (i > 0 ? "," : "") + std::to_string(i);
    return list + "]";
}

TEST(AnswerBoundsTest, ListsAreCutToTheirBoundsAsTheyAreParsed) {
    // The payload list keeps 2 elements and a list named items inside it keeps 3. For five
    // numbers, [0,1,2,3,4] becomes [0,1] with 3 dropped as the payload, but [0,1,2] with 2 dropped
    // as nested items.
    AnswerBounds bounds = AnswerBounds::page(2, {{"items", 3}});
    struct Case {
        const char* name;
        std::string text;
        std::string payloadKey;
        std::string kept;  // the document as it is kept
        std::size_t dropped;
    };
    const std::vector<Case> cases{
        {"a page of scalars", R"({"list":)" + numbers(5) + "}", "list", R"({"list":[0,1]})", 3},
        {"a page of objects and lists", R"({"list":[{"a":1},[1],{"b":2},[2,3],"x"]})", "list", R"({"list":[{"a":1},[1]]})", 3},
        {"the body is the page", numbers(4), "", "[0,1]", 2},
        {"nested lists by name", R"({"list":[{"items":)" + numbers(5) + R"(,"other":[1,2,3,4]}]})", "list",
         R"({"list":[{"items":[0,1,2],"other":[1,2,3,4]}]})", 2},
        {"the named list only below the payload", R"({"items":)" + numbers(5) + R"(,"list":[]})", "list",
         R"({"items":[0,1,2,3,4],"list":[]})", 0},
        {"any other list keeps its common bound", R"({"list":[],"other":)" + numbers(1002) + "}", "list",
         R"({"list":[],"other":)" + numbers(1000) + "}", 2},
        {"within bounds nothing changes", R"({"list":[{"items":[1,2,3]},{"items":[]}]})", "list",
         R"({"list":[{"items":[1,2,3]},{"items":[]}]})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no case expects, so a parse that never sets the count fails even where
        // 0 is expected.
        std::size_t dropped = 99;
        const auto document = parseBoundedAnswer(c.text, c.payloadKey, bounds, dropped);
        ASSERT_TRUE(document.has_value());
        // Both sides are dumped from parsed documents, so spacing cannot matter but member order
        // still does.
        EXPECT_EQ(document->dump(), nlohmann::ordered_json::parse(c.kept).dump());
        EXPECT_EQ(dropped, c.dropped);
    }
    std::size_t dropped = 0;
    EXPECT_FALSE(parseBoundedAnswer(R"({"list":[1,2,)", "list", bounds, dropped).has_value());
    // The brackets balance, so this text is refused for its depth of 1000 and not for its syntax.
    EXPECT_FALSE(parseBoundedAnswer(std::string(1000, '[') + std::string(1000, ']'), "", bounds, dropped).has_value());
}

TEST(AnswerBoundsTest, APageBoundIsClampedToTheCommonBound) {
    EXPECT_EQ(AnswerBounds::page(25).payloadItems, 25u);
    // A negative size becomes 0 and must not wrap round to a huge unsigned bound.
    EXPECT_EQ(AnswerBounds::page(-3).payloadItems, 0u);
    EXPECT_EQ(AnswerBounds::page(1'000'000, {{"items", 1'000'000}}).nestedItems.front().second, AnswerBounds::maxListItems);
}

class APIAnswerBoundsTest : public BackendTestCase {
protected:
    // The backend is shared by the whole suite and SetUp clears only the recorded requests, so a
    // fault left here would answer the next test too.
    void TearDown() override { backend().clearFaults(); }
};

// Sections asked for 2 at a time with 4 items each, answered with many more of both.
TEST_F(APIAnswerBoundsTest, APageKeepsOnlyTheRecordsAskedFor) {
    backend().injectFaultEveryTime("GET", "/api/v1/sections",
                                   BackendFault::answer(200, testsupport::hostileSectionsBody(30, 200), testsupport::hostileContentType));
    const auto sections = SectionsAPIClient::loadSections("", 1, 2, 4, noStop());
    ASSERT_EQ(sections.size(), 2u);
    for (const auto& section : sections) {
        ASSERT_EQ(section.items.size(), 4u);
        EXPECT_EQ(section.itemsCount, 200) << "the count the backend states is kept";
    }
    const auto* first = sections[1].items.front().value.pluginItem();
    ASSERT_NE(first, nullptr);
    // With 200 items sent per section, id 201 opens the second one: the cut keeps the leading
    // records and leaves the sections in step.
    EXPECT_EQ(first->id, 201);
}

TEST_F(APIAnswerBoundsTest, AnAnswerPastTheByteBoundIsRefusedWithoutReadingItAll) {
    // The body passes the bound only while a record takes about 700 bytes or more; if the
    // generated records shrink, the divisor must shrink with them.
    const std::size_t records = AnswerBounds::maxBackendAnswerBytes / 700;  // about 24,000 plugins
    backend().injectFaultEveryTime("GET", "/api/v1/sections", BackendFault::answer(200, testsupport::hostileSectionsBody(1, records), testsupport::hostileContentType));
    backend().injectFaultEveryTime("GET", "/api/v1/categories",
                                   BackendFault::unannounced(testsupport::hostileSectionsBody(1, records), testsupport::hostileContentType));
    for (const auto& call : std::vector<std::function<void()>>{
             [] { SectionsAPIClient::loadSections("", 1, 25, 4, noStop()); },
             [] { CategoriesAPIClient::loadCategories("", "", "", "", 1, 25, noStop()); }}) {
        try {
            call();
            // ADD_FAILURE does not return, so the second client is still tried when the first one
            // wrongly succeeds.
            ADD_FAILURE() << "an answer past the byte bound was taken";
        } catch (const TransportError& error) {
            EXPECT_EQ(error.code(), TransportError::Code::dataLengthExceedsMaximum);
        }
    }
}

}  // namespace
