#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

// An error of the audio conversion and of the raw sample file, as a domain, a code and the text the
// alert shows. The fixed ones:
//   "PCMConversion" −1 "Failed to create input stream"            (the converted file cannot be opened)
//   "PCMConversion" −2 "Failed to read stream"                    (reading it failed part-way)
//   "PCMConversion" −3 "Failed to write PCM data"                 (the sample file did not take the bytes)
//   "InvalidTimeRange" 1 "End time must be greater than start time."
//   "InvalidByteRange" 2 "Calculated byte range is invalid or exceeds file size."
// The converter reports media it cannot use in the "AudioConversion" domain (see PCMAudioFile), and
// file-system failures carry the system's error number in the "POSIX" domain, with the file's path
// in the text.
class PCMAudioFileError : public unaflow::LocalizedError {
public:
    PCMAudioFileError(std::string domain, int code, std::string description);

    static PCMAudioFileError failedToCreateInputStream();
    static PCMAudioFileError failedToReadStream();
    static PCMAudioFileError failedToWritePCMData();
    static PCMAudioFileError invalidTimeRange();
    static PCMAudioFileError invalidByteRange();
    // A system call failed on `path` with `errorNumber`; `action` says what was tried ("open").
    static PCMAudioFileError fileSystem(const std::string& action, const std::string& path, int errorNumber);

    const std::string& domain() const { return domain_; }
    int code() const { return code_; }

private:
    std::string domain_;
    int code_;
};

}  // namespace captions
