/*
 * Tests the functions that check an e-mail address, a password and its confirmation, and the
 * helper that puts a limit into a length message. The validators return an optional error, where
 * none means accepted. reasonOf() turns that into an optional text, so a single comparison with
 * the table covers both acceptance and the exact message. Many rows sit just inside or outside a
 * limit, or use Unicode text whose bytes, code points and visible characters give different
 * counts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Modules/Validation/Validators.h"
#include "Platform/Localizer.h"

namespace tessaloom {
namespace {

std::string text(const char* key) { return platform::Localizer::localized(key); }

std::optional<std::string> reasonOf(const std::optional<ValidationError>& error) {
    if (!error) return std::nullopt;
    return error->reason();
}

std::string repeated(std::string_view unit, std::size_t count) {
    std::string result;
    for (std::size_t i = 0; i < count; ++i) result += unit;
    return result;
}

// Notices a pattern whose length has changed even if all the examples below still pass.
TEST(ValidateEmailTest, PatternIsTheSixtyTwoCharacterRule) { EXPECT_EQ(emailPattern.size(), 62u); }

// An empty address gets the blank message and every other refusal the "not valid" one, so the
// emptiness check has to come before the pattern.
TEST(ValidateEmailTest, AcceptsAndRejects) {
    struct Case {
        std::string email;
        std::optional<std::string> message;  // none: accepted
    };
    const auto notValid = text("validation_emailNotValid");
    const std::vector<Case> cases{
        {"a@b.cd", std::nullopt},
        {"A@B.CD", std::nullopt},
        {"first.last+tag-x_y'z@ex.com", std::nullopt},
        {"\u043f\u043e\u043b\u044c@ex.com", std::nullopt},  // a Cyrillic local part
        {".@a.bc", std::nullopt},                            // a single full stop
        {"a@my-host.sub-domain.example.com", std::nullopt},
        {"a@x.b-c.d-e.cc", std::nullopt},
        {"e\u0301@ex.com", std::nullopt},  // a combining accent is a mark, so a word character
        {"\u2167@ex.com", std::nullopt},   // the Roman numeral eight is alphabetic
        {"a\u203Fb@ex.com", std::nullopt},  // the undertie is connector punctuation
        {"a@1.cd", std::nullopt},
        {repeated("x", 60) + "@ex.com", std::nullopt},
        {"", text("validation_blank")},
        {" ", notValid},  // spaces are not empty, and do not match
        {"a@bcd", notValid},
        {"a@b.c", notValid},
        {"a@b.c1", notValid},
        {"a@b..cd", notValid},
        {"a@b.cd.", notValid},
        {"a@b\u00FC.cd", notValid},  // the domain is ASCII only
        {" a@b.cd", notValid},
        {"a@b.cd ", notValid},
        {"a@b@c.de", notValid},
        {"a@b.cd\n", notValid},         // the whole text must match, a final newline included
        {"\u00B2@ex.com", notValid},    // a superscript two is a digit, not a decimal digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(reasonOf(validateEmail(c.email)), c.message);
    }
}

// The accepted range is 8 to 256 characters, both included, and an empty password gets its own
// message. What counts is the character a reader sees: a length in bytes or code points would let
// seven family emoji pass as long enough.
TEST(ValidatePasswordTest, CountsUserPerceivedCharacters) {
    const std::string shortMessage = "The password must have at least 8 characters.";
    const std::string longMessage = "The password must have at most 256 characters.";
    // Three emoji and two zero-width joiners make five code points and 18 bytes, yet count as one
    // character. Seven of them are 35 code points and still too short.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one emoji of three people
    struct Case {
        const char* name;
        std::string password;
        std::optional<std::string> message;
    };
    // The last row takes 512 bytes for its 256 letters, so a limit counted in bytes would refuse
    // it.
    const std::vector<Case> cases{
        {"empty", "", text("validation_blank")},
        {"seven letters", "abcdefg", shortMessage},
        {"eight letters", "abcdefgh", std::nullopt},
        {"eight spaces", "        ", std::nullopt},  // nothing is asked of the content
        {"256 letters", repeated("a", 256), std::nullopt},
        {"257 letters", repeated("a", 257), longMessage},
        {"seven joined emoji", repeated(family, 7), shortMessage},
        {"eight accented letters of two code points", repeated("e\u0301", 8), std::nullopt},
        {"256 two-byte letters", repeated("\u00E9", 256), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reasonOf(validatePassword(c.password)), c.message);
    }
}

// The first rule that fails decides the message. With an empty confirmation and the password
// "abc", the blank message wins; with "abc" in both, the length is reported although the texts
// match.
TEST(ValidateConfirmPasswordTest, ConfirmationFirstThenThePasswordsOwnRuleThenEquality) {
    struct Case {
        const char* name;
        std::string confirmation;
        std::string password;
        std::optional<std::string> message;
    };
    // In the last row both texts look the same, but one writes the accented letter as one code
    // point and the other as two. They are compared as written, without normalising, so they count
    // as different.
    const std::vector<Case> cases{
        {"empty confirmation", "", "correct horse", text("validation_blank")},
        {"empty confirmation wins over a short password", "", "abc", text("validation_blank")},
        {"a short password explains itself", "abc", "abc", "The password must have at least 8 characters."},
        {"an empty password", "x", "", text("validation_blank")},
        {"a case difference", "Correct horse", "correct horse", text("validation_passwordDifferent")},
        {"the same text", "correct horse", "correct horse", std::nullopt},
        {"canonically equal but written differently", "caf\u00E9 au lait", "cafe\u0301 au lait",
         text("validation_passwordDifferent")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The confirmation is the first argument here, the reverse of Type::confirmPassword(),
        // which takes the password first. Swapping two strings compiles without a warning.
        EXPECT_EQ(reasonOf(validateConfirmPassword(c.confirmation, c.password)), c.message);
    }
}

// The helper has to cope with whatever specifiers a table text contains. The first one receives
// the number, whether it is %d, %s, %@ or %1$d, and a later one is dropped. A doubled percent sign
// becomes a single one and uses up no argument, so "100%% sure: %d" gives "100% sure: 8".
TEST(LengthMessageTest, TableTextsAreFilledSafely) {
    struct Case {
        const char* tableText;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"At least %d characters", "At least 8 characters"},
        {"No placeholder at all", "No placeholder at all"},
        {"%s characters", "8 characters"},
        {"%@ characters", "8 characters"},
        {"%1$d characters", "8 characters"},
        {"100%% sure: %d", "100% sure: 8"},
        {"%d or %d", "8 or "},  // a second specifier has no argument and writes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tableText);
        EXPECT_EQ(detail::lengthMessage(c.tableText, 8), c.expected);
    }
    // Pointer and write-back specifiers must never reach printf.
    EXPECT_NO_FATAL_FAILURE(detail::lengthMessage("%s %s %n %p", 8));
}

// Only asks whether each key exists, not what its text says. A validator that starts using a new
// key needs it added to this list.
TEST(ValidationMessagesTest, EveryKeyHasAnEnglishText) {
    for (const char* key : {"validation_blank", "validation_emailNotValid", "validation_passwordTooShortFormat",
                            "validation_passwordTooLongFormat", "validation_passwordDifferent"}) {
        EXPECT_TRUE(platform::Localizer::contains(key)) << key;
    }
}

}  // namespace
}  // namespace tessaloom
