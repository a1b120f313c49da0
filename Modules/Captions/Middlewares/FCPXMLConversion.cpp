/*
 * Turns an edited captions file and the editing form into an FCPXML document or into SRT text, and
 * puts either where the user chose. Both routes read cues through readEditedCaptions. The FCPXML
 * route works in two stages: convertSRTToFCPXML writes a working copy in the application's folder,
 * and exportFCPXMLDocument later moves it to the chosen place. The SRT route builds its text in
 * memory and hands it to writeExportedText. Both finish by checking the destination before writing
 * to it.
 */
#include "Modules/Captions/Middlewares/FCPXMLConversion.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "BaseKit/UnicodeText.h"
#include "Modules/Captions/Core/ColorString.h"
#include "Modules/Captions/Core/FCPXMLConverterError.h"
#include "Modules/Captions/Core/FCPXMLDocument.h"
#include "Modules/EditTitles/EditTitlesForm.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/PlatformPaths.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace tessaloom {

namespace fs = std::filesystem;

namespace {

// Scans once and looks one character ahead; a backslash at the very end is kept. There is no way
// to escape the pair: in two backslashes followed by "n", the first stays and the second becomes a
// line feed with the "n". The result is never longer than the input, so one reservation is enough.
std::string withLineBreaks(std::string text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// A name as an alert shows it: bytes that are not UTF-8 become U+FFFD (the file keeps them).
std::string exportShownName(std::string_view name) { return basekit::repairedUTF8(name); }

// The longest file name Linux file systems take, in bytes.
constexpr std::size_t exportMaximumNameBytes = 255;

platform::AtomicFileWriter::Options writerOptions(platform::FileOperations* operations);

// Writes the user's chosen place; a failure names the file and what the system said.
void writeChosenPlace(const fs::path& destination, std::string_view bytes, platform::FileOperations* operations) {
    try {
        platform::AtomicFileWriter::replace(destination, bytes, writerOptions(operations));
    } catch (const platform::AtomicFileWriter::Error& error) {
        // The error's number is looked up in the generic category, which gives the system's
        // wording for an errno value. Exceptions of other types pass through unchanged.
        throw ExportDestinationError("“" + exportShownName(destination.filename().native()) + "” could not be saved in “" +
                                     exportShownName(destination.parent_path().native()) + "”: " +
                                     std::generic_category().message(error.code().value()) + ".");
    }
}

platform::AtomicFileWriter::Options writerOptions(platform::FileOperations* operations) {
    platform::AtomicFileWriter::Options options;
    options.operations = operations;
    return options;
}

// The document we wrote a moment ago; small, and ours, so a plain read is enough.
std::string readDocument(const fs::path& document) {
    std::ifstream in(document, std::ios::binary);
    if (!in) {
        throw unaflow::LocalizedError("The document “" + document.filename().string() + "” could not be read.");
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw unaflow::LocalizedError("The document “" + document.filename().string() + "” could not be read.");
    }
    return bytes;
}

}  // namespace

captions::Subtitles readEditedCaptions(const fs::path& srtFile) {
    return captions::Subtitles::Coder().decode(withLineBreaks(captions::Subtitles::Coder::readFileText(srtFile)));
}

captions::TextStyle fcpxmlTextStyle(const EditTitlesForm& form) {
    captions::TextStyle style;
    style.font = form.fontFamily;
    style.fontSize = form.fontSize;
    style.fontFace = form.fontWeight;
    // An enabled face effect overrides the plain text colour. The effect itself is still copied
    // below in either case, with its own enabled flag.
    style.fontColor = captions::rgbaStringOrWhite(form.faceEffect.isEnabled ? form.faceEffect.color : form.textColor);
    style.isTextBackgroundEnabled = form.isTextBackgroundEnabled;
    style.textBackgroundColor = captions::rgbaStringOrWhite(form.textBackgroundColor);
    style.textBackgroundWidth = form.textBackgroundWidth;
    style.textBackgroundHeight = form.textBackgroundHeight;
    style.textBackgroundCornerRadius = form.textBackgroundCornerRadius;
    style.baseline = form.baseline;
    // The form has a single baseline value, and both style fields take it.
    style.baselineOffset = form.baseline;
    style.lineSpacing = form.lineSpacing;
    style.tracking = form.tracking;
    style.alignment = form.textAlignment;
    style.position = form.position;
    style.outlineEffect = form.outlineEffect;
    style.faceEffect = form.faceEffect;
    style.glowEffect = form.glowEffect;
    style.dropShadowEffect = form.dropShadowEffect;
    return style;
}

std::string fcpxmlDocumentName(const fs::path& srtFile) {
    const std::string component = srtFile.filename().string();
    // The extension is not examined: "interview.srt" gives "interview", and any other name loses
    // its last four characters just the same.
    return std::string(basekit::droppingLastGraphemes(component, 4));
}

fs::path fcpxmlNamingFile(const fs::path& srtFile, const EditTitlesForm& form) {
    // Both conditions are needed: multi-line mode is on and the exported file is the modified
    // copy. If the form then has no usable original path, the copy's own name is used after all.
    const bool reflowed = form.isMultilineEnabled && form.modifiedSubtitlesURL == srtFile;
    if (reflowed && form.subtitlesURL && !form.subtitlesURL->empty()) return *form.subtitlesURL;
    return srtFile;
}

fs::path fcpxmlOutputDirectory() {
    const fs::path support = platform::PlatformPaths::applicationSupport();
    // Without this test an empty path joined with "fcpxml" would be a relative one, and the
    // documents would land in the current directory.
    if (support.empty()) throw captions::FCPXMLConverterError::couldNotSaveFile();
    return support / "fcpxml";
}

fs::path uniqueFCPXMLFileURL(const fs::path& srtFile, const fs::path& folder) {
    const std::string base = fcpxmlDocumentName(srtFile);
    fs::path candidate = folder / (base + ".fcpxml");
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name. With talk.fcpxml and talk_1.fcpxml present, the result is talk_2.fcpxml. A status that
    // cannot be read ends the loop, as exists() is then false.
    for (unsigned long n = 1; fs::exists(fs::symlink_status(candidate, error)); ++n) {
        candidate = folder / (base + "_" + std::to_string(n) + ".fcpxml");
    }
    return candidate;
}

fs::path convertSRTToFCPXML(const std::optional<fs::path>& srtFile, const EditTitlesForm& form,
                            const captions::FCPXMLEnvironment& environment, platform::FileOperations* operations) {
    if (!srtFile) throw captions::FCPXMLConverterError::invalidFileUrl();
    const captions::Subtitles subtitles = readEditedCaptions(*srtFile);
    const fs::path namingFile = fcpxmlNamingFile(*srtFile, form);
    // This name goes inside the document and has no numeric suffix, so it can differ from the
    // file's own name when that one had to be made unique.
    const std::string name = fcpxmlDocumentName(namingFile);
    const captions::TextStyle style = fcpxmlTextStyle(form);
    const std::string document =
        captions::makeFCPXMLDocument(subtitles.cues.get(), name, form.preferredFrameRate,
                                     form.selectedResolution == captions::Resolution::verticalUltraHD, style, environment);

    // Reading and building are finished by now, so captions that cannot be decoded leave neither a
    // folder nor a file behind.
    const fs::path folder = fcpxmlOutputDirectory();
    fs::create_directories(folder);  // throws the file system's error; an existing folder is none
    const fs::path file = uniqueFCPXMLFileURL(namingFile, folder);
    platform::AtomicFileWriter::replace(file, document, writerOptions(operations));
    return file;
}

std::string exportedSRTText(const fs::path& srtFile) {
    const captions::Subtitles subtitles = readEditedCaptions(srtFile);
    const captions::Subtitles::Coder coder;
    std::string text;
    // The cues are encoded one after another into the same string; a file without cues gives empty
    // text.
    for (const captions::Subtitles::Cue& cue : subtitles.cues) coder.encode(cue, text);
    return text;
}

// The tests on the name come first and need no disk access; the folder tests follow. Returning
// normally means that no problem was found at this moment, and the write can still fail and report
// its own error.
void checkExportDestination(const fs::path& destination) {
    const std::string name = destination.filename().native();
    const std::string shown = exportShownName(name);
    // A path that ends in a slash has an empty last component and is caught here.
    if (name.empty()) throw ExportDestinationError("The file has no name. Type a name to save it under.");
    if (name == "." || name == "..") {
        throw ExportDestinationError("“" + shown + "” cannot be a file name. Type another name.");
    }
    // The limit counts bytes, not letters: 130 two-byte letters make 260 and are refused. The
    // message quotes just the start of such a name.
    if (name.size() > exportMaximumNameBytes) {
        throw ExportDestinationError("The name “" + exportShownName(basekit::utf8Prefix(name, 60)) + "…” is too long: a file name holds at most " +
                                     std::to_string(exportMaximumNameBytes) + " bytes, and this one holds " +
                                     std::to_string(name.size()) + ". Type a shorter name.");
    }
    // System calls take the path as a C string, which would end at the NUL and name a different
    // file.
    if (name.find('\0') != std::string::npos) {
        throw ExportDestinationError("“" + shown + "” cannot be a file name: it holds a NUL character. Type another name.");
    }
    std::error_code error;
    // A bare name such as "talk.srt" has no parent path, so the current directory is tested
    // instead.
    const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, error)) {
        throw ExportDestinationError("“" + shown + "” cannot be saved: the folder “" + exportShownName(folder.native()) +
                                     "” is not there.");
    }
    // Unlike the folder test above, this one does not follow links, so a link to a folder is not
    // treated as a folder. A destination that does not exist yet passes.
    if (fs::is_directory(fs::symlink_status(destination, error))) {
        throw ExportDestinationError("“" + shown + "” is a folder. Type another name.");
    }
}

void exportFCPXMLDocument(const fs::path& document, const fs::path& destination, platform::FileOperations* operations) {
    std::error_code error;
    // This has to come before the copy and the removal: with both paths naming one file, the final
    // remove would delete the very document the user is saving. A destination that does not exist
    // compares as different.
    if (fs::equivalent(document, destination, error)) return;  // chosen its own place: nothing to move
    checkExportDestination(destination);
    writeChosenPlace(destination, readDocument(document), operations);
    // Removal waits until the copy has succeeded, because a failed write throws above and the
    // document must survive it. If the removal fails, the exception is thrown although the
    // exported file is already in place.
    fs::remove(document, error);
    if (error) throw fs::filesystem_error("The exported document’s working copy could not be removed", document, error);
}

// The text comes from memory, so unlike the document export there is no working copy to remove
// afterwards.
void writeExportedText(const fs::path& destination, const std::string& text, platform::FileOperations* operations) {
    checkExportDestination(destination);
    writeChosenPlace(destination, text, operations);
}

}  // namespace tessaloom
