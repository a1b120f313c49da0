/*
 * Pins down how an HTTP answer becomes either bytes or an error. validateResponse needs a response
 * and a status from 200 to 299 to hand the bytes on; for other statuses it reads the body and
 * throws an APIError that carries the status and an inner ServerError or SomeError, which supplies
 * the text. unwrapData is tested apart from it and takes one member out of a JSON payload. The
 * responses are built in place, so nothing is sent.
 */
#include <gtest/gtest.h>

#include "API/errors/APIError.h"
#include "API/errors/CustomError.h"
#include "API/transport/ResponseValidation.h"
#include "API/errors/ServerError.h"
#include "API/errors/SomeError.h"
#include "BaseKit/Bytes.h"
#include "tests/support/LocalizedErrorAssertions.h"

namespace {

using namespace api;

using basekit::toBytes;

HTTPURLResponse status(int code) { return HTTPURLResponse{code, {}, "https://example.com/", -1}; }

TEST(APIValidateResponseTest, TwoHundredToTwoNinetyNinePassTheBytesUnchanged) {
    for (const int code : {200, 201, 204, 299}) {
        // 204 is paired with an empty body: having no data is not an error at this stage.
        const auto data = toBytes(code == 204 ? "" : "{\"a\":1}");
        const auto response = status(code);
        EXPECT_EQ(validateResponse(data, &response), data) << code;
    }
}

TEST(APIValidateResponseTest, OtherStatusesFailWithTheStatus) {
    // 199 and 300 are the nearest values outside the accepted range, so a limit that is off by one
    // fails here.
    for (const int code : {199, 300, 401, 404, 500}) {
        try {
            const auto response = status(code);
            validateResponse(toBytes("{}"), &response);
            // ADD_FAILURE does not return, so the remaining statuses are still tried.
            ADD_FAILURE() << code << " passed";
        } catch (const APIError& error) {
            EXPECT_EQ(error.kind(), APIError::Kind::statusCode);
            EXPECT_EQ(error.statusCode(), code);
        }
    }
}

// One error body and what must come of it: isServerError selects ServerError when true and
// SomeError when false. GoogleTest uses name as part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ErrorBodyCase {
    const char* name;
    const char* body;
    const char* description;
    bool isServerError;
};

class APIErrorBodyTest : public ::testing::TestWithParam<ErrorBodyCase> {};

TEST_P(APIErrorBodyTest, BodyDecidesTheCarriedErrorAndItsText) {
    const auto& param = GetParam();
    // The status is the same for all bodies, so any difference in the outcome comes from the body
    // alone.
    const auto response = status(422);
    try {
        validateResponse(toBytes(param.body), &response);
        FAIL() << "no error";
    } catch (const APIError& error) {
        EXPECT_EQ(error.localizedDescription(), param.description);
        EXPECT_EQ(error.errorDescription(), param.description);
        ASSERT_TRUE(error.error());
        EXPECT_EQ(dynamic_cast<const ServerError*>(error.error().get()) != nullptr, param.isServerError);
        EXPECT_EQ(dynamic_cast<const SomeError*>(error.error().get()) != nullptr, !param.isServerError);
    }
}

// A JSON object gives a ServerError even when no member is usable; other bodies, JSON arrays and
// texts included, give SomeError. Each text member becomes a line "key - text", an array of texts
// is joined with commas, and a nested object contributes its own members, so errors.email gives
// "email - is invalid,is taken". Numbers, booleans, null and arrays with a non-text element add no
// line. An empty array still leaves "a - ", and an empty nested object leaves an empty line.
INSTANTIATE_TEST_SUITE_P(
    APIBodies, APIErrorBodyTest,
    ::testing::Values(
        ErrorBodyCase{"NestedArrayOfTexts", R"({"errors":{"email":["is invalid","is taken"]},"status":422})",
                      "email - is invalid,is taken", true},
        ErrorBodyCase{"TextMembersInDocumentOrder", R"({"base":"Locked","email":"is taken"})",
                      "base - Locked\nemail - is taken", true},
        ErrorBodyCase{"EmptyObject", "{}", "", true},
        ErrorBodyCase{"NumbersAndBooleansGiveNothing", R"({"status":422,"ok":false,"n":null})", "", true},
        ErrorBodyCase{"ArrayOfNumbersGivesNothing", R"({"base":"Locked","n":[1,2]})", "base - Locked", true},
        ErrorBodyCase{"MixedArrayGivesNothing", R"({"n":["a",1]})", "", true},
        ErrorBodyCase{"EmptyArrayGivesItsKey", R"({"a":[]})", "a - ", true},
        ErrorBodyCase{"EmptyNestedObjectIsAnEmptyLine", R"({"a":"x","b":{},"c":"y"})", "a - x\n\nc - y", true},
        ErrorBodyCase{"HTMLPage", "<html><body>Internal Server Error</body></html>",
                      "Some error occurred. Please try again later", false},
        ErrorBodyCase{"EmptyBody", "", "Some error occurred. Please try again later", false},
        ErrorBodyCase{"JSONArray", R"(["is invalid"])", "Some error occurred. Please try again later", false},
        ErrorBodyCase{"JSONText", R"("is invalid")", "Some error occurred. Please try again later", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A null response has its own kind and no inner error, so a caller has neither a text nor a status
// to show and must go by kind().
TEST(APIValidateResponseTest, NoHTTPResponseIsInvalidResponseWithEmptyTextAndStatusZero) {
    try {
        validateResponse(toBytes("{}"), nullptr);
        FAIL() << "no error";
    } catch (const APIError& error) {
        EXPECT_EQ(error.kind(), APIError::Kind::invalidResponse);
        EXPECT_EQ(error.localizedDescription(), "");
        EXPECT_EQ(error.statusCode(), 0);
        EXPECT_FALSE(error.error());
    }
}

// An APIError made from a kind alone reports status 0, so 0 means that no status is known.
TEST(APIErrorTest, EveryKindButStatusCodeHasAnEmptyTextAndStatusZero) {
    for (const auto kind : {APIError::Kind::invalidBody, APIError::Kind::emptyData, APIError::Kind::invalidJSON,
                            APIError::Kind::invalidResponse, APIError::Kind::invalidURL}) {
        const APIError error(kind);
        EXPECT_EQ(error.localizedDescription(), "");
        EXPECT_EQ(error.statusCode(), 0);
    }
    const APIError unauthorized(401, std::make_shared<ServerError>("token - is invalid"));
    EXPECT_EQ(unauthorized.statusCode(), 401);
    EXPECT_EQ(unauthorized.localizedDescription(), "token - is invalid");
}

TEST(APIErrorTypesTest, TextsAreFixedOrLookedUp) {
    EXPECT_EQ(SomeError().localizedDescription(), "Some error occurred. Please try again later");
    EXPECT_EQ(ServerError("a - b").errorsDescription, "a - b");
    // No table entry: the key is the text.
    EXPECT_EQ(CustomError("plugin_install_failed_key").localizedDescription(), "plugin_install_failed_key");
}

// The member comes back still encoded as JSON: a text keeps its quotes, and 12 or null passes
// through, so checking the type is left to the later decoding. Input that is not an object with
// this member, or not JSON at all, is returned as it came and raises no error.
TEST(APIUnwrapDataTest, ReturnsTheMemberAsJSONTextOrTheBytesUnchanged) {
    EXPECT_EQ(basekit::toString(unwrapData("download_link", toBytes(R"({"download_link":"https://x/a.zip"})"))),
              R"("https://x/a.zip")");
    EXPECT_EQ(basekit::toString(unwrapData("download_link", toBytes(R"({"download_link":12})"))), "12");
    EXPECT_EQ(basekit::toString(unwrapData("download_link", toBytes(R"({"download_link":null})"))), "null");
    for (const char* unchanged : {R"({"other":"x"})", R"("https://x/a.zip")", "not json", R"(["download_link"])"}) {
        EXPECT_EQ(basekit::toString(unwrapData("download_link", toBytes(unchanged))), unchanged);
    }
}

}  // namespace
