/*
 * Checks the text taken from a captured exception and how a cancellation is told from other
 * errors.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UnaflowCore/errors/LocalizedError.h"
#include "tests/support/LocalizedErrorAssertions.h"

using unaflow::CancellationError;
using unaflow::LocalizedError;

TEST(LocalizedError, DescriptionOfCapturedErrors) {
    EXPECT_EQ(unaflow::localizedDescription(std::make_exception_ptr(LocalizedError("Disk full"))), "Disk full");
    EXPECT_EQ(unaflow::localizedDescription(std::make_exception_ptr(std::runtime_error("boom"))), "boom");
    // An int has no message to read, so the general text is used; a null pointer means no error
    // and gives empty text.
    EXPECT_EQ(unaflow::localizedDescription(std::make_exception_ptr(42)), "An unknown error occurred.");
    EXPECT_EQ(unaflow::localizedDescription(nullptr), "");
}

TEST(LocalizedError, CancellationIsRecognisedThroughTheBase) {
    EXPECT_TRUE(unaflow::isCancellation(std::make_exception_ptr(CancellationError())));
    EXPECT_FALSE(unaflow::isCancellation(std::make_exception_ptr(LocalizedError("x"))));
    EXPECT_FALSE(unaflow::isCancellation(nullptr));
    // Thrown as the derived type but expected as LocalizedError, so handlers for the base also
    // receive cancellations.
    EXPECT_LOCALIZED_ERROR(throw CancellationError(), LocalizedError, "The operation was cancelled.");
}
