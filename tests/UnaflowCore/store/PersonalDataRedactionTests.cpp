/*
 * Checks that redactPersonalData puts the RecordDescription::redacted marker in place of e-mail
 * addresses and of paths under a given home folder, and leaves the rest of the text alone. The
 * tests compare the whole result, so a lost or doubled neighbouring character fails as well. The
 * last test turns to RecordDescription itself, which prints the same marker for certain field
 * names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UnaflowCore/store/PersonalDataRedaction.h"
#include "UnaflowCore/store/RecordDescription.h"

namespace {

using unaflow::redactPersonalData;

// E-mail addresses of every shape the console could meet, made here from their parts, disappear
// from any text; lookalikes stay.
TEST(PersonalDataRedaction, EveryEmailAddressIsRedactedWhereverItStands) {
    const std::vector<std::string> locals = {"ann", "ann.lee", "a+tag", "x_y-z", "ANN", "o'neil", "\xc3\xa9lodie"};
    const std::vector<std::string> domains = {"example.com", "mail.example.co.uk", "x-y.io", "\xc3\xa9xample.fr"};
    // The text before and after the address must survive exactly, so a match may not swallow the
    // closing quote, the bracket or the full stop that follows the domain.
    const std::vector<std::pair<std::string, std::string>> frames = {
        {"", ""}, {"email: \"", "\""}, {"(", ")"}, {"User <", ">, id 4"}, {"Account not found: ", "."}};
    for (const auto& local : locals) {
        for (const auto& domain : domains) {
            for (const auto& [before, after] : frames) {
                const std::string address = local + "@" + domain;
                SCOPED_TRACE(before + address + after);
                const auto redacted = redactPersonalData(before + address + after, "");
                EXPECT_EQ(redacted.find('@'), std::string::npos);
                EXPECT_EQ(redacted, before + std::string(unaflow::RecordDescription::redacted) + after);
            }
        }
    }
    // Each one misses something an address needs: a@b has no dot in its domain, name@.com has
    // nothing before the dot, and x @ y.z is split by spaces.
    for (const std::string kept : {"@handle", "a@b", "x @ y.z", "user@localhost", "name@.com", "@", "1 @ 2"}) {
        EXPECT_EQ(redactPersonalData(kept, ""), kept);
    }
}

TEST(PersonalDataRedaction, PathsUnderTheHomeFolderAreRedactedOthersStay) {
    const std::string home = "/home/ann";
    const std::string r(unaflow::RecordDescription::redacted);
    // Where a path ends depends on its surroundings: inside quotes, spaces and escaped quotes
    // still belong to it, while an unquoted one stops at the comma or bracket. /home/anna only
    // shares its first letters with the home folder, and /srv/home/ann-not holds them in mid-path,
    // so both stay.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"fileURLs: [\"/home/ann/Videos/Motion Templates.localized/Titles.localized/My \\\"Glow\\\"\"]",
         "fileURLs: [\"" + r + "\"]"},
        {"url: /home/ann/Movies/clip.mov, other: 1", "url: " + r + ", other: 1"},
        {"(/home/ann)", "(" + r + ")"},
        {"two \"/home/ann/a\" \"/home/ann/b\"", "two \"" + r + "\" \"" + r + "\""},
        {"/home/anna/x and /tmp/y", "/home/anna/x and /tmp/y"},
        {"/srv/home/ann-not", "/srv/home/ann-not"},
    };
    for (const auto& [text, expected] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(redactPersonalData(text, home), expected);
        EXPECT_EQ(redactPersonalData(text, home + "/"), expected);
    }
    // Every absolute path lies under "/", so taking it as a home folder would redact them all.
    EXPECT_EQ(redactPersonalData("/etc/x", "/"), "/etc/x");
    EXPECT_EQ(redactPersonalData("/etc/x", ""), "/etc/x");
}

TEST(PersonalDataRedaction, RecordFieldsNamedForPersonalDataPrintRedacted) {
    const auto text = unaflow::RecordDescription("User")
                          .field("firstName", std::string("Ann"))
                          .field("lastName", std::string("Lee"))
                          .field("newEmail", std::string("x"))
                          .field("name", std::string("Glow"))
                          .str();
    // The marker stands without the quotes that a printed string such as "Glow" gets.
    EXPECT_EQ(text, "User(firstName: <redacted>, lastName: <redacted>, newEmail: <redacted>, name: \"Glow\")");
}

}  // namespace
