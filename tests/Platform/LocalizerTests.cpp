#include "Platform/Localizer.h"

#include <gtest/gtest.h>

namespace {

using platform::Localizer;

TEST(LocalizerTest, KnownKeysGiveTheirEnglishText) {
    EXPECT_EQ(Localizer::localized("common_back"), "Back");
    EXPECT_EQ(Localizer::localized("Ok"), "Ok");
    EXPECT_EQ(Localizer::localized("sideBar_transactions"), "Transitions");
}

// The keys of the alerts' confirming buttons (the framework's and the screens') read alike.
TEST(LocalizerTest, EveryConfirmingButtonSaysOk) {
    for (const char* key : {"Ok", "common_ok"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Localizer::contains(key));
        EXPECT_EQ(Localizer::localized(key), "Ok");
    }
}

TEST(LocalizerTest, UnknownKeyFallsBackToItself) {
    for (const char* key : {"screen_unknownKey", "", "Validation error", "Check for Updates...",
                            "caf\xc3\xa9_title", "common_Back"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Localizer::contains(key));
        EXPECT_EQ(Localizer::localized(key), key);
    }
}

// The keys the framework, the shared utilities and the UI kit look up from the start.
TEST(LocalizerTest, TableHoldsTheKeysOfTheFirstLibraries) {
    for (const char* key : {"Error", "Success", "Incorrect input", "Ok",
                            "Some error occurred. Please try again later", "common_back", "common_close",
                            "validation_blank", "%lld", "Check for Updates\xe2\x80\xa6"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Localizer::contains(key));
        EXPECT_FALSE(Localizer::localized(key).empty());
    }
}

}  // namespace
