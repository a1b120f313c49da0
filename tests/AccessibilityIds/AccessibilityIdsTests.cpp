#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AccessibilityIds/AccessibilityIds.h"
#include "AccessibilityIds/CaptionsRoot.h"

namespace {

using namespace AccessibilityIds;

// Collects the identifiers of one enumeration in the order of allCases. The callers compare
// complete vectors, so an added, removed or moved case fails until the expected list is adapted.
template <class E>
std::vector<std::string> identifiers() {
    std::vector<std::string> result;
    for (const E value : allCases<E>()) result.push_back(elementValue(value));
    return result;
}

// The identifiers UI automation relies on, in declaration order.
TEST(AccessibilityIds, everyControlIdentifier) {
    // For example, the case with raw value "emailTextField" becomes "signIn_emailTextField".
    EXPECT_EQ(identifiers<SignIn>(), (std::vector<std::string>{
                                         "signIn_buttonForSignIn", "signIn_buttonToForgotPassword", "signIn_buttonToSignUp",
                                         "signIn_buttonForDismiss", "signIn_emailTextField", "signIn_passwordTextField"}));
    EXPECT_EQ(identifiers<SignUp>(),
              (std::vector<std::string>{"signUp_buttonForSignUp", "signUp_buttonToSignIn", "signUp_buttonForDismiss"}));
    EXPECT_EQ(identifiers<ForgotPassword>(),
              (std::vector<std::string>{"forgotPassword_buttonForResetPassword", "forgotPassword_buttonForDismiss",
                                        "forgotPassword_buttonToSignIn"}));
    // These fields share the prefix "signUp" with the buttons of SignUp. Uniqueness is checked
    // further down within one enumeration only, so a raw value used in both would give two
    // controls the same identifier unnoticed by that check.
    EXPECT_EQ(identifiers<SignUpTextField>(), (std::vector<std::string>{"signUp_emailTextField", "signUp_passwordTextField",
                                                                        "signUp_confirmPasswordTextField"}));
    EXPECT_EQ(identifiers<ForgotPasswordTextField>(), (std::vector<std::string>{"forgotPassword_emailTextField"}));
    EXPECT_EQ(identifiers<EditName>(),
              (std::vector<std::string>{"editName_buttonForDismiss", "editName_buttonForSaveChanges", "editName_nameTextField"}));
    EXPECT_EQ(identifiers<EditEmail>(),
              (std::vector<std::string>{"editEmail_buttonForSaveChanges", "editEmail_emailTextField",
                                        "editEmail_passwordTextField", "editEmail_buttonForDismiss"}));
    EXPECT_EQ(identifiers<EditPassword>(),
              (std::vector<std::string>{"editPassword_buttonForSaveChanges", "editPassword_currentPasswordTextField",
                                        "editPassword_newPasswordTextField", "editPassword_confirmPasswordTextField",
                                        "editPassword_buttonForDismiss"}));
    EXPECT_EQ(identifiers<SideBar>(),
              (std::vector<std::string>{"sideBar_buttonForMainCatalog", "sideBar_buttonForTitles", "sideBar_buttonForEffects",
                                        "sideBar_buttonForTransactions", "sideBar_buttonForMyLibrary",
                                        "sideBar_buttonForInformation", "sideBar_buttonForHelp"}));
    EXPECT_EQ(identifiers<Header>(),
              (std::vector<std::string>{"headerBar_buttonToSignIn", "headerBar_buttonToSignUp", "headerBar_searchTextField",
                                        "headerBar_buttonToProfile"}));
    // The profile's controls carry the prefix of the header bar, not "userProfile", although a
    // screen of that name exists. They therefore share their name space with Header.
    EXPECT_EQ(identifiers<UserProfile>(),
              (std::vector<std::string>{"headerBar_buttonToEditName", "headerBar_buttonToEditPassword",
                                        "headerBar_buttonToEditEmail", "headerBar_buttonForLogout",
                                        "headerBar_buttonForDeleteAccount"}));
}

TEST(AccessibilityIds, screens) {
    std::vector<std::string> raw;
    for (const Screens screen : allCases<Screens>()) raw.emplace_back(rawValue(screen));
    // Screens have no prefix: their raw value is the whole identifier and also the first part of
    // the identifiers of their controls.
    EXPECT_EQ(raw, (std::vector<std::string>{"signIn", "signUp", "forgotPassword", "editName", "editPassword", "editEmail",
                                             "sideBar", "headerBar", "userProfile", "mainCatalog", "titles", "effects",
                                             "transactions", "myLibrary", "information", "help", "search",
                                             "generateCaptions", "pluginDetails"}));
    // States directly the mapping behind the prefix of the profile's controls.
    EXPECT_EQ(screenName(UserProfile::buttonForLogout), Screens::headerBar);
    EXPECT_EQ(elementValue(GenerateCaptions::buttonForCancel), "generateCaptions_buttonForCancel");
}

TEST(AccessibilityIds, constructionFromRawValueIsExact) {
    EXPECT_EQ(fromRawValue<Screens>("signIn"), Screens::signIn);
    // The lookup neither ignores case nor trims: a capital letter here and a trailing blank below
    // both give no result.
    EXPECT_EQ(fromRawValue<Screens>("SignIn"), std::nullopt);
    EXPECT_EQ(fromRawValue<SideBar>("buttonForHelp"), SideBar::buttonForHelp);
    EXPECT_EQ(fromRawValue<SideBar>("buttonForHelp "), std::nullopt);
    EXPECT_EQ(allCases<SideBar>().front(), SideBar::buttonForMainCatalog);
    EXPECT_EQ(allCases<SideBar>().back(), SideBar::buttonForHelp);
    // Checked by the compiler, so the lookup has to remain usable in constant expressions.
    static_assert(fromRawValue<Header>("searchTextField") == Header::searchTextField);
}

// Every enumeration reads its raw values and its cases from one table; both directions agree.
template <class E>
void expectRawValuesRoundTrip() {
    // The set stores views and not copies, so it relies on rawValue returning text that outlives
    // the loop.
    std::set<std::string_view> seen;
    for (const E value : allCases<E>()) {
        const std::string_view raw = rawValue(value);
        EXPECT_FALSE(raw.empty());
        // insert reports false for a text that is already present. A repeated raw value would also
        // break the next check, because one text cannot lead back to two cases.
        EXPECT_TRUE(seen.insert(raw).second) << raw << " is used twice";
        EXPECT_EQ(fromRawValue<E>(raw), value) << raw;
    }
    // The number of cases is used as the first value past the end, which holds only while the
    // cases count up from 0 without gaps. For Screens with its 19 cases this is the value 19.
    EXPECT_EQ(rawValue(static_cast<E>(allCases<E>().size())), "") << "a value past the last case has no raw value";
}

// The enumerations are listed by hand, so a new one is covered only once it gets a line here.
TEST(AccessibilityIds, rawValuesAndCasesComeFromOneTable) {
    expectRawValuesRoundTrip<Screens>();
    expectRawValuesRoundTrip<SignIn>();
    expectRawValuesRoundTrip<SignUp>();
    expectRawValuesRoundTrip<ForgotPassword>();
    expectRawValuesRoundTrip<SignUpTextField>();
    expectRawValuesRoundTrip<ForgotPasswordTextField>();
    expectRawValuesRoundTrip<EditName>();
    expectRawValuesRoundTrip<EditEmail>();
    expectRawValuesRoundTrip<EditPassword>();
    expectRawValuesRoundTrip<SideBar>();
    expectRawValuesRoundTrip<Header>();
    expectRawValuesRoundTrip<UserProfile>();
    expectRawValuesRoundTrip<GenerateCaptions>();
    expectRawValuesRoundTrip<PluginWidgets>();
    expectRawValuesRoundTrip<CaptionsRoot>();
    // This enumeration has a header of its own but builds its identifiers by the same scheme.
    EXPECT_EQ(elementValue(CaptionsRoot::dropZone), "captionsRoot_dropZone");
    expectRawValuesRoundTrip<PluginMedia>();
    expectRawValuesRoundTrip<PluginDetails>();
    static_assert(rawValue(SignIn::emailTextField) == "emailTextField");
    // Has to be adapted together with the list in the screens test whenever a screen is added or
    // removed.
    static_assert(allCases<Screens>().size() == 19);
}

// A stand-in for a widget: an object name and an accessible name of a Qt-like string type.
struct Text {
    std::string value;
    // The length is passed along, so the data need not end with a null character.
    static Text fromUtf8(const char* data, long size) { return Text{std::string(data, static_cast<std::size_t>(size))}; }
    long size() const { return static_cast<long>(value.size()); }
};
// Offers the few widget methods needed to instantiate the setter templates without Qt. The test
// reads the fields directly to see what was stored.
struct FakeWidget {
    Text name;
    Text accessible;
    Text objectName() const { return name; }
    void setObjectName(const Text& text) { name = text; }
    void setAccessibleName(const Text& text) { accessible = text; }
};

TEST(AccessibilityIds, viewsTakeTheIdentifierAsObjectAndAccessibleName) {
    FakeWidget screen;
    setAccessiblityScreen(screen, Screens::userProfile);
    EXPECT_EQ(screen.name.value, "userProfile");
    FakeWidget button;
    // Comparing addresses shows that the setter returns the widget it was given and not a copy, so
    // the call can be used inside a larger expression.
    EXPECT_EQ(&setAccessiblityId<UserProfile>(button, UserProfile::buttonForLogout), &button);
    EXPECT_EQ(button.name.value, "headerBar_buttonForLogout");
    EXPECT_EQ(button.accessible.value, "headerBar_buttonForLogout");
    // A second call replaces the earlier name; the first one does not stick.
    setAccessiblityScreen(screen, Screens::headerBar);
    EXPECT_EQ(screen.name.value, "headerBar");
}

}  // namespace
