/*
 * Talks to the backend's account endpoints and turns answers that carry a user into a
 * UserStorable. socialAuth, signIn and userInfo share loadUser, which sends the request, merges
 * the token from the answer's header into the user object, checks the status and then decodes.
 * signUp and passwordReset only check the answer and return nothing. The publisher functions wrap
 * these blocking calls for the task pool and own copies of their arguments.
 */
#include "API/clients/AuthAPIClient.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "API/transport/APIParameterKey.h"
#include "API/transport/AnswerBounds.h"
#include "API/clients/ClientSupport.h"
#include "API/transport/ResponseValidation.h"
#include "API/transport/TaskPublisher.h"
#include "BaseKit/DecodingError.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONSerialization.h"

namespace api::AuthAPIClient {

namespace {

using detail::lowercased;

using detail::key;

URLRequest withBody(URLRequest request, const nlohmann::ordered_json& body) {
    request.setJSONBody(body);
    return request;
}

// Send, put the token into the user, check, decode the user from the whole body.
UserStorable loadUser(const URLRequest& request, basekit::DateDecodingStrategy dates, std::stop_token stop) {
    const HTTPAnswer answer = request.send(std::move(stop));
    const basekit::Bytes data = injectSessionToken(answer.data, &answer.response);
    validateResponse(data, &answer.response);
    basekit::JSONDecoder decoder;
    decoder.dateDecodingStrategy = dates;
    // The user's lists (their accounts) are kept within the common bound, as every backend list is.
    std::size_t dropped = 0;
    // Parses data and not answer.data, since only data has the user object at the top level with
    // its token set.
    const auto document = parseBoundedAnswer(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), {},
                                             AnswerBounds{}, dropped);
    if (!document) throw basekit::DecodingError::dataCorrupted({}, "The given data was not valid JSON.");
    return decoder.decode<UserStorable>(*document);
}

}  // namespace

// The outer object is discarded along with its other members. For instance
// {"user":{"id":7},"meta":1} with an Authorization value of abc becomes {"id":7,"token":"abc"}. A
// "token" already inside the user is overwritten.
basekit::Bytes injectSessionToken(const basekit::Bytes& data, const HTTPURLResponse* response) {
    if (response == nullptr) {
        return data;
    }
    auto body = basekit::JSONSerialization::jsonObject(std::span<const std::byte>(data));
    if (!body || !body->is_object()) {
        return data;
    }
    const auto user = body->find("user");
    if (user == body->end() || !user->is_object()) {
        return data;
    }
    (*user)["token"] = response->value("Authorization").value_or("");
    // Should the user object fail to serialize, control falls through to the original body, still
    // wrapped in its "user" member.
    if (auto bytes = basekit::JSONSerialization::data(*user)) {
        return *std::move(bytes);
    }
    return data;
}

// Dates are decoded as deferredToDate here, while signIn and userInfo use iso8601, so a change to
// loadUser's date handling has to keep both strategies working.
UserStorable socialAuth(std::string_view accessKey, std::string_view provider, std::string_view email,
                        std::string_view name, std::stop_token stop) {
    const auto request = withBody(detail::request(APIEndpoint::oauth(), "POST", {}, std::nullopt),
                                  {{key(APIParameterKey::accessKey), accessKey},
                                   {key(APIParameterKey::provider), provider},
                                   {key(APIParameterKey::email), lowercased(email)},
                                   {key(APIParameterKey::name), name}});
    return loadUser(request, basekit::DateDecodingStrategy::deferredToDate, std::move(stop));
}

// No user is decoded and no token is taken from the answer; success simply means that
// loadValidResult did not throw.
void signUp(std::string_view email, std::string_view password, std::string_view confirm, std::stop_token stop) {
    withBody(detail::request(APIEndpoint::registration(), "POST", {}, std::nullopt),
             {{key(APIParameterKey::email), lowercased(email)},
              {key(APIParameterKey::password), password},
              {key(APIParameterKey::passwordConfirmation), confirm}})
        .loadValidResult(std::move(stop));
}

UserStorable signIn(std::string_view email, std::string_view password, std::stop_token stop) {
    const auto request = withBody(detail::request(APIEndpoint::session(), "POST", {}, std::nullopt),
                                  {{key(APIParameterKey::email), lowercased(email)},
                                   {key(APIParameterKey::password), password}});
    return loadUser(request, basekit::DateDecodingStrategy::iso8601, std::move(stop));
}

// A GET on the endpoint that signIn posts to; the answer's Authorization field, not the token
// passed in, ends up in the returned user.
UserStorable userInfo(std::string_view token, std::stop_token stop) {
    return loadUser(detail::request(APIEndpoint::session(), "GET", {}, token), basekit::DateDecodingStrategy::iso8601,
                    std::move(stop));
}

void passwordReset(std::string_view email, std::stop_token stop) {
    const auto request = withBody(detail::request(APIEndpoint::passwordReset(), "POST", {}, std::nullopt),
                                  {{key(APIParameterKey::email), lowercased(email)}});
    const HTTPAnswer answer = request.send(std::move(stop));
    // Has to precede validateResponse, which throws on a rejected answer and would skip this line.
    std::cout << answer.data.size() << " bytes" << std::endl;
    validateResponse(answer.data, &answer.response);
}

// The parameters are std::string, not views, because the lambda captures them by value and runs
// later on the pool, when the caller's text may be gone.
unaflow::Publisher<UserStorable> socialAuthPublisher(std::string accessKey, std::string provider, std::string email,
                                                     std::string name) {
    return taskPublisher<UserStorable>([=](std::stop_token stop) { return socialAuth(accessKey, provider, email, name, stop); });
}

unaflow::Publisher<std::monostate> signUpPublisher(std::string email, std::string password, std::string confirm) {
    // A publisher of this type has to emit a value, so the void call is followed by an empty
    // std::monostate.
    return taskPublisher<std::monostate>([=](std::stop_token stop) {
        signUp(email, password, confirm, stop);
        return std::monostate{};
    });
}

unaflow::Publisher<UserStorable> signInPublisher(std::string email, std::string password) {
    return taskPublisher<UserStorable>([=](std::stop_token stop) { return signIn(email, password, stop); });
}

unaflow::Publisher<UserStorable> userInfoPublisher(std::string token) {
    return taskPublisher<UserStorable>([=](std::stop_token stop) { return userInfo(token, stop); });
}

unaflow::Publisher<std::monostate> passwordResetPublisher(std::string email) {
    return taskPublisher<std::monostate>([=](std::stop_token stop) {
        passwordReset(email, stop);
        return std::monostate{};
    });
}

}  // namespace api::AuthAPIClient
