/*
 * Fixes how the bridge's errors and transcript segments compare, and the exact texts the errors
 * show. An error equals another only when both its kind and its payload match, the payload being a
 * cancellation reason or a recogniser code. Segments compare by value, down to the numbers in
 * their tokens.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WhisperBridge/Segment.h"
#include "WhisperBridge/WhisperError.h"
#include "tests/support/LocalizedErrorAssertions.h"

using namespace whisper;

namespace {

using Reason = WhisperError::WhisperCancellationError;

TEST(WhisperError, EqualityTakesThePayloadIntoAccount) {
    EXPECT_EQ(WhisperError::cancellationError(Reason::notInProgress), WhisperError::cancellationError(Reason::notInProgress));
    EXPECT_FALSE(WhisperError::cancellationError(Reason::notInProgress) ==
                 WhisperError::cancellationError(Reason::pendingCancellation));
    EXPECT_FALSE(WhisperError::cancelled() == WhisperError::instanceBusy());
    EXPECT_FALSE(WhisperError::transcriptionFailed(-1) == WhisperError::transcriptionFailed(-2));
    EXPECT_EQ(WhisperError::cancellationError(Reason::pendingCancellation).cancellationReason(), Reason::pendingCancellation);
    // Errors of another kind have no cancellation reason, so the answer is empty and not some
    // default reason.
    EXPECT_EQ(WhisperError::invalidFrames().cancellationReason(), std::nullopt);
}

TEST(WhisperError, DescriptionsNameTheKind) {
    // Caught as the base type, unlike the rows below, so the text must also be right for code that
    // knows only the general error. The number at the end stands for the kind, not the reason.
    EXPECT_LOCALIZED_ERROR(throw WhisperError::cancellationError(Reason::notInProgress), unaflow::LocalizedError,
                           "The operation couldn\u2019t be completed. (WhisperBridge.WhisperError error 0.)");
    EXPECT_LOCALIZED_ERROR(throw WhisperError::invalidFrames(), WhisperError,
                           "The operation couldn\u2019t be completed. (WhisperBridge.WhisperError error 1.)");
    EXPECT_LOCALIZED_ERROR(throw WhisperError::instanceBusy(), WhisperError,
                           "The operation couldn\u2019t be completed. (WhisperBridge.WhisperError error 2.)");
    EXPECT_LOCALIZED_ERROR(throw WhisperError::cancelled(), WhisperError,
                           "The operation couldn\u2019t be completed. (WhisperBridge.WhisperError error 3.)");
    EXPECT_LOCALIZED_ERROR(throw WhisperError::modelLoadFailed(), WhisperError, "The speech model could not be loaded.");
    EXPECT_LOCALIZED_ERROR(throw WhisperError::transcriptionFailed(-7), WhisperError,
                           "The transcription failed (speech recogniser error -7).");
}

TEST(Segment, ComparesFieldByFieldWithFloatsAsNumbers) {
    const Token token{"[_BEG_]", 0, 0, 0.5f, -0.69f, 0.1f, 0.2f, 0.0f};
    const Segment a{0, 1500, " Hello", {token}};
    Segment b = a;
    EXPECT_EQ(a, b);
    // The two zeros differ in their bits, so a bytewise comparison would fail here.
    b.tokens[0].voiceLength = -0.0f;  // equal as a number
    EXPECT_EQ(a, b);
    b.tokens[0].probability = std::nanf("");
    EXPECT_NE(a, b);
    // Start again from a clean copy: the NaN left in the token would make the segments unequal
    // whatever the end time was.
    b = a;
    b.endTime = 1510;
    EXPECT_NE(a, b);
}

}  // namespace
