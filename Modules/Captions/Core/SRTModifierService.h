#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Modules/Captions/Core/Subtitles.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

// Re-flows the cues being edited into new cues of at most `maxLinesPerCue` lines of at most
// `maxWordsPerLine` words, writes them as a new SRT file in the caches folder and returns the file
// and the cues.
//
// With word timings (cues made by speech recognition carry their tokens) the words of all cues are
// aligned to their tokens, split where the speech pauses for more than half a second, packed into
// lines and cues, and the cues are made to meet without gaps or overlaps. Cue times never go
// backwards and are never negative, and no cue ends before it starts, even when the recogniser's
// timings overlap. Without any tokens (cues read from SRT text) each cue is split by its text alone
// and its time shared evenly between the pieces.
//
// The service keeps no state: calls may run on any thread and side by side, each writing its own
// file. It blocks on file I/O, so run it off the main thread. The file is written to a temporary
// name and renamed into place when complete; a call that fails leaves no file behind.
class SRTModifierService {
public:
    class ServiceError : public unaflow::LocalizedError {
    public:
        enum class Kind {
            invalidParameters,
            directoryCreationFailed,
            failedToSaveFile,
            encodingError,          // declared for completeness; nothing raises it
            fileReplacementFailed,  // declared for completeness; nothing raises it
            missingTokenData,
        };

        static ServiceError invalidParameters(std::string reason);
        static ServiceError directoryCreationFailed(std::string folderPath);
        static ServiceError failedToSaveFile();
        static ServiceError encodingError();
        static ServiceError fileReplacementFailed();
        static ServiceError missingTokenData();

        Kind kind() const { return kind_; }
        // The text of invalidParameters and the folder path of directoryCreationFailed; empty otherwise.
        const std::string& payload() const { return payload_; }

        // The user-facing description (the same text as localizedDescription()).
        std::string errorDescription() const { return localizedDescription(); }

        // The case as a developer writes it: `missingTokenData`, or the case name with its quoted
        // payload, `invalidParameters("...")`. The titles settings put it into their failure alert.
        std::string caseDescription() const;

        friend bool operator==(const ServiceError& a, const ServiceError& b) {
            return a.kind_ == b.kind_ && a.payload_ == b.payload_;
        }

    private:
        ServiceError(Kind kind, std::string payload, std::string description);

        Kind kind_;
        std::string payload_;
    };

    // The written file and the new cues, sorted by start time (the file keeps the order of writing).
    struct Result {
        std::filesystem::path url;
        std::vector<Subtitles::Cue> cues;
    };

    // Where the service gets its folder and its unique names. Tests replace them; the defaults are
    // the platform's caches folder and random (version 4) UUIDs in upper case.
    struct Environment {
        std::function<std::filesystem::path()> cachesFolder;
        std::function<std::string()> makeUUID;
    };

    SRTModifierService();
    explicit SRTModifierService(Environment environment);

    // Writes `<fileName>_<UUID>.srt` into the caches folder and returns it with the new cues.
    // `fileName` is the media's name; characters that cannot stand in a file name (path separators,
    // control characters) become "_", and an over-long name is shortened, so the file always lands
    // inside the caches folder.
    //
    // Throws ServiceError: invalidParameters when a limit is below 1 (nothing is written);
    // directoryCreationFailed when the caches folder is missing and cannot be made, or is not a
    // folder; failedToSaveFile when the file cannot be made or written; missingTokenData when some
    // cues carry tokens and others do not. An error of the caches folder lookup comes through as it is.
    Result modifySubtitles(std::string_view fileName, const std::vector<Subtitles::Cue>& cues,
                           int maxWordsPerLine, int maxLinesPerCue) const;

    // Removes the files earlier re-flows wrote into the caches folder (named `<name>_<UUID>.srt`), all
    // but `kept`: only the re-flow the open session shows stays, however many runs came before.
    // Returns how many went; a file that cannot be removed is left for the next time.
    std::size_t removeEarlierFiles(const std::filesystem::path& kept) const;

    // Whether a file name is one modifySubtitles writes.
    static bool isReflowFileName(std::string_view name);

    // True for the recogniser's bracketed markers that are not speech: "[_BEG_]", timestamps such as
    // "[_TT_42]", languages such as "[_LANG_EN]" and any "[_" + capitals marker, in any letter case.
    // "[Music]" is speech.
    static bool isControlToken(std::string_view text);

private:
    Environment environment_;
};

}  // namespace captions
