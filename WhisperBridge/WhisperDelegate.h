#pragma once

#include <vector>

#include "WhisperBridge/Segment.h"
#include "WhisperBridge/WhisperError.h"

namespace whisper {

class Whisper;

// Receives what a running transcription reports, always on the Whisper's main executor, in the order
// the recogniser produced it. Every operation does nothing unless overridden. The four share one
// name, told apart by their arguments: a class that overrides some of them should say
// `using WhisperDelegate::whisper;` so the others stay visible through it.
class WhisperDelegate {
public:
    virtual ~WhisperDelegate() = default;

    // Progress of the running transcription, from 0 to 1.
    virtual void whisper(Whisper& whisper, double progress) {
        (void)whisper;
        (void)progress;
    }
    // Segments just recognised; `index` is the place of the first among all segments of the run.
    virtual void whisper(Whisper& whisper, const std::vector<Segment>& segments, int index) {
        (void)whisper;
        (void)segments;
        (void)index;
    }
    // Every segment of a finished run.
    virtual void whisper(Whisper& whisper, const std::vector<Segment>& segments) {
        (void)whisper;
        (void)segments;
    }
    // A run that ended in an error (cancelled, or the recogniser failed).
    virtual void whisper(Whisper& whisper, const WhisperError& error) {
        (void)whisper;
        (void)error;
    }
};

}  // namespace whisper
