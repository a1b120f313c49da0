#pragma once

#include <string>

#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

// Why an FCPXML document could not be made or saved.
//   invalidContent: the cues or the style cannot be written as a valid document (a cue time that is
//                   not a number, or too large for an FCPXML time); the text says which and why.
//   invalidFileUrl: the conversion was asked for without an SRT file.
//   couldNotSaveFile: the folder for the document could not be determined.
// The last two carry the generic text the platform gives an error without a description.
class FCPXMLConverterError : public unaflow::LocalizedError {
public:
    enum class Kind { invalidContent, invalidFileUrl, couldNotSaveFile };

    static FCPXMLConverterError invalidContent(std::string text);
    static FCPXMLConverterError invalidFileUrl();
    static FCPXMLConverterError couldNotSaveFile();

    Kind kind() const { return kind_; }
    // The text invalidContent was made with; empty for the other kinds.
    const std::string& text() const { return text_; }

private:
    FCPXMLConverterError(Kind kind, std::string text, std::string description);

    Kind kind_;
    std::string text_;
};

}  // namespace captions
