/*
 * Builds the user and their accounts from the backend's record or from stored JSON, and makes the
 * placeholder that stands for being signed out. The two sources treat an unknown provider
 * differently: the backend conversion falls back to email, while decoding an account throws.
 */
#include "Code/Common/Models/User.h"

#include <limits>
#include <random>

#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

namespace {

// Identifiers are stored wrapped, as in {"id": {"value": 7}}, and not as a bare number. Account
// and User both unwrap theirs here, and the shape must match what their to_json writes.
std::int64_t decodeIdentifier(const basekit::KeyedDecodingContainer& container) {
    return container.memberDecoder("id").container().decode<std::int64_t>("value");
}

}  // namespace

std::string Account::Id::description() const { return unaflow::RecordDescription("Id").field("value", value).str(); }

Account Account::makeFake() { return Account{Id{-1}, "placeholder@example.com", AuthProvider::email, true}; }

std::string Account::description() const {
    return unaflow::RecordDescription("Account")
        .field("id", id)
        .field("email", email)
        .field("provider", provider)
        .field("current", current)
        .str();
}

Account Account::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    Account account;
    account.id.value = decodeIdentifier(container);
    account.email = container.decode<std::string>("email");
    const auto raw = container.decode<std::string>("provider");
    const auto provider = authProviderFromRawValue(raw);
    if (!provider) throw container.memberDecoder("provider").corrupted("unknown provider \"" + raw + "\"");
    account.provider = *provider;
    account.current = container.decode<bool>("current");
    return account;
}

std::string User::Id::description() const { return unaflow::RecordDescription("Id").field("value", value).str(); }

User::User(const api::UserStorable& storable) : token(storable.token), id{storable.id}, firstName(storable.firstName) {
    accounts.reserve(storable.accounts.size());
    for (const auto& account : storable.accounts) {
        // An account with an unknown provider is kept, so the list has the backend's length and
        // order.
        accounts.push_back(Account{Account::Id{account.id}, account.email,
                                   authProviderFromRawValue(account.provider).value_or(AuthProvider::email),
                                   account.current});
    }
}

User User::makeFake() {
    std::random_device source;
    // Both bounds are inclusive, so zero and positive identifiers never come out. As the number
    // changes with each call, comparing with another signed-out user does not detect that state;
    // the token does.
    std::uniform_int_distribution<std::int64_t> negative(std::numeric_limits<std::int64_t>::min(), -1);
    return User(std::string(), Id{negative(source)}, std::string(), {Account::makeFake()});
}

// Returns a copy, or none when the list is empty or no account is marked.
std::optional<Account> User::currentAccount() const {
    for (const Account& account : accounts) {
        if (account.current) return account;
    }
    return std::nullopt;
}

std::string User::description() const {
    // Only the token's name is passed on, not its value.
    return unaflow::RecordDescription("User")
        .secret("token")
        .field("id", id)
        .field("firstName", firstName)
        .field("accounts", accounts)
        .str();
}

User User::decode(const basekit::Decoder& decoder) {
    const auto container = decoder.container();
    User user;
    // A missing token stays none while a stored empty string stays present: both mean signed out,
    // yet the two users compare unequal.
    user.token = container.decodeIfPresent<std::string>("token");
    user.id.value = decodeIdentifier(container);
    user.firstName = container.decode<std::string>("firstName");
    user.accounts = container.decode<std::vector<Account>>("accounts");
    return user;
}

}  // namespace tessaloom
