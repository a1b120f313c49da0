#include "Code/Common/Captions/CaptionsInfo.h"

#include "UnaflowCore/store/RecordDescription.h"

namespace tessaloom {

std::string CaptionsInfo::description() const {
    // The cues and the SRT text can be long; their size says enough in a log line.
    return unaflow::RecordDescription("CaptionsInfo")
        .field("originalSubtitles", originalSubtitles ? std::to_string(originalSubtitles->cues.size()) + " cues" : "nil")
        .field("captions", std::to_string(captions.size()) + " bytes")
        .field("srtFileURL", srtFileURL)
        .str();
}

}  // namespace tessaloom
