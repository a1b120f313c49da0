#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "WhisperBridge/WhisperFullParams.h"
#include "WhisperBridge/WhisperSamplingStrategy.h"
#include "WhisperBridge/WhisperTokenData.h"

namespace whisper {

// The recogniser's C functions that the bridge calls, one for one, so that everything above them
// can run against a scripted engine. The adapter over whisper.cpp is the only implementation that
// touches the library; makeWhisperApi() gives it in a build that found the library.
//
// Contract of the library that implementations keep:
//   - initFromFile / initFromBuffer answer null when the model cannot be loaded; free takes what they gave.
//   - full runs on the calling thread and calls the params' callbacks on it; it answers 0 on success,
//     also when the encoder-begin callback stopped it, and another number on failure. One context
//     runs one full at a time.
//   - The getters read the segments of the context's last (or running) full; texts stay valid until
//     the next full or free; an index out of range is the caller's fault.
class WhisperApi {
public:
    virtual ~WhisperApi() = default;

    virtual WhisperContext* initFromFile(const char* pathModel) = 0;
    virtual WhisperContext* initFromBuffer(void* buffer, std::size_t bufferSize) = 0;
    virtual void free(WhisperContext* ctx) = 0;

    virtual WhisperFullParams fullDefaultParams(WhisperSamplingStrategy strategy) = 0;
    virtual int full(WhisperContext* ctx, WhisperFullParams params, const float* samples, int nSamples) = 0;

    virtual int fullNSegments(WhisperContext* ctx) = 0;
    virtual std::int64_t fullGetSegmentT0(WhisperContext* ctx, int iSegment) = 0;
    virtual std::int64_t fullGetSegmentT1(WhisperContext* ctx, int iSegment) = 0;
    virtual const char* fullGetSegmentText(WhisperContext* ctx, int iSegment) = 0;

    virtual int fullNTokens(WhisperContext* ctx, int iSegment) = 0;
    virtual const char* fullGetTokenText(WhisperContext* ctx, int iSegment, int iToken) = 0;
    virtual WhisperTokenData fullGetTokenData(WhisperContext* ctx, int iSegment, int iToken) = 0;
};

// The adapter over whisper.cpp, or null in a build without the library (on-device transcription is
// then not available).
std::shared_ptr<WhisperApi> makeWhisperApi();

}  // namespace whisper
