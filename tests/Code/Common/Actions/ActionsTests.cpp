/*
 * Pins down what the rest of the program may rely on in the action types: the name of an action,
 * the text it is described by, and equality. Names are read from the types themselves and compared
 * with a fixed list of literals. Descriptions are taken either directly from a type-erased
 * AnyAction or through a real ConsoleDebugLogger whose output is caught in a string, so that
 * redaction is checked on what is actually printed. Equality is checked both on the concrete types
 * and after wrapping in AnyAction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Code/Common/Actions/Actions.h"
#include "Unaflow/logger/ConsoleDebugLogger.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/StringDescribingActionDescriptor.h"
#include "UnaflowCore/store/TypeName.h"

namespace tessaloom {
namespace {

// The pack expands inside a braced list, which C++ evaluates from left to right, so the result
// keeps the order of the template arguments. The positional comparison with the golden list
// depends on that.
template <class... Action>
std::vector<std::string> namesOf() {
    return {unaflow::typeName<Action>()...};
}

// The names are contracts: queues, filters and logs refer to actions by them, misspellings included.
TEST(ActionNamesTest, EveryActionKeepsItsName) {
    using namespace Actions;
    // This list and the golden one are parallel: a new action goes into both at the same position,
    // otherwise the comparison fails from that position on.
    const auto names = namesOf<
        SignIn, SetUserSignedIn, AsignIn, SignUp, UserSignedUp, AsignUp, SendForgotPassword, DidResetPassword,
        AforgotPassword, SyncUserFromKeychain, LoadUserInfo, UpdateUser, DeleteUser, AdeleteAccount, Logout,
        UpdateUserName, AnameUpdated, UpdateUserEmail, DidUpdateUserEmail, AemailUpdated, UpdateUserPassword,
        DidUpdateUserPassword, ApasswordUpdated, OpenMainCatalog, OpenLibrary, UpdateSearchQuery, HandleDeepLink,
        UpdateMainCatalogRouting, OpenPluginDetailsFromDeepLink, DownloadPlugin, UpdatePluginDownloading,
        PluginDownloaded, DownloadPluginError, UnistallPlugin, DeletePlugin, PluginDeleted,
        DeleteAllPluginsDirectories, LoadPluginDetails, LoadPluginReccomendations, Asearch, ApluginInstall,
        ApluginUninstall, ApluginDetailsOpened, ApluginUserGuide, ApluginContactSupport, ApluginPreviewOpened,
        AdeletePluginFromLibrary, RestoreSession, DismissSavedSession, InstallingAssets, ResetCaptions,
        GoToStartCaptions, GenerateWhisperCaptions, GenerateAssemblyCaptions, CancelGenerating,
        UpdateGeneratingProgress, ModifySRTFile, UpdateSRTFile, SetVerticalAlignment, ResetTextPreferences, ConvertSRT,
        DidFinishConvertingSRT>();
    // Written out as literals and not derived from the types, so renaming an action changes only
    // the other list and the test fails.
    const std::vector<std::string> golden{
        "SignIn", "SetUserSignedIn", "AsignIn", "SignUp", "UserSignedUp", "AsignUp", "SendForgotPassword",
        "DidResetPassword", "AforgotPassword", "SyncUserFromKeychain", "LoadUserInfo", "UpdateUser", "DeleteUser",
        "AdeleteAccount", "Logout", "UpdateUserName", "AnameUpdated", "UpdateUserEmail", "DidUpdateUserEmail",
        "AemailUpdated", "UpdateUserPassword", "DidUpdateUserPassword", "ApasswordUpdated", "OpenMainCatalog",
        "OpenLibrary", "UpdateSearchQuery", "HandleDeepLink", "UpdateMainCatalogRouting",
        "OpenPluginDetailsFromDeepLink", "DownloadPlugin", "UpdatePluginDownloading", "PluginDownloaded",
        "DownloadPluginError", "UnistallPlugin", "DeletePlugin", "PluginDeleted", "DeleteAllPluginsDirectories",
        "LoadPluginDetails", "LoadPluginReccomendations", "Asearch", "ApluginInstall", "ApluginUninstall",
        "ApluginDetailsOpened", "ApluginUserGuide", "ApluginContactSupport", "ApluginPreviewOpened",
        "AdeletePluginFromLibrary", "RestoreSession", "DismissSavedSession", "InstallingAssets", "ResetCaptions",
        "GoToStartCaptions", "GenerateWhisperCaptions", "GenerateAssemblyCaptions", "CancelGenerating",
        "UpdateGeneratingProgress", "ModifySRTFile", "UpdateSRTFile", "SetVerticalAlignment", "ResetTextPreferences",
        "ConvertSRT", "DidFinishConvertingSRT"};
    // Vector equality checks length as well as position, so an entry added to just one of the
    // lists is noticed.
    EXPECT_EQ(names, golden);
    // typeName leaves the namespaces out and qualifiedTypeName keeps them: the same type gives
    // "UnistallPlugin" in the list and the full path here.
    EXPECT_EQ(unaflow::qualifiedTypeName<Actions::UnistallPlugin>(), "tessaloom::Actions::UnistallPlugin");
}

// Returns what the console logger would print for the action. The sink appends, so the result is
// complete even if the logger hands over its text in several pieces, and the view is copied before
// the call returns.
std::string loggedText(const unaflow::AnyAction& action) {
    std::string output;
    const auto descriptor = std::make_shared<unaflow::StringDescribingActionDescriptor>();
    unaflow::ConsoleDebugLogger logger({}, descriptor, [&](std::string_view text) { output += text; });
    // The same LoggingAction goes to the descriptor and to the logger, so the description belongs
    // to the action being logged.
    const unaflow::LoggingAction logged{action, unaflow::ActionPriority::Default, {}};
    logger.log(logged, descriptor->description(logged));
    return output;
}

// Searching for absent secrets alone would also succeed on an empty log. Each kind of action is
// therefore also searched for its expected redacted text, which proves that something was printed.
TEST(ActionDescriptionTest, TheLoggerPrintsNoSecret) {
    const User user(std::string("tok-0123456789"), User::Id{4}, "Ann",
                    {Account{Account::Id{1}, "ann@example.com", AuthProvider::email, true}});
    const std::string signedIn = loggedText(Actions::SetUserSignedIn{user});
    // The id stays readable while the token and the first name are replaced, so a log line can
    // still be tied to a user.
    EXPECT_NE(signedIn.find("SetUserSignedIn(user: User(token: <redacted>, id: Id(value: 4), firstName: <redacted>"),
              std::string::npos)
        << signedIn;
    EXPECT_EQ(signedIn.find("tok-0123456789"), std::string::npos) << signedIn;
    EXPECT_EQ(loggedText(Actions::UpdateUser{user}).find("tok-0123456789"), std::string::npos);

    const std::string password = loggedText(Actions::UpdateUserPassword{"old-pw-1", "new-pw-2", "new-pw-2"});
    EXPECT_NE(password.find("UpdateUserPassword(currentPassword: <redacted>, newPassword: <redacted>, "
                            "confirmPassword: <redacted>)"),
              std::string::npos)
        << password;
    // Both the old and the new password contain "pw-", so this one search covers all three fields.
    EXPECT_EQ(password.find("pw-"), std::string::npos) << password;

    const std::string email = loggedText(Actions::UpdateUserEmail{"ann@example.com", "hunter2"});
    EXPECT_EQ(email.find("hunter2"), std::string::npos) << email;
    // The address is the user's own: redacted as the password is.
    EXPECT_EQ(email.find("ann@example.com"), std::string::npos) << email;
    EXPECT_NE(email.find("UpdateUserEmail(email: <redacted>, password: <redacted>)"), std::string::npos) << email;
}

TEST(ActionDescriptionTest, FieldsAndFieldlessActionsDescribeThemselves) {
    // Without fields the description is the bare name, with no empty parentheses.
    EXPECT_EQ(unaflow::AnyAction(Actions::Logout{}).description(), "Logout");
    // Strings are quoted, a nested Id prints its own description, and the enum prints its text
    // value: globalRow appears as global_row.
    EXPECT_EQ(unaflow::AnyAction(Actions::ApluginInstall{Plugin::Id{9}, "Glitch", AnalyticsOrigin::globalRow}).description(),
              "ApluginInstall(id: Id(value: 9), name: \"Glitch\", origin: global_row)");
    // An empty optional prints as nil. The enumerator export_ needs its underscore because export
    // is a C++ keyword, yet the description shows plain "export".
    EXPECT_EQ(unaflow::AnyAction(Actions::ConvertSRT{std::nullopt, Actions::ConvertSRT::ActionType::export_, true}).description(),
              "ConvertSRT(fileUrl: nil, actionType: export, isFirstTimeOpeningInFCP: true)");
}

TEST(ActionEqualityTest, DeepLinksCompareByAddressAndHoldNoStore) {
    const auto url = std::string("tessaloom://plugin?id=4");
    Actions::HandleDeepLink first{{}, url};
    Actions::HandleDeepLink second{{}, url};
    EXPECT_EQ(first, second);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro argument at the comma.
    EXPECT_NE(first, (Actions::HandleDeepLink{{}, "tessaloom://plugin?id=5"}));
    EXPECT_EQ(unaflow::AnyAction(first), unaflow::AnyAction(second));
    // No store was supplied, so the weak reference has nothing to refer to; the equality above
    // holds without one.
    EXPECT_TRUE(first.envStore.wrappedValue.expired());
}

// Within each pair of the same type just one field differs, often the last one, so a comparison
// that stops early or forgets a field fails here.
TEST(ActionEqualityTest, EveryFieldCounts) {
    using Actions::ApluginInstall;
    EXPECT_NE((ApluginInstall{Plugin::Id{1}, "A", AnalyticsOrigin::globalRow}),
              (ApluginInstall{Plugin::Id{1}, "A", AnalyticsOrigin::userLibrary}));
    EXPECT_NE((Actions::UpdateUserPassword{"a", "b", "c"}), (Actions::UpdateUserPassword{"a", "b", "d"}));
    EXPECT_NE((Actions::UpdateGeneratingProgress{GeneratingStage::generatingCaptions(0.5)}),
              (Actions::UpdateGeneratingProgress{GeneratingStage::generatingCaptions(0.6)}));
    EXPECT_NE((Actions::ConvertSRT{"/a.srt", Actions::ConvertSRT::ActionType::open, false}),
              (Actions::ConvertSRT{"/a.srt", Actions::ConvertSRT::ActionType::exportSRT, false}));
    // Neither action is given any field, so only the wrapped type can tell them apart.
    EXPECT_NE(unaflow::AnyAction(Actions::AsignIn{}), unaflow::AnyAction(Actions::AsignUp{}));
}

}  // namespace
}  // namespace tessaloom
