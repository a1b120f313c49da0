/*
 * Exercises the authentication client against the loopback backend, checking both the decoded
 * result and the request the backend recorded. Most tests make a call and then inspect the last
 * request, so that check has to come before any further call. Where the fixture backend would not
 * give the needed answer, one is injected just before the call it is meant for. The publisher
 * forms are awaited through a promise and future, and the token rewriting is also tested directly
 * on bytes, without a backend.
 */
#include <gtest/gtest.h>

#include <future>

#include <nlohmann/json.hpp>

#include "API/errors/APIError.h"
#include "API/clients/AuthAPIClient.h"
#include "API/clients/UsersAPIClient.h"
#include "BaseKit/DecodingError.h"
#include "tests/API/BackendTestCase.h"
#include "tests/API/ExpectRequest.h"
#include "tests/support/LocalizedErrorAssertions.h"

namespace {

using namespace api;
using testsupport::BackendFault;
using testsupport::expectRequest;

// Adds nothing to the base, but gives these tests a suite with its own backend. Accounts created
// by one test stay there for the rest of the suite.
class APIAuthClientTest : public BackendTestCase {};

TEST_F(APIAuthClientTest, SignInSendsTheLowerCasedAddressAndTakesTheTokenFromTheAnswer) {
    const auto user = AuthAPIClient::signIn("Ann@Example.COM", "correct horse", noStop());

    EXPECT_EQ(user.id, ann);
    EXPECT_EQ(user.firstName, "Ann");
    EXPECT_EQ(user.lastName, "Lee");
    ASSERT_EQ(user.accounts.size(), 1u);
    EXPECT_EQ(user.accounts[0].provider, "email");
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // token is left open.
    EXPECT_EQ(user.token.rfind("tok_", 0), 0u) << user.token;

    // Checked before userInfo below, which would become the last request. The date header is
    // checked for presence only, as its value changes from run to run.
    expectRequest(backend().lastRequest(),
                  {.method = "POST",
                   .path = "/api/v1/auth/session",
                   .query = testsupport::noQuery,
                   .headers = {{"Content-Type", "application/json"}, {"cache-control", "no-cache"}},
                   .presentHeaders = {"current_datetime"},
                   .absentHeaders = {"Authorization"},
                   .json = nlohmann::json({{"email", "ann@example.com"}, {"password", "correct horse"}})});

    // The token works for the next call.
    EXPECT_EQ(AuthAPIClient::userInfo(user.token, noStop()).id, ann);
}

TEST_F(APIAuthClientTest, RefusedSignInCarriesTheStatusAndTheBackendsText) {
    try {
        AuthAPIClient::signIn("ann@example.com", "wrong", noStop());
        FAIL() << "signed in";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 401);
        // The description is the field name, " - " and the backend's message, the same shape as in
        // the repeated sign-up below.
        EXPECT_EQ(error.localizedDescription(), "email - or password is invalid");
    }
}

TEST_F(APIAuthClientTest, UserInfoSendsTheBareTokenAndNoBody) {
    const auto token = backend().tokenFor(bo);
    const auto user = AuthAPIClient::userInfo(token, noStop());
    EXPECT_EQ(user.id, bo);
    EXPECT_EQ(user.token, token);
    ASSERT_EQ(user.accounts.size(), 2u);
    EXPECT_EQ(user.accounts[1].provider, "google");

    // The header holds the token itself, with no scheme word such as Bearer before it.
    expectRequest(backend().lastRequest(),
                  {.method = "GET", .path = "/api/v1/auth/session", .headers = {{"Authorization", token}}, .body = ""});
}

TEST_F(APIAuthClientTest, UserInfoWithAWrongOrEmptyTokenIs401) {
    // The empty token must stay last, because the check after the loop looks at the last request.
    for (const char* token : {"tok_unknown", ""}) {
        try {
            AuthAPIClient::userInfo(token, noStop());
            FAIL() << "accepted '" << token << "'";
        } catch (const APIError& error) {
            EXPECT_EQ(error.statusCode(), 401);
        }
    }
    // An empty token is sent as an empty field (which the loopback server cannot tell from none).
    expectRequest(backend().lastRequest(), {.headers = {{"Authorization", ""}}});
}

TEST_F(APIAuthClientTest, TheAnswersTokenReplacesOneInsideTheUser) {
    // The body says "stale" and the header "fresh", so the result shows which one wins. The header
    // name is in lower case here, and the match must not depend on that.
    backend().injectFault("POST", "/api/v1/auth/session",
                          BackendFault::answer(200, R"({"user":{"id":5,"token":"stale","first_name":"X"}})",
                                               "application/json", {{"authorization", "fresh"}}));
    const auto user = AuthAPIClient::signIn("x@example.com", "p", noStop());
    EXPECT_EQ(user.token, "fresh");
    EXPECT_EQ(user.id, 5);
}

TEST_F(APIAuthClientTest, AnswerWithoutTokenFieldGivesAnEmptyToken) {
    backend().injectFault("POST", "/api/v1/auth/session",
                          BackendFault::answer(200, R"({"user":{"id":5,"token":"stale"}})"));
    // Without the header the token ends up empty: the "stale" one inside the user is not used as a
    // fallback.
    EXPECT_EQ(AuthAPIClient::signIn("x@example.com", "p", noStop()).token, "");
}

TEST_F(APIAuthClientTest, BodyWithoutUserIsDecodedWholeAndAnArrayFails) {
    backend().injectFault("POST", "/api/v1/auth/session", BackendFault::answer(200, R"({"id":8,"first_name":"Top"})"));
    const auto user = AuthAPIClient::signIn("x@example.com", "p", noStop());
    EXPECT_EQ(user.id, 8);
    EXPECT_EQ(user.firstName, "Top");

    // An array has no user to unwrap, so it reaches the decoder as it came. The status is 200,
    // hence a DecodingError and not an APIError.
    backend().injectFault("POST", "/api/v1/auth/session", BackendFault::answer(200, R"([{"id":8}])"));
    EXPECT_THROW(AuthAPIClient::signIn("x@example.com", "p", noStop()), basekit::DecodingError);
}

TEST_F(APIAuthClientTest, SignUpSucceedsOnAnyTwoHundredAndReportsValidationErrors) {
    EXPECT_NO_THROW(AuthAPIClient::signUp("New.User@Example.com", "sesame-42", "sesame-42", noStop()));
    expectRequest(backend().lastRequest(),
                  {.method = "POST",
                   .path = "/api/v1/auth/registration",
                   .absentHeaders = {"Authorization"},
                   .json = nlohmann::json({{"email", "new.user@example.com"},
                                           {"password", "sesame-42"},
                                           {"password_confirmation", "sesame-42"}})});
    // Signing in proves that the account was really created, and with the lower-cased address.
    EXPECT_EQ(AuthAPIClient::signIn("new.user@example.com", "sesame-42", noStop()).accounts.size(), 1u);

    try {
        // The account from the first call still exists, and the address differs from that call
        // only in case, so the backend sees a duplicate.
        AuthAPIClient::signUp("new.user@example.com", "sesame-42", "sesame-42", noStop());
        FAIL() << "signed up twice";
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 422);
        EXPECT_EQ(error.localizedDescription(), "email - has already been taken");
    }
}

TEST_F(APIAuthClientTest, PasswordResetPrintsTheBodySizeBeforeTheCheck) {
    testing::internal::CaptureStdout();
    AuthAPIClient::passwordReset("ANN@example.com", noStop());
    const std::string printed = testing::internal::GetCapturedStdout();
    expectRequest(backend().lastRequest(), {.method = "POST",
                                            .path = "/api/v1/auth/password_reset",
                                            .absentHeaders = {"Authorization"},
                                            .json = nlohmann::json({{"email", "ann@example.com"}})});
    // The size of the fixture backend's own answer; this number changes whenever that answer's
    // text does.
    EXPECT_EQ(printed, "66 bytes\n");

    backend().injectFault("POST", "/api/v1/auth/password_reset", BackendFault::answer(500, "<h1>down</h1>", "text/html"));
    testing::internal::CaptureStdout();
    EXPECT_LOCALIZED_ERROR(AuthAPIClient::passwordReset("ann@example.com", noStop()), APIError,
                           "Some error occurred. Please try again later");
    // "<h1>down</h1>" is 4 + 4 + 5 = 13 bytes. The line is printed although the call fails with
    // status 500, which shows that printing comes before the status check. The HTML body carries
    // no readable error, so the general text is used.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "13 bytes\n");
}

TEST_F(APIAuthClientTest, SocialSignInLowerCasesOnlyTheAddress) {
    // The key, the provider and the name all contain capitals, so lower-casing any of them by
    // mistake would show in the request.
    const auto user = AuthAPIClient::socialAuth("KeyABC", "Apple", "Cleo@Example.com", "Cleo Ü", noStop());
    EXPECT_FALSE(user.token.empty());
    EXPECT_EQ(user.firstName, "Cleo Ü");
    expectRequest(backend().lastRequest(), {.method = "POST",
                                            .path = "/api/v1/auth/oauth",
                                            .absentHeaders = {"Authorization"},
                                            .json = nlohmann::json({{"access_key", "KeyABC"},
                                                                    {"provider", "Apple"},
                                                                    {"email", "cleo@example.com"},
                                                                    {"name", "Cleo Ü"}})});
}

TEST_F(APIAuthClientTest, AddressesAreLowerCasedInEveryScript) {
    backend().injectFault("POST", "/api/v1/auth/password_reset", BackendFault::answer(200, "{}"));
    testing::internal::CaptureStdout();
    AuthAPIClient::passwordReset("ÄÖÜ.İSTANBUL@ΣΧΟΛΉ.example", noStop());
    // The output is of no interest here, but the capture has to be ended, since GoogleTest allows
    // only one at a time.
    testing::internal::GetCapturedStdout();
    // The capital dotted İ becomes two code points, i and the combining dot U+0307, so the address
    // grows by one character. An ASCII-only conversion would leave the German, Turkish and Greek
    // capitals as they were.
    expectRequest(backend().lastRequest(), {.json = nlohmann::json({{"email", "äöü.i\u0307stanbul@σχολή.example"}})});
}

TEST_F(APIAuthClientTest, PublisherFormDeliversTheUserOnce) {
    std::promise<UserStorable> delivered;
    int values = 0;
    auto subscription = AuthAPIClient::signInPublisher("bo@example.com", "battery staple")
                            .sink([&](UserStorable user) { ++values, delivered.set_value(std::move(user)); },
                                  [](std::optional<std::exception_ptr> failure) { EXPECT_FALSE(failure); });
    auto future = delivered.get_future();
    // The time limit turns a value that never arrives into a failure instead of a hang.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(future.get().id, bo);
    EXPECT_EQ(values, 1);
}

TEST_F(APIAuthClientTest, PublisherFormFailsWithTheAPIError) {
    std::promise<std::exception_ptr> failed;
    auto subscription = AuthAPIClient::userInfoPublisher("tok_nobody")
                            .sink([](UserStorable) { ADD_FAILURE() << "value"; },
                                  [&](std::optional<std::exception_ptr> failure) {
                                      // The failure arrives as an exception pointer, which the
                                      // promise carries to the test thread to be rethrown and
                                      // caught there by type.
                                      failed.set_value(failure.value_or(nullptr));
                                  });
    auto future = failed.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    try {
        std::rethrow_exception(future.get());
    } catch (const APIError& error) {
        EXPECT_EQ(error.statusCode(), 401);
    }
}

TEST(APIInjectSessionTokenTest, OnlyAnHTTPAnswerWithAUserObjectIsRewritten) {
    using basekit::toBytes;
    using basekit::toString;
    // The upper-case name shows that the header is found whatever its case. The result is the user
    // object alone, lifted out of its wrapper, with the token added.
    const HTTPURLResponse withToken{200, {{"AUTHORIZATION", "T"}}, "", -1};
    EXPECT_EQ(nlohmann::json::parse(toString(AuthAPIClient::injectSessionToken(toBytes(R"({"user":{"id":1}})"), &withToken))),
              nlohmann::json({{"id", 1}, {"token", "T"}}));
    // An object without a user, a user that is not an object, an array and text that is not JSON:
    // each comes back byte for byte, so later error handling sees the original body.
    for (const char* unchanged : {R"({"errors":{"email":["x"]}})", R"({"user":"ann"})", "[1]", "<html>"}) {
        EXPECT_EQ(toString(AuthAPIClient::injectSessionToken(toBytes(unchanged), &withToken)), unchanged);
    }
    // Without an HTTP response there are no headers to take a token from, so even a body with a
    // user object stays wrapped.
    EXPECT_EQ(toString(AuthAPIClient::injectSessionToken(toBytes(R"({"user":{}})"), nullptr)), R"({"user":{}})");
}

}  // namespace
