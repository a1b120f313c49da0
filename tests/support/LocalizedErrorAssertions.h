#pragma once

#include <gtest/gtest.h>

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

// Checks that `statement` throws `ErrorType` whose localizedDescription() is exactly `text`:
// the alert texts are part of the behaviour, so the type alone is not enough.
#define EXPECT_LOCALIZED_ERROR(statement, ErrorType, text)                                      \
    do {                                                                                         \
        bool tessaloomThrown_ = false;                                                           \
        try {                                                                                    \
            statement;                                                                           \
        } catch (const ErrorType& tessaloomError_) {                                             \
            tessaloomThrown_ = true;                                                             \
            EXPECT_EQ(std::string(tessaloomError_.localizedDescription()), std::string(text));   \
        }                                                                                        \
        EXPECT_TRUE(tessaloomThrown_) << #statement " did not throw " #ErrorType;                \
    } while (false)
