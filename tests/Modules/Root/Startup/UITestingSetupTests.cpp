/*
 * Checks how launch arguments and environment variables are turned into defaults steps, actions
 * and an account, and how the steps are then carried out. The first two tests compare the values
 * that read returns. The last one hands a list of steps to applyDefaults together with in-memory
 * stores and looks at what those hold afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/InMemoryUserDefaults.h"
#include "Modules/Root/UITestingSetup.h"

namespace tessaloom {
namespace {

using Setup = UITestingSetup;
// The launch argument has to match exactly: "--UI-Testing" and "ui-testing" in the first case
// below switch nothing on.
const std::vector<std::string> testing{"tessaloom", "UI-Testing"};

TEST(UITestingSetup, ReadsTheRunsVariablesAsThePartSays) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        Setup::Environment environment;
        std::vector<Setup::DefaultsStep> defaults;
        std::vector<Setup::Action> actions;
    };
    // What follows a variable's prefix becomes the key of the step, so
    // "UI-UserDefaultsTestingKey_a" with "YES" gives SetBoolean{"a", true}. The bare prefix gives
    // an empty key, and HOME, which lacks the prefix, gives no step. Steps are expected in the
    // order of their keys, which puts the empty key before "a" although it is written last.
    const Case cases[] = {
        {"without the launch argument nothing applies",
         {"tessaloom", "--UI-Testing", "ui-testing"},
         {{"UI-UserDefaultsTestingKey_onboarded", "YES"}, {"UI-ActionTestingKey_logout", "1"}},
         {},
         {}},
        {"YES and NO are Booleans, anything else a text, compared exactly",
         testing,
         {{"UI-UserDefaultsTestingKey_a", "YES"},
          {"UI-UserDefaultsTestingKey_b", "NO"},
          {"UI-UserDefaultsTestingKey_c", "no"},
          {"UI-UserDefaultsTestingKey_d", "Yes"},
          {"UI-UserDefaultsTestingKey_", ""},
          {"HOME", "/root"}},
         {Setup::SetString{"", ""}, Setup::SetBoolean{"a", true}, Setup::SetBoolean{"b", false},
          Setup::SetString{"c", "no"}, Setup::SetString{"d", "Yes"}},
         {}},
        {"selectedInterests NO deletes the keychain item, YES is a Boolean, no a text",
         testing,
         {{"UI-UserDefaultsTestingKey_selectedInterests", "NO"}},
         {Setup::RemoveKeychainItem{"selectedInterests"}},
         {}},
        {"selectedInterests YES",
         testing,
         {{"UI-UserDefaultsTestingKey_selectedInterests", "YES"}},
         {Setup::SetBoolean{"selectedInterests", true}},
         {}},
        {"selectedInterests no",
         testing,
         {{"UI-UserDefaultsTestingKey_selectedInterests", "no"}},
         {Setup::SetString{"selectedInterests", "no"}},
         {}},
        {"login only with EMAIL, logout with any value, others ignored",
         testing,
         {{"UI-ActionTestingKey_login", "EMAIL"},
          {"UI-ActionTestingKey_logout", ""},
          {"UI-ActionTestingKey_signup", "EMAIL"},
          {"UI-ActionTestingKey_Login", "EMAIL"}},
         {},
         {Setup::Action::login, Setup::Action::logout}},
        {"login with another value does nothing", testing, {{"UI-ActionTestingKey_login", "email"}}, {}, {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto setup = Setup::read(test.arguments, test.environment);
        EXPECT_EQ(setup.defaults, test.defaults);
        EXPECT_EQ(setup.actions, test.actions);
    }
}

TEST(UITestingSetup, TakesTheAccountFromTheRunsSettingsOnly) {
    // The login action brings no account of its own; without the email and password settings the
    // account stays empty.
    EXPECT_EQ(Setup::read(testing, {{"UI-ActionTestingKey_login", "EMAIL"}}).account, std::nullopt);
    const auto setup = Setup::read(testing, {{"UI-TestingAccountEmail", "qa@example.com"},
                                             {"UI-TestingAccountPassword", "s3cret"}});
    ASSERT_TRUE(setup.account.has_value());
    EXPECT_EQ(setup.account->email, "qa@example.com");
    EXPECT_EQ(setup.account->password, "s3cret");
    // Both settings are present here, but without the launch argument they are not read.
    EXPECT_EQ(Setup::read({"tessaloom"}, {{"UI-TestingAccountEmail", "a"}, {"UI-TestingAccountPassword", "b"}}).account,
              std::nullopt);
}

TEST(UITestingSetup, AppliesTheStepsInOrderAndStopsAtAFailedDeletion) {
    // The deletion stands in the middle so that a failure shows both sides: the step before it is
    // kept and the step after it is not run.
    const std::vector<Setup::DefaultsStep> steps{Setup::SetBoolean{"first", true},
                                                 Setup::RemoveKeychainItem{"selectedInterests"},
                                                 Setup::SetString{"last", "x"}};
    {
        basekit::InMemoryUserDefaults defaults;
        basekit::InMemorySafetyStorage keychain;
        // The item is stored first, so that its absence afterwards proves the deletion.
        keychain.saveString(std::string("[1,2]"), "selectedInterests");
        EXPECT_TRUE(Setup::applyDefaults(steps, defaults, keychain));
        EXPECT_EQ(defaults.boolean("first"), true);
        EXPECT_FALSE(keychain.contains("selectedInterests"));
        EXPECT_EQ(defaults.string("last"), "x");
    }
    {
        basekit::InMemoryUserDefaults defaults;
        basekit::InMemorySafetyStorage keychain;
        // With the keychain unavailable the deletion fails and applyDefaults returns false.
        // "first" stays set, as nothing is rolled back, and "last" is never written.
        keychain.setAvailable(false);
        EXPECT_FALSE(Setup::applyDefaults(steps, defaults, keychain));
        EXPECT_EQ(defaults.boolean("first"), true);
        EXPECT_EQ(defaults.string("last"), std::nullopt);
    }
}

}  // namespace
}  // namespace tessaloom
