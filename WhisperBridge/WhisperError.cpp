#include "WhisperBridge/WhisperError.h"

#include <string>

namespace whisper {

namespace {

// The platform's text for an error that has none of its own names the type and the number of its
// kind in declaration order. The apostrophe is the typographic one, as on the platform.
std::string describe(WhisperError::Kind kind, int resultCode) {
    switch (kind) {
    case WhisperError::Kind::modelLoadFailed:
        return "The speech model could not be loaded.";
    case WhisperError::Kind::transcriptionFailed:
        return "The transcription failed (speech recogniser error " + std::to_string(resultCode) + ").";
    default:
        return "The operation couldn\u2019t be completed. (WhisperBridge.WhisperError error " +
               std::to_string(static_cast<int>(kind)) + ".)";
    }
}

}  // namespace

WhisperError::WhisperError(Kind kind, std::optional<WhisperCancellationError> reason, int resultCode)
    : LocalizedError(describe(kind, resultCode)), kind_(kind), reason_(reason), resultCode_(resultCode) {}

WhisperError WhisperError::cancellationError(WhisperCancellationError reason) {
    return WhisperError(Kind::cancellationError, reason, 0);
}
WhisperError WhisperError::invalidFrames() { return WhisperError(Kind::invalidFrames, std::nullopt, 0); }
WhisperError WhisperError::instanceBusy() { return WhisperError(Kind::instanceBusy, std::nullopt, 0); }
WhisperError WhisperError::cancelled() { return WhisperError(Kind::cancelled, std::nullopt, 0); }
WhisperError WhisperError::modelLoadFailed() { return WhisperError(Kind::modelLoadFailed, std::nullopt, 0); }
WhisperError WhisperError::transcriptionFailed(int resultCode) {
    return WhisperError(Kind::transcriptionFailed, std::nullopt, resultCode);
}

}  // namespace whisper
