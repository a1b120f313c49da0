/*
 * Copies files and folders into the audio cache and checks what is on disk afterwards. The fixture
 * redirects the platform paths to a temporary root, so each fixture test writes its sources there,
 * calls copyToCache and reads source and copy back. The refusal tests also check that an earlier
 * copy survives a failed call. The base name test at the end works on path text alone and needs
 * neither the fixture nor real files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "BaseKit/CustomError.h"
#include "Modules/SelectFile/AudioFileManager.h"
#include "Platform/BundleInfo.h"
#include "Platform/PlatformPaths.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"

namespace tessaloom {
namespace {

namespace fs = std::filesystem;
using platform::PlatformPaths;

// The redirection and the main bundle are process-wide, so TearDown resets both even after a
// failed test. The temporary root is a member and is destroyed after TearDown, when no path points
// into it any more.
class AudioFileManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformPaths::redirectForTesting(root_.path()); }
    void TearDown() override {
        platform::BundleInfo::resetMain();
        PlatformPaths::resetRedirection();
    }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the next call copies it.
    static void write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so the tests write non-empty texts to
    // tell a lost file from a kept one.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testsupport::TemporaryDirectory root_;
};

TEST_F(AudioFileManagerTest, CopyGoesIntoTheCacheAndASameNamedFileReplacesIt) {
    const auto first = PlatformPaths::home() / "Music" / "interview.final.mov";
    const auto second = PlatformPaths::home() / "Desktop" / "interview.final.mov";
    write(first, "first take");
    write(second, "second take");

    const auto copy = AudioFileManager::copyToCache(first);
    EXPECT_EQ(copy, PlatformPaths::applicationSupport() / "audio_files" / "interview.final.mov");
    EXPECT_EQ(AudioFileManager::cacheDirectory(), copy.parent_path());
    EXPECT_EQ(read(copy), "first take");

    // The cache is keyed by file name alone: a file of the same name from another folder yields
    // the same path and replaces the content.
    EXPECT_EQ(AudioFileManager::copyToCache(second), copy);
    EXPECT_EQ(read(copy), "second take");
    EXPECT_EQ(read(first), "first take") << "the original is never touched";
}

TEST_F(AudioFileManagerTest, PickingTheCachedCopyAgainKeepsIt) {
    const auto original = PlatformPaths::home() / "take.wav";
    write(original, "audio bytes");
    const auto copy = AudioFileManager::copyToCache(original);
    // Source and destination are the same file here. Removing the destination first, as for a
    // normal replacement, would destroy the only source.
    EXPECT_EQ(AudioFileManager::copyToCache(copy), copy);
    EXPECT_EQ(read(copy), "audio bytes");
}

TEST_F(AudioFileManagerTest, AFolderIsCopiedWithItsContents) {
    const auto folder = PlatformPaths::home() / "Session";
    write(folder / "take.wav", "a");
    write(folder / "nested" / "b.wav", "b");
    const auto copy = AudioFileManager::copyToCache(folder);
    EXPECT_EQ(read(copy / "take.wav"), "a");
    EXPECT_EQ(read(copy / "nested" / "b.wav"), "b");
}

TEST_F(AudioFileManagerTest, SourcesThatWouldSwallowOrLoseThemselvesAreRefusedBeforeAnythingIsRemoved) {
    const auto earlier = PlatformPaths::home() / "take.wav";
    write(earlier, "earlier");
    const auto earlierCopy = AudioFileManager::copyToCache(earlier);
    // A folder named like the file it holds, inside the cache: the copy would replace its own source.
    const auto nested = AudioFileManager::cacheDirectory() / "Clips" / "Clips";
    // The file's destination would be the cache entry "Clips", which is the very folder that holds
    // it. Clearing that entry would delete the source before it was copied.
    write(nested, "nested");

    // The test root holds the data folder as a real home folder holds ~/.local/share.
    for (const auto& source : {root_.path(), PlatformPaths::dataHome(), PlatformPaths::applicationSupport(),
                               AudioFileManager::cacheDirectory(), nested}) {
        // All three files are read after every refusal, which shows that the check comes before
        // any removal and not halfway through.
        SCOPED_TRACE(source.string());
        EXPECT_THROW(AudioFileManager::copyToCache(source), basekit::CustomError);
        EXPECT_EQ(read(earlierCopy), "earlier");
        EXPECT_EQ(read(earlier), "earlier");
        EXPECT_EQ(read(nested), "nested");
    }
}

TEST_F(AudioFileManagerTest, MissingSourceOrSupportFolderFailsClearly) {
    const auto earlier = PlatformPaths::home() / "take.wav";
    write(earlier, "earlier");
    const auto copy = AudioFileManager::copyToCache(earlier);
    fs::remove(earlier);
    EXPECT_THROW(AudioFileManager::copyToCache(earlier), unaflow::LocalizedError);
    EXPECT_EQ(read(copy), "earlier") << "a failed pick keeps the earlier copy";

    // A bundle without entries leaves the support folder unresolved, so both calls below must
    // report that.
    platform::BundleInfo::setMain(platform::BundleInfo(platform::InfoValue::Dictionary{}));
    EXPECT_LOCALIZED_ERROR(AudioFileManager::cacheDirectory(), basekit::CustomError,
                           "There isn't access to Application Support Directory");
    // The copy still exists on disk, so the error comes from the unresolved folder and not from a
    // missing source.
    EXPECT_LOCALIZED_ERROR(AudioFileManager::copyToCache(copy), basekit::CustomError,
                           "There isn't access to Application Support Directory");
}

TEST(AudioFileBaseNameTest, LastComponentCutAtItsFirstDot) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The cut is at the first dot, so "interview.final.mov" gives "interview", and a name that
    // begins with a dot gives an empty text. A trailing slash is ignored: "Session.folder/" still
    // counts as the last component.
    const Case cases[] = {
        {"/media/interview.final.mov", "interview"},
        {"/media/.hidden.mp3", ""},
        {"/media/no extension", "no extension"},
        {"/media/Session.folder/", "Session"},
        {"relative.take.wav", "relative"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(audioFileBaseName(path), name) << path;
    }
}

}  // namespace
}  // namespace tessaloom
