#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

#include "API/models/UserStorable.h"
#include "UnaflowCore/runtime/Publisher.h"

// Changes to the signed-in user's account: the first name, the e-mail address (sent as typed, not
// lower-cased), the password, and deleting the account. Every call sends the session token as
// "Authorization"; a 401 answer arrives as APIError with statusCode() 401, which the callers take as
// "signed out". Blocking and publisher forms as in AuthAPIClient.
namespace api::UsersAPIClient {

UserStorable updateUser(std::int64_t userId, std::string_view token, std::string_view name, std::stop_token stop);
void deleteUser(std::int64_t userId, std::string_view token, std::stop_token stop);
void updateEmail(std::string_view token, std::string_view email, std::string_view password, std::stop_token stop);
void updatePassword(std::string_view token, std::string_view currentPassword, std::string_view newPassword,
                    std::string_view confirmPassword, std::stop_token stop);

unaflow::Publisher<UserStorable> updateUserPublisher(std::int64_t userId, std::string token, std::string name);
unaflow::Publisher<std::monostate> deleteUserPublisher(std::int64_t userId, std::string token);
unaflow::Publisher<std::monostate> updateEmailPublisher(std::string token, std::string email, std::string password);
unaflow::Publisher<std::monostate> updatePasswordPublisher(std::string token, std::string currentPassword,
                                                           std::string newPassword, std::string confirmPassword);

}  // namespace api::UsersAPIClient
