#pragma once

// What the captions core and its media library agree on. The library holds every use of FFmpeg and
// is loaded (dlopen) the first time a media file is converted, so nothing else in the process maps
// FFmpeg and its codecs. The interface is plain C: no exception and no C++ type crosses it.

namespace captions::media {

// Bumped whenever a signature or a status below changes: a library of another version is refused.
inline constexpr int interfaceVersion = 1;

// The installed file name (under <prefix>/<libdir>/tessaloom/).
inline constexpr const char* libraryFileName = "libtessaloom-media.so";

inline constexpr const char* interfaceVersionSymbol = "tessaloom_media_interface_version";
inline constexpr const char* convertToWAVSymbol = "tessaloom_media_convert_to_wav";

// The answer of a conversion. 1 to 6 are the converter's own error codes of the "AudioConversion"
// domain; the file-system answers come with the system's error number.
enum Status : int {
    ok = 0,
    notMedia = 1,
    noAudio = 2,
    undecodable = 3,
    damaged = 4,
    notResampled = 5,
    notAFile = 6,
    cancelled = 20,
    cannotReadMedia = 21,
    cannotCreateWAV = 22,
    cannotWriteWAV = 23,
    outOfMemory = 24,
};

// Asked between packets; non-zero stops the conversion with `cancelled`.
using StopRequested = int (*)(void* context);
using InterfaceVersion = int (*)();
// Decodes the first audio stream of the local file `media` into `wav` as a 16 kHz 16-bit mono WAV
// file with the canonical 44-byte header. On failure `wav` may be left half-written (the caller
// removes it) and `*systemError` holds the error number of a file-system status.
using ConvertToWAV = int (*)(const char* media, const char* wav, StopRequested stopRequested, void* stopContext,
                             int* systemError);

}  // namespace captions::media
