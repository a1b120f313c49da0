#pragma once

#include <optional>
#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace whisper {

// The failures of the speech-recognition bridge.
//
// The first four kinds are the bridge's own rules: a second transcription while one runs
// (instanceBusy), no samples (invalidFrames), a cancel request that cannot be recorded
// (cancellationError with its reason) and a run that ended because it was cancelled (cancelled).
// They carry no text of their own and describe themselves the way the platform describes an error
// without one, with the kind's number. The last two report a model that cannot be loaded and a
// recogniser run that returned a failure code, so neither can pass for an empty transcription.
//
// Two errors are equal when their kinds and payloads are equal.
class WhisperError : public unaflow::LocalizedError {
public:
    enum class WhisperCancellationError { pendingCancellation, notInProgress };

    enum class Kind { cancellationError, invalidFrames, instanceBusy, cancelled, modelLoadFailed, transcriptionFailed };

    static WhisperError cancellationError(WhisperCancellationError reason);
    static WhisperError invalidFrames();
    static WhisperError instanceBusy();
    static WhisperError cancelled();
    static WhisperError modelLoadFailed();
    static WhisperError transcriptionFailed(int resultCode);

    Kind kind() const { return kind_; }
    // The reason of a cancellationError; nothing for the other kinds.
    std::optional<WhisperCancellationError> cancellationReason() const { return reason_; }
    // The recogniser's result code of a transcriptionFailed; 0 for the other kinds.
    int resultCode() const { return resultCode_; }

    friend bool operator==(const WhisperError& a, const WhisperError& b) {
        return a.kind_ == b.kind_ && a.reason_ == b.reason_ && a.resultCode_ == b.resultCode_;
    }

private:
    WhisperError(Kind kind, std::optional<WhisperCancellationError> reason, int resultCode);

    Kind kind_;
    std::optional<WhisperCancellationError> reason_;
    int resultCode_;
};

}  // namespace whisper
