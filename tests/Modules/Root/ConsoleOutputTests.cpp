/*
 * Runs five made-up sessions through the whole application state with a verbose console logger
 * attached, then searches the printed text for the personal values they used. Each round draws new
 * values, builds its own logger, fakes and store, dispatches the session and drains the store
 * before it reads the text. The names of two actions are looked for first, because a log that
 * printed nothing would pass the search for secrets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "Code/Common/Actions/AccountActions.h"
#include "Code/Common/Actions/PluginActions.h"
#include "Code/Common/Models/User.h"
#include "Modules/Root/AppState.h"
#include "Modules/SignIn/SignInForm.h"
#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidUpdateItem.h"
#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "UnaflowCore/store/ActionFilter.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "UnaflowCore/store/XCTestStore.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;

// A sign-in, a profile edit (name and e-mail) and an install, reduced by the store with the console
// logger the applications use: what it prints holds no e-mail address, no name of the user and no
// path under the home folder, whatever they are (made up here), while passwords stay redacted too.
TEST(ConsoleOutput, ASessionPrintsNoPersonalData) {
    // The fixed seed makes a build draw the same words on each run, so a leak can be reproduced.
    std::mt19937 random(20261218);
    const auto word = [&random](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + random() % 26);
        return text;
    };
    const std::string home = "/home/" + word(6);
    ::setenv("HOME", home.c_str(), 1);
    for (int round = 0; round < 5; ++round) {
        const std::string email = word(5) + "." + word(4) + "@" + word(7) + ".com";
        const std::string newEmail = word(6) + "+" + word(3) + "@mail." + word(5) + ".org";
        // Capitalised pairs such as "Zq" and "Xv" hardly occur in log text, so a match means that
        // the name was printed and not that random letters met by chance.
        const std::string firstName = "Zq" + word(6);
        const std::string newName = "Xv" + word(5);
        const std::string password = "pw-" + word(10);
        SCOPED_TRACE(email);

        // The logger's callback captures the mutex and the text by reference. Declared before the
        // logger and the store, they are destroyed after them and are still there for a late
        // print.
        std::mutex mutex;
        std::string printed;
        auto console = std::make_shared<unaflow::ConsoleDebugLogger>(
            std::vector<std::shared_ptr<const unaflow::ActionFilter>>{unaflow::ActionFilter::verbose()},
            std::make_shared<unaflow::StringDescribingActionDescriptor>(), [&](std::string_view text) {
                const std::lock_guard lock(mutex);
                printed += text;
            });
        roottest::FakeServices fakes;
        unaflow::XCTestStore<AppState> store(AppState{fakes.services()}, {console});

        User user(std::string("token-") + word(12), User::Id{7}, firstName, {Account{Account::Id{1}, email, AuthProvider::email, true}});
        // The address and the password each pass through more than one kind of action: a form
        // field here, then the signed-in user or the e-mail change. Redaction in one of them would
        // not be enough.
        store.dispatch(unaflow::Actions::UpdateFormField(SignInFormFields::email(), email));
        store.dispatch(unaflow::Actions::UpdateFormField(SignInFormFields::password(), password));
        store.dispatch(Actions::SetUserSignedIn{user});
        store.dispatch(unaflow::Actions::DidLoadItem<User>(user));
        store.dispatch(Actions::UpdateUserName{newName});
        store.dispatch(Actions::UpdateUserEmail{newEmail, password});
        User edited = user;
        edited.firstName = newName;
        edited.accounts.front().email = newEmail;
        store.dispatch(Actions::UpdateUser{edited});
        store.dispatch(unaflow::Actions::DidUpdateItem<User>(edited));
        Plugin plugin;
        plugin.id = Plugin::Id{3};
        plugin.name = "Glow";
        // The plugin has to be known before the download below, which would otherwise change
        // nothing in the state.
        store.dispatch(unaflow::Actions::DidLoadItem<Plugin>(plugin));
        // One path carries two secrets: the home folder at its start and the user's first name in
        // its last component.
        const fs::path placed = fs::path(home) / "Videos/Motion Templates.localized/Titles.localized" / (firstName + "'s Glow");
        store.dispatch(Actions::PluginDownloaded{plugin.id, {placed}});
        store.runUntilIdle();

        const std::lock_guard lock(mutex);
        ASSERT_NE(printed.find("PluginDownloaded"), std::string::npos) << printed;
        ASSERT_NE(printed.find("SetUserSignedIn"), std::string::npos);
        for (const auto& secret : {email, newEmail, firstName, newName, password, home}) {
            EXPECT_EQ(printed.find(secret), std::string::npos) << secret << " in:\n" << printed;
        }
        // The loop looks for whole values, so an address with only its first part hidden would
        // pass it; a single "@" gives that away.
        EXPECT_EQ(printed.find('@'), std::string::npos) << printed;
        EXPECT_NE(printed.find("Glow"), std::string::npos) << "plugin names are not personal";
    }
}

}  // namespace
}  // namespace tessaloom
