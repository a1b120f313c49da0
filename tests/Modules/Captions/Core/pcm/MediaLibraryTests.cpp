// The media library (FFmpeg) is loaded by the first conversion, not before; without it a conversion
// is reported as unavailable, naming what is missing. A loaded library stays for the life of the
// process, and ctest runs each suite in a process of its own: so each test here is a suite of its
// own and sees a process that has converted nothing yet.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Modules/Captions/Core/MediaLibrary.h"
#include "Modules/Captions/Core/PCMAudioFile.h"
#include "TestMedia.h"
#include "tests/support/TemporaryDirectory.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;

bool mapsLibrary(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/" + name) != std::string::npos) return true;
    }
    return false;
}

TEST(MediaLibraryFirstUse, FFmpegIsMappedFromTheFirstConversionOnly) {
    const fs::path media = testmedia::ffmpeg("tone8k-2s.wav", testmedia::toneSource(8000, 2));
    for (const char* library : {"libavformat.so", "libavcodec.so", "libswresample.so", "libavutil.so"}) {
        EXPECT_FALSE(mapsLibrary(library)) << library << " is mapped before any conversion";
    }
    EXPECT_FALSE(MediaLibrary::isLoaded());

    testsupport::TemporaryDirectory folder;
    const fs::path pcm = folder.path() / "tone-pcm-data.tmp";
    PCMAudioFile::makePCMFile(media, pcm);
    EXPECT_NEAR(PCMAudioFile::pcmDuration(pcm), 2.0, 0.01);
    EXPECT_TRUE(MediaLibrary::isLoaded());
    EXPECT_TRUE(mapsLibrary("libavformat.so"));
    EXPECT_TRUE(mapsLibrary(media::libraryFileName));
}

TEST(MediaLibraryMissing, WithoutTheLibraryTheConversionIsUnavailableNamesWhatIsMissingAndLeavesNothing) {
    const fs::path media = testmedia::ffmpeg("tone8k-2s.wav", testmedia::toneSource(8000, 2));
    testsupport::TemporaryDirectory folder;
    const fs::path missing = folder.path() / media::libraryFileName;
    const fs::path broken = folder.path() / "broken" / media::libraryFileName;
    fs::create_directories(broken.parent_path());
    std::ofstream(broken) << "not a shared object";

    struct Row {
        fs::path location;
        std::string named;  // what the text must name
    };
    for (const Row& row : {Row{missing, missing.string()}, Row{broken, broken.string()}}) {
        SCOPED_TRACE(row.location.string());
        MediaLibrary::setLocation(row.location);
        const fs::path pcm = folder.path() / "out-pcm-data.tmp";
        try {
            PCMAudioFile::makePCMFile(media, pcm);
            ADD_FAILURE() << "converted without the media library";
        } catch (const PCMAudioFileError& error) {
            EXPECT_EQ(error.domain(), "AudioConversion");
            EXPECT_EQ(error.code(), 7);
            const std::string text = error.localizedDescription();
            EXPECT_EQ(text.rfind("Audio conversion is unavailable: ", 0), 0u) << text;
            EXPECT_NE(text.find(row.named), std::string::npos) << text;
        }
        EXPECT_FALSE(MediaLibrary::isLoaded());
        // The sample file is left empty and no WAV file beside it.
        std::size_t files = 0;
        for (const auto& entry : fs::directory_iterator(folder.path())) files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1u);
        EXPECT_EQ(fs::file_size(pcm), 0u);
    }

    // Once the library is there again, the next conversion loads it.
    MediaLibrary::setLocation({});
    const fs::path pcm = folder.path() / "again-pcm-data.tmp";
    PCMAudioFile::makePCMFile(media, pcm);
    EXPECT_NEAR(PCMAudioFile::pcmDuration(pcm), 2.0, 0.01);
    EXPECT_TRUE(MediaLibrary::isLoaded());
}

}  // namespace
