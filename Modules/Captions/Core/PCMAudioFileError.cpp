/*
 * Builds the errors of the audio conversion and the sample file. The fixed ones pair a domain and
 * code with a constant text, while system failures compose theirs from the action, the path and
 * the error number.
 */
#include "Modules/Captions/Core/PCMAudioFileError.h"

#include <cstring>
#include <utility>

namespace captions {

PCMAudioFileError::PCMAudioFileError(std::string domain, int code, std::string description)
    : LocalizedError(std::move(description)), domain_(std::move(domain)), code_(code) {}

PCMAudioFileError PCMAudioFileError::failedToCreateInputStream() {
    return {"PCMConversion", -1, "Failed to create input stream"};
}

PCMAudioFileError PCMAudioFileError::failedToReadStream() { return {"PCMConversion", -2, "Failed to read stream"}; }

PCMAudioFileError PCMAudioFileError::failedToWritePCMData() {
    return {"PCMConversion", -3, "Failed to write PCM data"};
}

PCMAudioFileError PCMAudioFileError::invalidTimeRange() {
    return {"InvalidTimeRange", 1, "End time must be greater than start time."};
}

PCMAudioFileError PCMAudioFileError::invalidByteRange() {
    return {"InvalidByteRange", 2, "Calculated byte range is invalid or exceeds file size."};
}

// The action must read well between "Could not" and "the audio file": "open" with ENOENT gives
// "Could not open the audio file", the quoted path, then "No such file or directory."
PCMAudioFileError PCMAudioFileError::fileSystem(const std::string& action, const std::string& path, int errorNumber) {
    return {"POSIX", errorNumber,
            "Could not " + action + " the audio file \u201C" + path + "\u201D: " + std::strerror(errorNumber) + "."};
}

}  // namespace captions
