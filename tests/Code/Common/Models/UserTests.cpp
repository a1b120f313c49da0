/*
 * Covers how a user and its accounts are stored as JSON, converted from the backend's record,
 * replaced by a signed-out placeholder and described as text. The token needs the most care: none
 * and empty are different states that must survive storage, and its value must stay out of the
 * description. Providers are read strictly from storage but leniently from the backend, where an
 * unknown name becomes email.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BaseKit/DecodingError.h"
#include "BaseKit/JSONDecoder.h"
#include "BaseKit/JSONEncoder.h"
#include "Code/Common/Models/User.h"

namespace tessaloom {
namespace {

// Reads from text, unlike the round trip below, which hands over a JSON value. That lets tests
// feed in stored forms the encoder wouldn't write.
User decodeUser(const std::string& json) { return basekit::JSONDecoder().decode<User>(std::string_view(json)); }

User roundTrip(const User& user) {
    return basekit::JSONDecoder().decode<User>(basekit::JSONEncoder::jsonValue(user));
}

// The first account isn't current and the second is, so picking the first in the list gives the
// wrong answer in the current-account test.
const Account mail{Account::Id{11}, "ann@example.com", AuthProvider::email, false};
const Account google{Account::Id{12}, "ann@gmail.com", AuthProvider::google, true};

TEST(UserJSONTest, RoundTripsKeepingNoneAndEmptyTokensApart) {
    const User noToken(std::nullopt, User::Id{7}, "Ann", {mail, google});
    const User emptyToken(std::string(), User::Id{7}, "Ann", {mail, google});
    const User withToken(std::string("secret-token"), User::Id{7}, "Ann", {mail, google});
    EXPECT_NE(noToken, emptyToken);

    // No token leaves the key out, while an empty token is written as "". Dropping empty values
    // when writing would turn the second user into the first.
    EXPECT_FALSE(basekit::JSONEncoder::jsonValue(noToken).contains("token"));
    EXPECT_EQ(basekit::JSONEncoder::jsonValue(emptyToken)["token"], "");
    for (const User& user : {noToken, emptyToken, withToken}) EXPECT_EQ(roundTrip(user), user);
}

TEST(UserJSONTest, ReadsTheStoredForm) {
    const User user = decodeUser(
        R"({"id":{"value":5},"firstName":"Bo","accounts":[{"id":{"value":1},"email":"b@x.io","provider":"apple","current":true}]})");
    // The stored text has no "token" key, which reads as no token and not as an error; the keys
    // missing in the next test do make a user unreadable.
    EXPECT_EQ(user, User(std::nullopt, User::Id{5}, "Bo", {Account{Account::Id{1}, "b@x.io", AuthProvider::apple, true}}));
}

TEST(UserJSONTest, UnreadableStoredUsers) {
    // One bad account is enough to refuse the whole user. The last entry fails because its account
    // lacks "current", a flag that gets no default; the missing token in that entry is allowed.
    const char* const cases[] = {
        // a provider in another letter case makes the whole user unreadable
        R"({"token":"t","id":{"value":5},"firstName":"Bo","accounts":[{"id":{"value":1},"email":"b@x.io","provider":"Apple","current":true}]})",
        R"({"token":"t","id":{"value":5},"accounts":[]})",                           // no firstName
        R"({"token":"t","firstName":"Bo","accounts":[]})",                           // no id
        R"({"token":"t","id":5,"firstName":"Bo","accounts":[]})",                    // id not an object
        R"({"token":"t","id":{"value":5},"firstName":"Bo"})",                        // no accounts
        R"({"id":{"value":5},"firstName":"Bo","accounts":[{"id":{"value":1},"email":"b@x.io","provider":"email"}]})",
    };
    for (const char* json : cases) EXPECT_THROW(decodeUser(json), basekit::DecodingError) << json;
}

TEST(UserTest, ConvertsTheBackendRecord) {
    struct Case {
        const char* provider;
        AuthProvider expected;
    };
    // The last three rows end up as email: "Google" for its capital, "twitter" as unknown, and the
    // empty name. The same kind of mismatch in stored JSON throws instead.
    const Case cases[] = {{"google", AuthProvider::google}, {"facebook", AuthProvider::facebook},
                          {"apple", AuthProvider::apple},   {"Google", AuthProvider::email},
                          {"twitter", AuthProvider::email}, {"", AuthProvider::email}};
    for (const Case& c : cases) {
        api::UserStorable storable;
        storable.token = "";
        storable.id = 9;
        storable.firstName = "Cy";
        // Set to show that it is ignored: the expected user below has no place for a last name.
        storable.lastName = "Dropped";
        storable.accounts = {api::AccountStorable{3, "c@y.io", c.provider, true}};
        const User user(storable);
        // The backend's empty token arrives as a token that is present and empty, not as none.
        EXPECT_EQ(user.token, std::optional<std::string>(""));
        EXPECT_EQ(user, User(std::string(), User::Id{9}, "Cy", {Account{Account::Id{3}, "c@y.io", c.expected, true}}))
            << c.provider;
    }
}

TEST(UserTest, CurrentAccountIsTheFirstMarkedCurrent) {
    Account second = google;
    Account third{Account::Id{13}, "ann@icloud.com", AuthProvider::apple, true};
    // Two accounts are marked current, so their order in the list decides and the Google one wins.
    // With no marked account, or no accounts at all, the result is empty.
    EXPECT_EQ(User(std::nullopt, User::Id{1}, "", {mail, second, third}).currentAccount(), second);
    EXPECT_EQ(User(std::nullopt, User::Id{1}, "", {mail}).currentAccount(), std::nullopt);
    EXPECT_EQ(User(std::nullopt, User::Id{1}, "", {}).currentAccount(), std::nullopt);
}

TEST(UserTest, SignedOutUserIsAPlaceholderWithAFreshNegativeIdentifier) {
    const User first = User::makeFake();
    const User second = User::signedOut();
    EXPECT_EQ(first.token, std::optional<std::string>(""));
    EXPECT_EQ(first.firstName, "");
    // Placeholder accounts share the identifier -1 and compare equal, in contrast to placeholder
    // users, which get a new identifier per call.
    EXPECT_EQ(first.accounts, std::vector<Account>{Account::makeFake()});
    EXPECT_EQ(Account::makeFake().id.value, -1);
    EXPECT_TRUE(Account::makeFake().current);
    EXPECT_LT(first.id.value, 0);
    EXPECT_LT(second.id.value, 0);
    // Two signed-out users are therefore unequal, so a comparison with a newly made placeholder
    // can't tell whether someone is signed out.
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first, second);
    // A default-constructed user draws nothing.
    EXPECT_EQ(User(), User());
}

TEST(UserTest, DescriptionNeverShowsTheTokenNorWhoTheUserIs) {
    const User user(std::string("tok-123-secret"), User::Id{4}, "Ann", {mail});
    const std::string text = user.description();
    EXPECT_EQ(text.find("tok-123-secret"), std::string::npos) << text;
    // The field is still named, with its value replaced, so a reader can see that it was withheld.
    EXPECT_NE(text.find("token: <redacted>"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ann"), std::string::npos) << "the console never names the user: " << text;
    EXPECT_NE(text.find("id: Id(value: 4)"), std::string::npos) << "what is no personal data still shows: " << text;
}

}  // namespace
}  // namespace tessaloom
