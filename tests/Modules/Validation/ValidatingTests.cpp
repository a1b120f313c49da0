/*
 * Tests an object that keeps one validation message per form field. Validating a case runs its
 * rule, stores the message or clears it, and then notifies the observers. The list form does this
 * for each entry and returns true only if no field holds a message afterwards, including fields
 * the list didn't mention. Messages stay until the same field is checked again, so where a test
 * makes several calls their order matters. The last test covers the value type that pairs a case
 * with its texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "Modules/Validation/Validating.h"
#include "Platform/Localizer.h"
#include "UnaflowCore/runtime/Cancellable.h"

namespace tessaloom {
namespace {

using Type = Validating::ValidationType;
using Case = Type::Case;

std::string englishText(const char* key) { return platform::Localizer::localized(key); }

// The loops below use this list to look at all the fields, so a new case has to be added here or
// its field goes unchecked.
const std::vector<Case> allCases{Case::email,    Case::firstName,   Case::lastName,       Case::currentPassword,
                                 Case::password, Case::oldPassword, Case::confirmPassword};

// Which field each case writes: every other field stays untouched.
TEST(ValidatingTest, EachCaseWritesItsOwnFieldOnly) {
    struct Row {
        Type type;
        Case field;
        std::string message;
    };
    // Written out in full because the number is filled in when the message is made, so the
    // finished sentence can't be looked up by a key.
    const std::string shortMessage = "The password must have at least 8 characters.";
    const std::vector<Row> rows{
        {Type::email("nope"), Case::email, englishText("validation_emailNotValid")},
        {Type::firstName(""), Case::firstName, englishText("validation_blank")},
        {Type::lastName(""), Case::lastName, englishText("validation_blank")},
        {Type::currentPassword("short"), Case::currentPassword, shortMessage},
        {Type::password("short"), Case::password, shortMessage},
        {Type::oldPassword("short"), Case::oldPassword, shortMessage},
        // The password's own error lands under the confirmation.
        {Type::confirmPassword("abc", "abc"), Case::confirmPassword, shortMessage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.field));
        // A new object for each row: a message left from the row before would show up in a field
        // that should be untouched.
        Validating validating;
        validating.validate(row.type);
        for (Case field : allCases) {
            if (field == row.field) {
                EXPECT_EQ(validating.message(field), row.message);
            } else {
                EXPECT_EQ(validating.message(field), std::nullopt) << static_cast<int>(field);
            }
        }
    }
}

// The rule can also serve a sign-in password, which needs no minimum length: "x" passes and an
// empty text fails. The message then lands in the first name's field, and passwordError() stays
// empty.
TEST(ValidatingTest, TheFirstNameRuleOnlyAsksForSomeText) {
    Validating validating;
    EXPECT_TRUE(validating.validate({Type::email("a@b.cd"), Type::firstName("x")})) << "a one-letter password signs in";
    EXPECT_FALSE(validating.validate({Type::email("a@b.cd"), Type::firstName("")}));
    EXPECT_EQ(validating.firstNameError(), englishText("validation_blank"));
    EXPECT_EQ(validating.passwordError(), std::nullopt);
}

// The password is the first argument and the confirmation the second. One object is used
// throughout, so each result has to replace the one before: a capital letter counts as different,
// an empty confirmation is reported as blank and not as different, and equal texts clear the
// message.
TEST(ValidatingTest, ConfirmationOrderAndCase) {
    Validating validating;
    validating.validate(Type::confirmPassword("correct horse", "Correct horse"));
    EXPECT_EQ(validating.confirmPasswordError(), englishText("validation_passwordDifferent"));
    validating.validate(Type::confirmPassword("correct horse", ""));
    EXPECT_EQ(validating.confirmPasswordError(), englishText("validation_blank"));
    validating.validate(Type::confirmPassword("correct horse", "correct horse"));
    EXPECT_EQ(validating.confirmPasswordError(), std::nullopt) << "a passing check clears its message";
}

TEST(ValidatingTest, ListPassesOnlyWhenEveryFieldIsEmpty) {
    Validating validating;
    // Spells out the vector type so that the list form is called, with no checks in it.
    EXPECT_TRUE(validating.validate(std::vector<Type>{})) << "a fresh object has no message";

    // Leaves an e-mail message behind, which makes the next two calls return false although
    // neither adds an error. Only the valid address in the last call removes it.
    EXPECT_FALSE(validating.validate({Type::email("not an address")}));
    EXPECT_FALSE(validating.validate({Type::password("correct horse")})) << "the e-mail message from before still counts";
    EXPECT_FALSE(validating.validate(std::vector<Type>{}));
    EXPECT_EQ(validating.emailError(), englishText("validation_emailNotValid")) << "nothing but its own check clears a field";

    EXPECT_TRUE(validating.validate({Type::email("a@b.cd"), Type::password("correct horse")}));
}

TEST(ValidatingTest, EveryWriteNotifiesEvenWithAnUnchangedMessage) {
    Validating validating;
    int notifications = 0;
    std::vector<std::optional<std::string>> seen;
    // Reads the e-mail message during the notification itself, so `seen` shows whether the field
    // was already written when observers are told.
    unaflow::Cancellable subscription = validating.changed.publisher().sink([&](std::monostate) {
        ++notifications;
        seen.push_back(validating.emailError());
    });
    validating.validate(Type::email(""));
    validating.validate(Type::email(""));
    validating.validate({Type::email("a@b.cd"), Type::firstName("x")});
    // The two single calls notify once each and the list once per entry: 1 + 1 + 2 = 4. The second
    // call writes the same blank message again and still counts.
    EXPECT_EQ(notifications, 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], englishText("validation_blank")) << "observers read the new message";
    // The third notification belongs to the list's e-mail check, which has just cleared the
    // message.
    EXPECT_EQ(seen[2], std::nullopt);
}

TEST(ValidationTypeTest, EqualityAndHashingFollowCaseAndTexts) {
    const std::hash<Type> hash;
    EXPECT_EQ(Type::email("x"), Type::email("x"));
    // Equal values must have equal hashes for the set below to work. Unequal hashes aren't asked
    // for, since different values may collide.
    EXPECT_EQ(hash(Type::email("x")), hash(Type::email("x")));
    EXPECT_NE(Type::email("x"), Type::firstName("x")) << "the same text in another case";
    EXPECT_NE(Type::confirmPassword("a", "b"), Type::confirmPassword("b", "a"));
    EXPECT_NE(Type::confirmPassword("a", "b"), Type::confirmPassword("a", "c")) << "the confirmation counts";

    std::unordered_set<Type> set;
    // Adds only two distinct values: Type::email("x") six times and Type::confirmPassword("x",
    // "x") once.
    for (Case kind : allCases) {
        set.insert(kind == Case::confirmPassword ? Type::confirmPassword("x", "x") : Type::email("x"));
    }
    set.insert(Type::firstName("x"));
    set.insert(Type::password("x"));
    set.insert(Type::confirmPassword("x", "y"));
    // Two values from the loop and three added after it make five; the last confirmation differs
    // from the first only in its second text.
    EXPECT_EQ(set.size(), 5u);
    // The ordinal follows the case, not the texts, and runs from 0 for the e-mail to 6 for the
    // confirmation.
    EXPECT_EQ(Type::confirmPassword("a", "b").ordinal(), 6u);
    EXPECT_EQ(Type::email("a").ordinal(), 0u);
}

}  // namespace
}  // namespace tessaloom
