/*
 * Feeds actions into a UserForm and checks the result in up to three places: the users held in
 * memory, the entries stored under "user" in the keychain and group storages, and a second form
 * built over the same storages, which plays the part of a restart. The fixture's storages are
 * in-memory fakes shared with the form, so a test can preset them, count their writes or make the
 * keychain unavailable. A form picks up stored users when it is built, so presets and outages
 * meant for the start have to come before makeForm(). The last test swaps the group fake for a
 * real file to check its contents and permissions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "BaseKit/InMemorySafetyStorage.h"
#include "BaseKit/UserDefaultsStorage.h"
#include "Code/Common/Actions/AccountActions.h"
#include "Modules/Root/RootFlow.h"
#include "Modules/Root/UserForm.h"
#include "Platform/PlatformPaths.h"
#include "Platform/Storage/UserDefaults.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/flows/Flows.h"

namespace tessaloom {
namespace {

using Token = std::optional<std::string>;

// The defaults let a test name only what matters to it: two calls with the same token and no other
// arguments give users that compare equal. Accounts are left empty.
User userWith(Token token, std::int64_t id = 7, std::string name = "Ada") {
    return User(std::move(token), User::Id{id}, std::move(name), {});
}

std::string text(const std::optional<basekit::Bytes>& bytes) {
    if (!bytes) return "<none>";
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

class UserFormTest : public ::testing::Test {
protected:
    std::shared_ptr<basekit::InMemorySafetyStorage> keychain = std::make_shared<basekit::InMemorySafetyStorage>();
    std::shared_ptr<basekit::InMemorySafetyStorage> group = std::make_shared<basekit::InMemorySafetyStorage>();

    // Every call builds a new form over the same two storages, so a second call sees what the
    // first form wrote.
    UserForm makeForm() { return UserForm(keychain, group); }
    // These two read the storages directly and bypass the form, so they show what was persisted
    // and not what the form holds in memory.
    std::optional<User> storedKeychainUser() { return keychain->load<User>("user"); }
    std::optional<User> storedGroupUser() { return group->load<User>("user"); }
};

// The token rule of save(): an incoming present-but-empty token is filled from the keychain copy
// when that has one, else from the group copy as it is; an absent or non-empty token is kept.
TEST_F(UserFormTest, SaveKeepsTheTokenByTheRule) {
    // An absent token (nullopt) and an empty one ("") are different inputs here: only the empty
    // one asks to be filled in.
    struct Row {
        const char* name;
        Token incoming;
        Token keychainToken;
        Token groupToken;
        Token expected;
    };
    const Row rows[] = {
        {"non-empty incoming wins", "new", "kc", "grp", "new"},
        {"empty incoming takes the keychain's", "", "kc", "grp", "kc"},
        {"empty incoming, empty keychain: the group's", "", "", "grp", "grp"},
        {"empty incoming, no keychain token: the group's", "", std::nullopt, "grp", "grp"},
        {"empty incoming, neither: the group's as it is (empty)", "", "", "", ""},
        {"empty incoming, neither: the group's as it is (none)", "", "", std::nullopt, std::nullopt},
        {"absent incoming stays absent", std::nullopt, "kc", "grp", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UserForm form;  // in memory; the copies are set directly
        // The three sources carry ids 1, 2 and 3, so a field taken from the wrong copy shows up.
        // In the second row the incoming "" is filled with "kc", while the id stays 3 and the name
        // "Grace".
        form.storedKeychainUser.setWrappedValue(userWith(row.keychainToken, 1));
        // Despite its name, the wrapper still carries the token in memory, which is how "grp" can
        // be the expected result in some rows.
        form.storedUser.setWrappedValue(UserWithoutToken{userWith(row.groupToken, 2)});

        form.reduce(unaflow::AnyAction(unaflow::Actions::DidUpdateItem<User>(userWith(row.incoming, 3, "Grace"))));

        EXPECT_EQ(form.keychainUser(), userWith(row.expected, 3, "Grace"));
        // In memory both copies end up the same, token included; they differ only in what is
        // stored.
        EXPECT_EQ(form.user(), form.keychainUser());
    }
}

TEST_F(UserFormTest, SignInWritesTheTokenToTheKeychainOnlyAndARestartRestoresIt) {
    {
        UserForm form = makeForm();
        form.reduce(unaflow::AnyAction(Actions::SetUserSignedIn{userWith("s3cret")}));
        EXPECT_TRUE(form.isSignedIn());
        EXPECT_EQ(form.user().token, Token("s3cret"));
    }
    EXPECT_EQ(storedKeychainUser(), userWith("s3cret"));
    EXPECT_EQ(text(group->loadData("user")).find("s3cret"), std::string::npos);
    // The key must be missing too, not just the value, so an empty or null token entry would fail
    // here.
    EXPECT_EQ(text(group->loadData("user")).find("token"), std::string::npos);
    EXPECT_EQ(storedGroupUser(), userWith(std::nullopt));

    // The group entry has no token, so the restarted form can only get "s3cret" for user() from
    // the keychain.
    const UserForm restarted = makeForm();
    EXPECT_EQ(restarted.user(), userWith("s3cret"));
    EXPECT_EQ(restarted.keychainUser(), userWith("s3cret"));
    EXPECT_TRUE(restarted.isSignedIn());
}

TEST_F(UserFormTest, DidLoadItemIsTakenOnlyFromTheRootFlowsIdentifier) {
    struct Row {
        const char* name;
        unaflow::Actions::DidLoadItem<User> action;
        bool taken;
    };
    // The loaded user has an empty token, which under the rule of save() is filled from the
    // signed-in copy; an absent one would have wiped "tok".
    const User loaded = userWith("", 9, "Loaded");
    const Row rows[] = {
        {"the root flow's Flows::Id", unaflow::Actions::DidLoadItem<User>(loaded, Flows::Id{"RootFlow"}), true},
        {"the plain text RootFlow", unaflow::Actions::DidLoadItem<User>(loaded, std::string("RootFlow")), false},
        {"no identifier", unaflow::Actions::DidLoadItem<User>(loaded), false},
        {"another flow", unaflow::Actions::DidLoadItem<User>(loaded, Flows::Id{"SignInFlow"}), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        UserForm form = makeForm();
        form.reduce(unaflow::AnyAction(Actions::SetUserSignedIn{userWith("tok")}));
        // Taken after the sign-in, so the comparison below covers just the effect of the load
        // action.
        const UserForm before = form;
        form.reduce(unaflow::AnyAction(row.action));
        if (row.taken) {
            // The answer carries no token; the signed-in one is kept.
            EXPECT_EQ(form.user(), userWith("tok", 9, "Loaded"));
        } else {
            EXPECT_EQ(form, before);
        }
    }
    // Ties the literal used in the rows to the identifier the flow really has; without it a
    // renamed flow would go unnoticed here.
    EXPECT_EQ(RootFlow::id(), Flows::Id{"RootFlow"});
}

TEST_F(UserFormTest, LogoutLeavesTwoDifferentSignedOutUsers) {
    UserForm form = makeForm();
    form.reduce(unaflow::AnyAction(Actions::SetUserSignedIn{userWith("tok")}));
    form.reduce(unaflow::AnyAction(Actions::Logout{}));

    // Signed out means an empty token, not an absent one, together with a fake account and a
    // negative id, so a placeholder cannot be mistaken for a user with a positive id.
    for (const User* user : {&form.user(), &form.keychainUser()}) {
        EXPECT_EQ(user->token, Token(""));
        EXPECT_EQ(user->firstName, "");
        EXPECT_EQ(user->accounts, std::vector<Account>{Account::makeFake()});
        EXPECT_LT(user->id.value, 0);
    }
    // Each copy gets a placeholder with an id of its own, so the two signed-out users never
    // compare equal in this state, and the keychain has to hold exactly the one from
    // keychainUser().
    EXPECT_NE(form.user().id, form.keychainUser().id);
    EXPECT_EQ(storedKeychainUser(), form.keychainUser());
    EXPECT_FALSE(form.isSignedIn());
}

TEST_F(UserFormTest, SyncCopiesTheKeychainUserOverTheGroupCopy) {
    // Both entries are saved before the form exists, because it reads them when built. The group
    // entry has no token.
    keychain->save(userWith("kc", 1, "Keychain"), "user");
    group->save(userWith(std::nullopt, 2, "Group"), "user");
    UserForm form = makeForm();
    // Before the sync, user() mixes two sources: id 2 and "Group" come from the group entry, the
    // token from the keychain.
    EXPECT_EQ(form.user(), userWith("kc", 2, "Group"));

    form.reduce(unaflow::AnyAction(Actions::SyncUserFromKeychain{}));
    EXPECT_EQ(form.user(), userWith("kc", 1, "Keychain"));
    // The sync copies the id and the name to the group storage, but the token is again left out of
    // what is stored there.
    EXPECT_EQ(storedGroupUser(), userWith(std::nullopt, 1, "Keychain"));
}

TEST_F(UserFormTest, OtherActionsLeaveTheFormEqual) {
    UserForm form = makeForm();
    const UserForm before = form;
    form.reduce(unaflow::AnyAction(Actions::LoadUserInfo{}));
    // Same action template as the one that saves a user, but for Account: the item type is part of
    // the match.
    form.reduce(unaflow::AnyAction(unaflow::Actions::DidUpdateItem<Account>(Account())));
    EXPECT_EQ(form, before);
}

// A locked keyring is not an empty one: nothing is written back to either storage at start, the
// user is signed out in memory, and a re-synchronisation does not copy the unread default over the
// group's copy.
TEST_F(UserFormTest, AnUnavailableKeychainLeavesBothStoragesUntouched) {
    keychain->save(userWith("kc"), "user");
    group->save(userWith(std::nullopt), "user");
    // The counts are taken after the test's own saves, so any later increase would come from the
    // form.
    const int keychainWrites = keychain->writeCount();
    const int groupWrites = group->writeCount();
    // The outage has to start before the form is built, since the failed read at start is what is
    // being tested.
    keychain->setAvailable(false);

    UserForm form = makeForm();
    form.reduce(unaflow::AnyAction(Actions::SyncUserFromKeychain{}));
    EXPECT_FALSE(form.isSignedIn());
    // The status tells a failed read apart from an entry that is simply not there.
    EXPECT_EQ(form.storedKeychainUser.loadStatus(), basekit::StorableValue<User>::LoadStatus::failed);

    // The keychain is made available again before storedKeychainUser() reads it directly below.
    keychain->setAvailable(true);
    EXPECT_EQ(keychain->writeCount(), keychainWrites);
    EXPECT_EQ(group->writeCount(), groupWrites);
    EXPECT_EQ(storedKeychainUser(), userWith("kc"));

    // A sign-in afterwards reaches both storages again.
    form.reduce(unaflow::AnyAction(Actions::SetUserSignedIn{userWith("new", 8)}));
    EXPECT_EQ(storedKeychainUser(), userWith("new", 8));
    EXPECT_EQ(storedGroupUser(), userWith(std::nullopt, 8));
}

TEST_F(UserFormTest, AFailingKeychainWriteStillChangesTheForm) {
    UserForm form = makeForm();
    // The form is built while the keychain still works, so only the write fails here, not the
    // initial read.
    keychain->setAvailable(false);
    form.reduce(unaflow::AnyAction(Actions::SetUserSignedIn{userWith("tok")}));
    EXPECT_EQ(form.keychainUser(), userWith("tok"));
    EXPECT_EQ(form.user(), userWith("tok"));
}

// The real group suite: an INI file readable by its owner only, with no token in it.
TEST(UserFormGroupFile, HoldsNoTokenAndIsPrivate) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory; remove_all then clears leftovers of an earlier process with the same id.
    const auto root = std::filesystem::temp_directory_path() / ("userform-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const auto file = root / "group.ini";
    std::filesystem::create_directories(root);
    auto groupStorage = std::make_shared<basekit::UserDefaultsStorage>(std::make_shared<platform::UserDefaults>(file));
    {
        // The form lives only in this block and is gone before the file is examined.
        UserForm form(std::make_shared<basekit::InMemorySafetyStorage>(), groupStorage);
        form.reduce(unaflow::AnyAction(Actions::SetUserSignedIn{userWith("s3cret-token")}));
    }
    // The entry is kept encoded in the file: decode it, and look for the token both ways.
    const auto stored = text(groupStorage->loadData("user"));
    // Proves that the user was written at all; otherwise the searches for an absent token would
    // pass on an empty entry.
    EXPECT_NE(stored.find("\"firstName\":\"Ada\""), std::string::npos) << stored;
    EXPECT_EQ(stored.find("token"), std::string::npos) << stored;
    std::ifstream in(file);
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents.find("s3cret-token"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits; 0600 is read
    // and write for the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tessaloom
