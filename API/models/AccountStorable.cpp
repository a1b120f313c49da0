/*
 * Reads the four members with the strict decode, so the first one that fails ends the call and no
 * partly filled account is returned.
 */
#include "API/models/AccountStorable.h"

namespace api {

AccountStorable AccountStorable::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    AccountStorable account;
    account.id = container.decode<std::int64_t>("id");
    account.email = container.decode<std::string>("email");
    account.provider = container.decode<std::string>("provider");
    account.current = container.decode<bool>("current");
    return account;
}

}  // namespace api
