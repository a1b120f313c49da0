#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Modules/Captions/Core/Subtitles.h"
#include "Platform/FileOperations.h"
#include "WhisperBridge/Segment.h"

namespace captions {

// Turns recognised segments into cues and SRT text, and stores generated captions as SRT files in
// the application's "srt_files" folder. Stateless; every operation is a type-level function.
//
// Saving never deletes the earlier file first: the bytes go to a temporary file beside the target,
// which is flushed to disk and renamed over it, so a failed save leaves the earlier file as it was
// and no partial file behind. Failures throw unaflow::LocalizedError naming the file; a missing
// Application Support folder throws basekit::CustomError.
class SRTConverter {
public:
    // One cue per segment, in order, numbered from 1, with its tokens copied field for field; then
    // the stable sort by start time (positions are not renumbered). Times are milliseconds; a
    // negative time, which no recogniser reports, is taken as 0.
    static Subtitles subtitles(const std::vector<whisper::Segment>& segments);

    // Each cue's SRT block followed by two line feeds, the whole trimmed of white space and line ends
    // at both ends (the line ends the reader knows; VT and FF belong to a text): cues are separated by
    // two empty lines and the text ends with the last cue's text. Every cue reads back (see
    // Subtitles::Coder::encode).
    // No cues give "".
    static std::string srtText(const Subtitles& subtitles);

    // A time from whole milliseconds: hours, minutes, seconds and milliseconds by integer division,
    // timeInSeconds by the cue model's formula.
    static Subtitles::Time time(std::uint64_t milliseconds);

    // Writes `content` to <srtFilesDirectory>/<fileName>.srt, creating the folder when needed and
    // replacing a file of the same name. Returns the file's path. Ill-formed UTF-8 is written as
    // U+FFFD, so the file can always be read back.
    // `operations` are the system calls of the write (a test double in tests); nullptr is the system.
    static std::filesystem::path saveSRT(const std::string& fileName, const std::string& content,
                                         platform::FileOperations* operations = nullptr);

    // The same for bytes fetched elsewhere (a remote transcription), written as they are.
    static std::filesystem::path saveSRT(const std::string& fileName, const std::vector<std::byte>& data,
                                         platform::FileOperations* operations = nullptr);

    // Application Support/<bundle identifier>/srt_files; not created here. Throws
    // basekit::CustomError("There isn't access to Application Support Directory") when the platform
    // has no such folder.
    static std::filesystem::path srtFilesDirectory();
};

}  // namespace captions
