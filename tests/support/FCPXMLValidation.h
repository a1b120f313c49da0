#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Modules/Captions/Core/FCPXMLEnvironment.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/TextStyle.h"

namespace fcpxmltest {

// The style a new editing session exports: Helvetica Regular 50, centred, white text, the default
// effects (only the face on), no background box, centred position.
captions::TextStyle defaultStyle();

// A cue with times in whole milliseconds, as the SRT reader makes them.
captions::Subtitles::Cue cue(std::int64_t position, std::uint64_t startMilliseconds,
                             std::uint64_t endMilliseconds, std::string text);

// Fixed values for documents that are compared byte for byte.
captions::FCPXMLEnvironment fixedEnvironment();

// Where the tests keep the documents they generate, so a person can open them: under the calling
// test's build folder (pass TESSALOOM_BINARY_DIR).
std::filesystem::path generatedDocumentsFolder(const std::filesystem::path& buildFolder);

// Writes `document` to generatedDocumentsFolder(buildFolder)/<name>.fcpxml and checks it:
//  - our own rules, always: well-formed XML 1.0; identifiers unique and every reference (ref, format)
//    names one; every time is "N/Ds" (D > 0) or "Ns", so none is negative; every title lasts at least
//    one frame-count unit; titles appear in the order of their offsets;
//  - libxml2's validation against the FCPXML 1.10 document type definition kept beside the checkout
//    (../shared/fcpxml/FCPXMLv1_10.dtd), when that file exists; otherwise it says that this check
//    was skipped.
// Failures are reported as non-fatal GoogleTest failures naming the file.
void expectValidDocument(const std::string& document, std::string_view name, const std::filesystem::path& buildFolder);

// The FCPXML 1.10 document type definition beside the checkout; it need not exist.
std::filesystem::path dtdPath();

// The problems our own rules find in `document`; empty when there are none.
std::vector<std::string> documentProblems(const std::string& document);

}  // namespace fcpxmltest
