/*
 * Adds the account endpoints to the test backend: sign-up, sign-in by password or by provider,
 * changes of email, password and first name, and deletion. They work on the JSON records in
 * state.users and on state.tokens, which maps each issued token to a user id. Sign-up issues no
 * token; the two sign-in routes do, in the Authorization header, and later requests are matched to
 * their user through requireUser. Handlers added with route lock state.mutex themselves and write
 * the response, while those added with jsonRoute take no lock here and return a status and a body.
 */
#include "tests/support/backend/BackendState.h"

namespace testsupport::detail {

namespace {

// Builds the client's view of a user from a fixed list of members, so the stored password and
// library stay out of the answers. The record is const, where operator[] does not create a missing
// key, so all five members must exist; both places that create users here fill them in.
json publicUser(const json& user) {
    return json{{"id", user["id"]},
                {"email", user["email"]},
                {"first_name", user["first_name"]},
                {"last_name", user["last_name"]},
                {"accounts", user["accounts"]}};
}

}  // namespace

// A check that does not hold ends the handler through fail, and the lines after each check count
// on that: nothing is written to a record once a check has failed.
void registerAccountRoutes(BackendState& state) {
    state.jsonRoute("POST", "/api/v1/auth/registration", [&state](const httplib::Request& request) {
        const json body = bodyOf(request);
        const auto email = textMember(body, "email");
        const auto password = textMember(body, "password");
        if (body.value("password_confirmation", std::string()) != password) {
            fail(422, fieldErrors("password_confirmation", "doesn't match Password"));
        }
        // Five bytes are refused and six pass. This runs after the comparison with the
        // confirmation, so a short password with a different confirmation is reported as a
        // mismatch.
        if (password.size() < 6) {
            fail(422, fieldErrors("password", "is too short (minimum is 6 characters)"));
        }
        for (const auto& user : state.users) {
            if (user["email"] == email) {
                fail(422, fieldErrors("email", "has already been taken"));
            }
        }
        // Ids are taken from the counters only after the checks, so a refused registration uses up
        // no number.
        const auto id = state.nextUser++;
        state.users.push_back(json{{"id", id},
                                   {"email", email},
                                   {"password", password},
                                   {"first_name", ""},
                                   {"last_name", ""},
                                   {"accounts", json::array({json{{"id", state.nextAccount++},
                                                                  {"email", email},
                                                                  {"provider", "email"},
                                                                  {"current", true}}})},
                                   {"library", json::array()}});
        return std::pair{201, json{{"message", "Welcome! Your account is ready."}}};
    });

    // A member missing from the body is compared as an empty text. The lock is held until the
    // reply is written, because user refers into state.users.
    state.route("POST", "/api/v1/auth/session", [&state](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(state.mutex);
        const json body = bodyOf(request);
        for (const auto& user : state.users) {
            if (user["email"] == body.value("email", std::string()) &&
                user["password"] == body.value("password", std::string())) {
                response.set_header("Authorization", state.issueToken(user["id"].get<std::int64_t>()));
                reply(response, 200, json{{"user", publicUser(user)}});
                return;
            }
        }
        // Reached when no record matched both members, so an unknown address and a wrong password
        // get the same answer.
        fail(401, fieldErrors("email", "or password is invalid"));
    });

    // Sends the caller's own token back instead of issuing another, so asking for the session adds
    // no entry to state.tokens.
    state.route("GET", "/api/v1/auth/session", [&state](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(state.mutex);
        const json& user = state.requireUser(request);
        response.set_header("Authorization", request.get_header_value("Authorization"));
        reply(response, 200, json{{"user", publicUser(user)}});
    });

    // Signs in through a provider: finds the user by email or creates one, links the provider if
    // it is new to that user, then issues a token. Repeating the same request gives a new token
    // but no second user or account.
    state.route("POST", "/api/v1/auth/oauth", [&state](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(state.mutex);
        const json body = bodyOf(request);
        // Called for its check alone; the returned text is not used.
        textMember(body, "access_key");
        const auto provider = textMember(body, "provider");
        const auto email = textMember(body, "email");
        json* found = nullptr;
        for (auto& user : state.users) {
            if (user["email"] == email) {
                found = &user;
            }
        }
        if (found == nullptr) {
            state.users.push_back(json{{"id", state.nextUser++},
                                       {"email", email},
                                       {"password", randomHex(8)},
                                       {"first_name", body.value("name", std::string())},
                                       {"last_name", ""},
                                       {"accounts", json::array()},
                                       {"library", json::array()}});
            // The pointer is taken after push_back, since growing the array can move its elements.
            found = &state.users.back();
        }
        bool known = false;
        // Exactly the accounts of this provider become current, so the loop must visit all of them
        // and cannot stop at a match. A user with one "email" account who signs in with provider
        // "p" has that account set to false, known stays false, and a "p" account is added as the
        // current one.
        for (auto& account : (*found)["accounts"]) {
            account["current"] = account["provider"] == provider;
            known = known || account["provider"] == provider;
        }
        if (!known) {
            (*found)["accounts"].push_back(
                json{{"id", state.nextAccount++}, {"email", email}, {"provider", provider}, {"current", true}});
        }
        response.set_header("Authorization", state.issueToken((*found)["id"].get<std::int64_t>()));
        reply(response, 200, json{{"user", publicUser(*found)}});
    });

    state.jsonRoute("POST", "/api/v1/auth/password_reset", [](const httplib::Request& request) {
        textMember(bodyOf(request), "email");
        // The same answer whether or not the address is known, so nobody can probe for accounts.
        return std::pair{200, json{{"message", "If the address is known, a reset link is on its way."}}};
    });

    // The password is compared before the record is touched, and the new address is stored in
    // lower case. Tokens refer to the user's id, not the email, so they still lead to the same
    // user afterwards.
    state.jsonRoute("PUT", "/api/v1/auth/email", [&state](const httplib::Request& request) {
        json& user = state.requireUser(request);
        const json body = bodyOf(request);
        const auto email = textMember(body, "new_email");
        if (body.value("password", std::string()) != user.value("password", std::string())) {
            fail(422, fieldErrors("password", "is invalid"));
        }
        user["email"] = asciiLower(email);
        return std::pair{200, json::object()};
    });

    // The current password is checked first, so a wrong one is reported even when the new password
    // is missing or its confirmation differs. The user is held by reference so that the assignment
    // reaches the stored record.
    state.jsonRoute("PUT", "/api/v1/auth/password", [&state](const httplib::Request& request) {
        json& user = state.requireUser(request);
        const json body = bodyOf(request);
        if (body.value("current_password", std::string()) != user.value("password", std::string())) {
            fail(422, fieldErrors("current_password", "is invalid"));
        }
        const auto password = textMember(body, "password");
        if (body.value("password_confirmation", std::string()) != password) {
            fail(422, fieldErrors("password_confirmation", "doesn't match Password"));
        }
        user["password"] = password;
        return std::pair{200, json::object()};
    });

    state.jsonRoute("PUT", R"(/api/v1/users/(-?\d+))", [&state](const httplib::Request& request) {
        json& user = state.requireUser(request);
        // The id in the path must be the token's own user; another id gets 403 whether or not such
        // a user exists.
        if (user["id"].get<std::int64_t>() != pathId(request)) {
            fail(403, json{{"errors", json{{"base", "You can only change your own account"}}}});
        }
        user["first_name"] = textMember(bodyOf(request), "first_name");
        return std::pair{200, json{{"user", publicUser(user)}}};
    });

    state.jsonRoute("DELETE", R"(/api/v1/users/(-?\d+))", [&state](const httplib::Request& request) {
        const json& user = state.requireUser(request);
        // Copied out because the erase below destroys the record that user refers to; the token
        // filter captures the copy too.
        const auto id = user["id"].get<std::int64_t>();
        if (id != pathId(request)) {
            fail(403, json{{"errors", json{{"base", "You can only delete your own account"}}}});
        }
        // One user can hold several tokens, one for each sign-in, and all of them go, so that none
        // is left pointing at a deleted id.
        std::erase_if(state.tokens, [id](const auto& entry) { return entry.second == id; });
        for (auto it = state.users.begin(); it != state.users.end(); ++it) {
            if ((*it)["id"] == id) {
                state.users.erase(it);
                // Erasing invalidates the iterator, so the loop must end here.
                break;
            }
        }
        return std::pair{204, json()};
    });
}

}  // namespace testsupport::detail
