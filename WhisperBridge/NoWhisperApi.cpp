#include "WhisperBridge/WhisperApi.h"

namespace whisper {

// This build found no whisper.cpp: there is no recogniser to hand out.
std::shared_ptr<WhisperApi> makeWhisperApi() { return nullptr; }

}  // namespace whisper
