/*
 * Account changes sent as PUT or DELETE requests. Each blocking call goes through the local
 * request helper, which adds the token and, where there is one, a JSON body. updateUser decodes
 * the changed user from the answer, while the others only wait for a valid result and drop it. The
 * publisher forms run the blocking calls from closures that own copies of the strings.
 */
#include "API/clients/UsersAPIClient.h"

#include <nlohmann/json.hpp>

#include "API/transport/APIParameterKey.h"
#include "API/clients/ClientSupport.h"
#include "API/transport/TaskPublisher.h"

namespace api::UsersAPIClient {

namespace {

using detail::key;

// Builds a request with no query items. A null body means that none is set, as for deleteUser;
// otherwise the caller's JSON must live until this returns, which a local variable in the caller
// does.
URLRequest request(const APIEndpoint& endpoint, std::string method, std::string_view token,
                   const nlohmann::ordered_json* body = nullptr) {
    URLRequest request = detail::request(endpoint, std::move(method), {}, token);
    if (body != nullptr) {
        request.setJSONBody(*body);
    }
    return request;
}

}  // namespace

UserStorable updateUser(std::int64_t userId, std::string_view token, std::string_view name, std::stop_token stop) {
    // The inner braces make a pair that starts with a string, which nlohmann reads as an object
    // member, so the body is an object with one member and not an array.
    const nlohmann::ordered_json body = {{key(APIParameterKey::firstName), name}};
    return detail::loadPayload<UserStorable>(request(APIEndpoint::user(userId), "PUT", token, &body), "user",
                                             std::move(stop));
}

void deleteUser(std::int64_t userId, std::string_view token, std::stop_token stop) {
    // The result is discarded: returning normally is the success signal, and a failure leaves as
    // an exception.
    request(APIEndpoint::user(userId), "DELETE", token).loadValidResult(std::move(stop));
}

void updateEmail(std::string_view token, std::string_view email, std::string_view password, std::stop_token stop) {
    const nlohmann::ordered_json body = {{key(APIParameterKey::newEmail), email}, {key(APIParameterKey::password), password}};
    request(APIEndpoint::email(), "PUT", token, &body).loadValidResult(std::move(stop));
}

void updatePassword(std::string_view token, std::string_view currentPassword, std::string_view newPassword,
                    std::string_view confirmPassword, std::stop_token stop) {
    // The new password goes out under the same key that updateEmail uses for its password
    // argument. The confirmation is passed on without being compared here, so a mismatch is left
    // to the backend.
    const nlohmann::ordered_json body = {{key(APIParameterKey::currentPassword), currentPassword},
                                         {key(APIParameterKey::password), newPassword},
                                         {key(APIParameterKey::passwordConfirmation), confirmPassword}};
    request(APIEndpoint::password(), "PUT", token, &body).loadValidResult(std::move(stop));
}

unaflow::Publisher<UserStorable> updateUserPublisher(std::int64_t userId, std::string token, std::string name) {
    return taskPublisher<UserStorable>([=](std::stop_token stop) { return updateUser(userId, token, name, stop); });
}

unaflow::Publisher<std::monostate> deleteUserPublisher(std::int64_t userId, std::string token) {
    // A publisher has to deliver a value and deleteUser returns none, so monostate stands for
    // plain completion.
    return taskPublisher<std::monostate>([=](std::stop_token stop) {
        deleteUser(userId, token, stop);
        return std::monostate{};
    });
}

unaflow::Publisher<std::monostate> updateEmailPublisher(std::string token, std::string email, std::string password) {
    return taskPublisher<std::monostate>([=](std::stop_token stop) {
        updateEmail(token, email, password, stop);
        return std::monostate{};
    });
}

unaflow::Publisher<std::monostate> updatePasswordPublisher(std::string token, std::string currentPassword,
                                                           std::string newPassword, std::string confirmPassword) {
    return taskPublisher<std::monostate>([=](std::stop_token stop) {
        updatePassword(token, currentPassword, newPassword, confirmPassword, stop);
        return std::monostate{};
    });
}

}  // namespace api::UsersAPIClient
