/*
 * Compares the platform's account lookup with the password database entry of the real user ID, and
 * checks that the USER variable cannot override the name found there.
 */
#include "Platform/UserAccount.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

TEST(UserAccount, MatchesThePasswordDatabase) {
    const passwd* entry = ::getpwuid(::getuid());
    const auto account = platform::currentUserAccount();
    if (entry == nullptr) {
        EXPECT_FALSE(account.has_value());
        GTEST_SKIP() << "the test user has no password-database entry";
    }
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->name, entry->pw_name);
    EXPECT_EQ(account->home, entry->pw_dir);
    EXPECT_EQ(platform::currentUserName(), entry->pw_name);
}

TEST(UserAccount, TheDatabaseWinsOverUSER) {
    if (!platform::currentUserAccount()) GTEST_SKIP() << "no password-database entry";
    const char* saved = std::getenv("USER");
    // Copied because the setenv below may change or free the storage getenv returned; after that,
    // saved is only tested for null.
    const std::string previous = saved ? saved : "";
    ::setenv("USER", "someone-else", 1);
    const std::string name = platform::currentUserName();
    if (saved) ::setenv("USER", previous.c_str(), 1);
    else ::unsetenv("USER");
    EXPECT_NE(name, "someone-else");
}

}  // namespace
