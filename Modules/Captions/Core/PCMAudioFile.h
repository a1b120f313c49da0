#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stop_token>
#include <vector>

#include "Modules/Captions/Core/PCMAudioFileError.h"

namespace captions {

// The raw audio an on-device transcription reads: signed 16-bit little-endian mono samples at
// 16 kHz with no header (32000 bytes a second), in a temporary file named "<UUID>-pcm-data.tmp".
//
// A run makes it in two steps: the converter decodes the audio of any file FFmpeg reads (audio or
// video) into a 16 kHz, 16-bit mono WAV file whose header is the canonical 44 bytes, then
// copyPCMData copies what follows the header into the open sample file and deletes the WAV file.
// makePCMFile does both. The transcription then asks for the file's duration and reads it one time
// window at a time.
//
// Errors are PCMAudioFileError (see there for the fixed domains and codes); a cancelled conversion
// throws unaflow::CancellationError.
class PCMAudioFile {
public:
    static constexpr int sampleRate = 16000;
    static constexpr double bytesPerSecond = 32000.0;
    static constexpr std::size_t wavHeaderSize = 44;
    static constexpr std::size_t copyBufferSize = 4096;

    // Called once by copyPCMData: the error and true on failure, nothing and false on success.
    using CopyCompletion = std::function<void(std::exception_ptr error, bool failed)>;

    // <temporary folder>/<new UUID>-pcm-data.tmp
    static std::filesystem::path newPCMFilePath();
    // <folder>/<new UUID>, no extension
    static std::filesystem::path newWAVFilePath(const std::filesystem::path& folder);

    // Decodes the first audio stream of `media` and writes it to `wav` (replacing any file there) as
    // 16 kHz 16-bit mono with FFmpeg's default resampling and down-mix. `stop` is checked between
    // packets. Only local files are opened: FFmpeg may not reach the network from a playlist.
    // On failure or cancellation nothing is left at `wav`. Errors of the "AudioConversion" domain:
    //   1 not a file FFmpeg can read as media, 2 no audio stream, 3 the audio cannot be decoded,
    //   4 the file ends early or is damaged where it is read, 5 the audio cannot be resampled,
    //   7 audio conversion is unavailable: the media library (FFmpeg) cannot be loaded, and the text
    //     names what is missing. The first call of the process loads that library (MediaLibrary).
    static void convertToWAV(const std::filesystem::path& media, const std::filesystem::path& wav,
                             std::stop_token stop = {});

    // Completes with `converterError` when there is one. Otherwise skips the first 44 bytes of `wav`
    // and copies the rest into `pcm` through a buffer of `bufferSize` bytes, then completes. After the
    // completion has returned, the WAV file is deleted (not after a converter error or when it could
    // not be opened).
    static void copyPCMData(std::exception_ptr converterError, const std::filesystem::path& wav, std::ostream& pcm,
                            std::size_t bufferSize, const CopyCompletion& completion);

    // Creates or empties `pcm`, converts `media` into a WAV file beside it and copies the samples.
    // Throws the first failure; on success `pcm` holds all samples and no WAV file is left.
    static void makePCMFile(const std::filesystem::path& media, const std::filesystem::path& pcm,
                            std::stop_token stop = {});

    // The file's size in bytes divided by 32000.
    static double pcmDuration(const std::filesystem::path& file);

    // The samples from startTime to endTime (seconds) as floats, each sample divided by 32767.
    // The window starts at byte 2 × ⌊16000 × startTime⌋ and ends at 2 × ⌊16000 × endTime⌋, both cut
    // to the file's size, so windows always start on a sample. An end not after the start throws
    // invalidTimeRange before the file is opened; a window with no byte of the file throws
    // invalidByteRange. When the file ends in half a sample, "Truncating incomplete sample at the end
    // of the chunk." is printed and the byte dropped.
    static std::vector<float> readPCMChunk(const std::filesystem::path& file, double startTime, double endTime);
};

}  // namespace captions
