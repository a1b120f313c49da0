#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Modules/Captions/Core/FCPXMLEnvironment.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/TextStyle.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace platform {
class FileOperations;
}

namespace tessaloom {

struct EditTitlesForm;

// The steps of a captions export that need no store, dialog or Final Cut Pro: the export middleware
// calls them, and the benchmark times them alone. Every file goes through platform::AtomicFileWriter,
// so a failed export never leaves a half-written file in place of a good one. `operations` is the
// writer's system-call seam (nullptr: the real calls).

// The edited captions file as an export reads it: the shared reading rule of captions files (one
// byte-order mark skipped, UTF-8 only), then every backslash followed by "n", the editor's way of
// writing a line break inside a cue, becomes a line feed, then the SRT reader.
captions::Subtitles readEditedCaptions(const std::filesystem::path& srtFile);

// The title look of the document, taken from the editing form.
captions::TextStyle fcpxmlTextStyle(const EditTitlesForm& form);

// The document's name: the captions file's last path component without its last four characters
// (".srt"), counted as a person sees them, never as bytes.
std::string fcpxmlDocumentName(const std::filesystem::path& srtFile);

// The captions file whose name the document, its event and its project take: the exported file, or,
// when that is the re-flowed copy (named after a random identifier), the transcription's own file,
// which is named after the media file.
std::filesystem::path fcpxmlNamingFile(const std::filesystem::path& srtFile, const EditTitlesForm& form);

// Application Support/<bundle identifier>/fcpxml; FCPXMLConverterError::couldNotSaveFile when there
// is no Application Support folder. Does not create it.
std::filesystem::path fcpxmlOutputDirectory();

// folder/<name>.fcpxml, or folder/<name>_<n>.fcpxml for the smallest n from 1 naming no existing file.
std::filesystem::path uniqueFCPXMLFileURL(const std::filesystem::path& srtFile, const std::filesystem::path& folder);

// Reads and decodes the captions file, builds the document and writes it to a new file in the
// FCPXML folder (created with its parents). Returns the written file; throws what failed:
// FCPXMLConverterError::invalidFileUrl without a file, the reader's and the coder's errors, and
// couldNotSaveFile or the writer's errors when the document cannot be saved.
std::filesystem::path convertSRTToFCPXML(const std::optional<std::filesystem::path>& srtFile, const EditTitlesForm& form,
                                         const captions::FCPXMLEnvironment& environment,
                                         platform::FileOperations* operations = nullptr);

// The SRT text an SRT export writes: the edited captions read as above, every cue encoded again.
std::string exportedSRTText(const std::filesystem::path& srtFile);

// Why an export cannot be written where the user chose, in words that name the problem (the name
// the file system refuses, the missing folder) and the place, as the user typed it.
class ExportDestinationError : public unaflow::LocalizedError {
public:
    using LocalizedError::LocalizedError;
};

// Checks the place the user chose before anything is written there: a name the file system refuses
// (empty, "." or "..", longer than a file name may be, holding a "/" or a NUL byte), a folder that is
// not there, a folder in the file's place. Throws ExportDestinationError naming it. Any other byte
// (quotes, line breaks, bytes that are not UTF-8) is the user's name and is kept as it is.
void checkExportDestination(const std::filesystem::path& destination);

// Copies the written document to the place the user chose (a file there, which the user agreed to
// replace, is replaced; until the copy is whole the old file stays), then removes the document from
// the FCPXML folder. Throws when either step fails (ExportDestinationError for the chosen place); a
// failed copy leaves both files as they were.
void exportFCPXMLDocument(const std::filesystem::path& document, const std::filesystem::path& destination,
                          platform::FileOperations* operations = nullptr);

// Writes `text` to exactly the chosen place, replacing what the user agreed to replace. Throws
// ExportDestinationError on failure, leaving the place as it was.
void writeExportedText(const std::filesystem::path& destination, const std::string& text,
                       platform::FileOperations* operations = nullptr);

}  // namespace tessaloom
