#pragma once

#include <filesystem>
#include <vector>

#include "Modules/Captions/Core/Media/MediaConverterInterface.h"

namespace captions {

// The captions core's media library (FFmpeg's decoding and resampling), loaded the first time a media
// file is converted and kept for the rest of the process. Start-up and everything else never map
// FFmpeg or its codecs.
//
// Looked for, in order: beside the running program's installed layout
// (<program folder>/../<libdir>/tessaloom/), the configured install folder, and (only for a program
// that runs from the build tree) the build's own copy. The first file that exists is loaded.
class MediaLibrary {
public:
    // The conversion entry, loading the library on the first call (safe from any thread). When the
    // library, or one of FFmpeg's that it needs, cannot be loaded, throws PCMAudioFileError
    // "AudioConversion" 7 whose text names what is missing; the next call tries again.
    static media::ConvertToWAV convertToWAV();

    // Whether the library is loaded in this process.
    static bool isLoaded();

    // Looks only at `location` from now on (empty: the places above again). Tests point it at a
    // file that is not there, as in an installation without FFmpeg.
    static void setLocation(std::filesystem::path location);

    // The places looked at, in order.
    static std::vector<std::filesystem::path> candidates();
};

}  // namespace captions
