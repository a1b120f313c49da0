/*
 * Runs the account calls of UsersAPIClient against the test backend and checks both sides of each
 * exchange. A test takes a token from the backend or a sign-in, makes a call, and then compares
 * the last recorded request with the expected method, path, headers and body, or looks at the
 * status of the APIError. Only the newest request is read, so that check has to come before the
 * next call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>

#include <nlohmann/json.hpp>

#include "API/errors/APIError.h"
#include "API/clients/AuthAPIClient.h"
#include "API/clients/UsersAPIClient.h"
#include "BaseKit/DecodingError.h"
#include "tests/API/BackendTestCase.h"
#include "tests/API/ExpectRequest.h"

namespace {

using namespace api;
using testsupport::BackendFault;
using testsupport::expectRequest;

class APIUsersClientTest : public BackendTestCase {};

// Turns the outcome of a call into a number that can be compared: the status of an APIError, or 0
// when nothing was thrown. Other exception types pass through and fail the test.
int statusOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const APIError& error) {
        return error.statusCode();
    }
    return 0;
}

TEST_F(APIUsersClientTest, UpdateUserSendsOnlyTheFirstNameAndDecodesTheUserMember) {
    const auto token = backend().tokenFor(ann);
    const auto user = UsersAPIClient::updateUser(ann, token, "Annie", noStop());
    EXPECT_EQ(user.firstName, "Annie");
    EXPECT_EQ(user.id, ann);
    EXPECT_EQ(user.token, "");  // the answer's field is not read here

    expectRequest(backend().lastRequest(), {.method = "PUT",
                                            .path = "/api/v1/users/1",
                                            .headers = {{"Authorization", token}},
                                            .json = nlohmann::json({{"first_name", "Annie"}})});
}

TEST_F(APIUsersClientTest, UpdateUserAnswerWithoutUserIsAKeyNotFoundError) {
    // The fault has to be in place before the call and names the same method and path. Its status
    // is 200, so the error can only come from decoding a body that has no "user" key.
    backend().injectFault("PUT", "/api/v1/users/1", BackendFault::answer(200, R"({"id":1})"));
    try {
        UsersAPIClient::updateUser(ann, backend().tokenFor(ann), "Annie", noStop());
        FAIL() << "decoded";
    } catch (const basekit::DecodingError& error) {
        EXPECT_EQ(error.kind(), basekit::DecodingError::Kind::keyNotFound);
        EXPECT_EQ(error.key(), "user");
    }
}

TEST_F(APIUsersClientTest, UpdateEmailSendsTheAddressAsTypedAndUpdatePasswordItsThreeKeys) {
    const auto token = backend().tokenFor(bo);
    UsersAPIClient::updateEmail(token, "Bo.New@Example.com", "battery staple", noStop());
    expectRequest(backend().lastRequest(),
                  {.path = "/api/v1/auth/email",
                   .headers = {{"Authorization", token}},
                   .json = nlohmann::json({{"new_email", "Bo.New@Example.com"}, {"password", "battery staple"}})});

    // The email change left the password alone, so "battery staple" is still the current one here.
    UsersAPIClient::updatePassword(token, "battery staple", "new secret", "new secret", noStop());
    expectRequest(backend().lastRequest(), {.method = "PUT",
                                            .path = "/api/v1/auth/password",
                                            .headers = {{"Authorization", token}},
                                            .json = nlohmann::json({{"current_password", "battery staple"},
                                                                    {"password", "new secret"},
                                                                    {"password_confirmation", "new secret"}})});
    // Signing in with the new address and the new password shows that both changes reached the
    // backend and still belong to the same user.
    EXPECT_EQ(AuthAPIClient::signIn("Bo.New@Example.com", "new secret", noStop()).id, bo);

    // The old token is still accepted after both changes: a wrong current password gives 422,
    // where a bad token would give 401.
    EXPECT_EQ(statusOf([&] { UsersAPIClient::updatePassword(token, "wrong", "a", "a", noStop()); }), 422);
}

TEST_F(APIUsersClientTest, EveryCallNeedsAValidToken) {
    EXPECT_EQ(statusOf([] { UsersAPIClient::updateUser(1, "tok_nobody", "X", noStop()); }), 401);
    EXPECT_EQ(statusOf([] { UsersAPIClient::deleteUser(1, "", noStop()); }), 401);
    EXPECT_EQ(statusOf([] { UsersAPIClient::updateEmail("tok_nobody", "a@b", "p", noStop()); }), 401);
    EXPECT_EQ(statusOf([] { UsersAPIClient::updatePassword("tok_nobody", "a", "b", "b", noStop()); }), 401);
}

TEST_F(APIUsersClientTest, DeleteUserSendsNoBodyAndEndsTheSession) {
    // A separate account is created, so the deletion does not touch ann or bo.
    AuthAPIClient::signUp("gone@example.com", "temporary", "temporary", noStop());
    const auto session = AuthAPIClient::signIn("gone@example.com", "temporary", noStop());
    UsersAPIClient::deleteUser(session.id, session.token, noStop());
    // Fetched before userInfo is called below, because that call sends a request of its own.
    const auto sent = backend().lastRequest();
    ASSERT_TRUE(sent);
    expectRequest(sent, {.method = "DELETE",
                         .path = "/api/v1/users/" + std::to_string(session.id),
                         .headers = {{"Authorization", session.token}},
                         .body = ""});
    // A missing header and an explicit "0" both count as an empty body.
    EXPECT_EQ(sent->header("Content-Length").value_or("0"), "0");

    // The token that authorised the deletion is refused afterwards.
    EXPECT_EQ(statusOf([&] { AuthAPIClient::userInfo(session.token, noStop()); }), 401);
}

TEST_F(APIUsersClientTest, PublisherFormsYieldTheUnitValue) {
    // Declared before the subscription and so destroyed after it, since the completion callback
    // refers to it. A promise takes one value, so a second completion would throw.
    std::promise<bool> finished;
    auto subscription = UsersAPIClient::updateEmailPublisher(backend().tokenFor(ann), "ann@example.com", "correct horse")
                            .sink([](std::monostate) {},
                                  [&](std::optional<std::exception_ptr> failure) { finished.set_value(!failure); });
    auto future = finished.get_future();
    // The wait is bounded, and ASSERT leaves the test on a timeout, because get() would otherwise
    // block until the callback runs.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(future.get());
}

}  // namespace
