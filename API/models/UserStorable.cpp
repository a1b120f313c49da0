/*
 * Reads the signed-in user from a JSON object, member by member. Decoding succeeds even when the
 * token is unreadable, so an empty token has to be expected by whoever uses the result.
 */
#include "API/models/UserStorable.h"

namespace api {

UserStorable UserStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    UserStorable user;
    user.token = container.decodeSafely<std::string>("token").value_or("");
    user.id = container.decodeSafely<std::int64_t>("id").value_or(0);
    user.firstName = container.decodeSafely<std::string>("first_name").value_or("");
    user.lastName = container.decodeSafely<std::string>("last_name").value_or("");
    user.accounts = container.decodeSafely<std::vector<AccountStorable>>("accounts").value_or(std::vector<AccountStorable>{});
    return user;
}

}  // namespace api
