/*
 * Checks SRTConverter in two stages: turning recognised segments into cues and cues into SRT text,
 * then saving captions under a folder. The conversion tests touch no files. The saving tests share
 * a fixture that points the platform paths at a temporary directory, and they compare the whole
 * folder listing as well as file contents, so a leftover file fails them. Errors are provoked by a
 * simulated full disk, a directory in the target's place, unusable names and a file in the
 * folder's place.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "Modules/Captions/Core/SRTConverter.h"
#include "Platform/FileOperations.h"
#include "Platform/PlatformPaths.h"
#include "tests/support/DiskFullAfter.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"

using namespace captions;
using namespace whisper;

namespace {

namespace fs = std::filesystem;
using testsupport::DiskFullAfter;

// Binary mode keeps the bytes comparable one by one. A file that cannot be opened also gives "",
// so an expected "" does not prove that the file exists; the folder listing does.
std::string contents(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The argument type picks the form of saveSRT: a vector of bytes is stored untouched, a
// std::string is repaired to valid UTF-8 first.
std::vector<std::byte> bytes(std::string_view text) {
    const auto view = std::as_bytes(std::span(text.data(), text.size()));
    return {view.begin(), view.end()};
}

Segment segment(std::int64_t start, std::int64_t end, std::string text, std::vector<Token> tokens = {}) {
    return Segment{start, end, std::move(text), std::move(tokens)};
}


// The root_ member is built before SetUp and destroyed after TearDown, so the paths are not
// redirected to a directory that is already gone.
class SRTFiles : public testing::Test {
protected:
    void SetUp() override { platform::PlatformPaths::redirectForTesting(root_.path()); }
    void TearDown() override { platform::PlatformPaths::resetRedirection(); }

    // Everything in the folder, so a test sees leftovers such as temporary files.
    static std::vector<std::string> folderListing() {
        // The iterator throws when the folder does not exist, so a test must save or create
        // something first.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(SRTConverter::srtFilesDirectory())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorted by bytes, ".srt" comes before names that start
        // with a letter.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TemporaryDirectory root_;
};

TEST(SRTConverter, TimeFromMilliseconds) {
    // 3725042 = 3600000 + 120000 + 5000 + 42, that is 1 h, 2 min, 5 s and 42 ms.
    const Subtitles::Time time = SRTConverter::time(3725042);
    EXPECT_EQ(time.hour, 1u);
    EXPECT_EQ(time.minute, 2u);
    EXPECT_EQ(time.second, 5u);
    EXPECT_EQ(time.millisecond, 42u);
    EXPECT_EQ(time.timeInSeconds, 3725.042);
    // 360000000 / 3600000 = 100: hours neither wrap into days nor stop at two digits.
    EXPECT_EQ(SRTConverter::time(360000000).hour, 100u);
}

TEST(SRTConverter, SegmentsBecomeSortedCuesKeepingTheirNumbers) {
    const Token token{" Hi", 1799500, 1800200, 0.9f, -0.1f, 0.2f, 0.3f, 4.0f};
    // Numbers follow the input order and are given before sorting. The starts 1800000, 1799500,
    // 1800000 and -20 carry 1, 2, 3 and 4, so the sorted cues read 4, 2, 1, 3.
    const Subtitles subtitles = SRTConverter::subtitles({
        segment(1800000, 1802000, "window two"),
        segment(1799500, 1801000, " overlap", {token}),
        segment(1800000, 1800500, "same start"),
        segment(-20, 10, "caf\xC3"),  // a recogniser never reports this; it must not wrap around
    });
    ASSERT_EQ(subtitles.cues.size(), 4u);
    EXPECT_EQ(subtitles.cues[0].position, 4);
    EXPECT_EQ(subtitles.cues[0].startTime.timeInSeconds, 0.0);
    // 0xC3 opens a two-byte sequence that has no second byte, so it becomes U+FFFD, written EF BF
    // BD.
    EXPECT_EQ(subtitles.cues[0].text, "caf\xEF\xBF\xBD");
    EXPECT_EQ(subtitles.cues[1].position, 2);
    EXPECT_EQ(subtitles.cues[1].text, " overlap");
    ASSERT_EQ(subtitles.cues[1].tokens.size(), 1u);
    EXPECT_EQ(subtitles.cues[1].tokens[0], (SubtitleToken{" Hi", 1799500, 1800200, 0.9f, -0.1f, 0.2f, 0.3f, 4.0f}));
    EXPECT_EQ(subtitles.cues[2].position, 1);  // equal starts keep their order
    EXPECT_EQ(subtitles.cues[3].position, 3);
    EXPECT_EQ(subtitles.cues[1].endTime, SRTConverter::time(1801000));
}

TEST(SRTConverter, TextSeparatesCuesByTwoEmptyLinesAndEndsWithTheLastText) {
    // "Bye \n" ends in padding and a line feed; both must be gone from the text below.
    const Subtitles subtitles = SRTConverter::subtitles({segment(0, 2500, "Hi"), segment(3000, 4000, "Bye \n")});
    EXPECT_EQ(SRTConverter::srtText(subtitles),
              "1\n00:00:00,000 --> 00:00:02,500\nHi\n\n\n2\n00:00:03,000 --> 00:00:04,000\nBye");
    EXPECT_EQ(SRTConverter::srtText(Subtitles{}), "");
    // What it writes reads back as the same cues.
    EXPECT_EQ(Subtitles::Coder().decode(SRTConverter::srtText(subtitles)).cues[1].text, "Bye");
}

TEST_F(SRTFiles, SaveCreatesTheFolderAndReplacesTheEarlierFile) {
    const fs::path folder = SRTConverter::srtFilesDirectory();
    EXPECT_EQ(folder, platform::PlatformPaths::applicationSupport() / "srt_files");
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix:
    // the folder lies inside the temporary root.
    EXPECT_EQ(folder.string().rfind(root_.path().string(), 0), 0u) << folder;
    EXPECT_FALSE(fs::exists(folder));  // asking for the folder does not create it

    const fs::path first = SRTConverter::saveSRT("talk", std::string("first"));
    const fs::path second = SRTConverter::saveSRT("talk", std::string("second"));
    EXPECT_EQ(first, folder / "talk.srt");
    EXPECT_EQ(second, first);
    EXPECT_EQ(contents(second), "second");

    EXPECT_EQ(SRTConverter::saveSRT("", std::string()), folder / ".srt");
    EXPECT_EQ(contents(folder / ".srt"), "");

    // Bytes are written as they are; text is written as valid UTF-8.
    const std::string raw = "\xEF\xBB\xBF" "1\n\xFF";
    EXPECT_EQ(contents(SRTConverter::saveSRT("remote", bytes(raw))), raw);
    EXPECT_EQ(contents(SRTConverter::saveSRT("text", std::string("a\xFF"))), "a\xEF\xBF\xBD");

    EXPECT_EQ(folderListing(), (std::vector<std::string>{".srt", "remote.srt", "talk.srt", "text.srt"}));
}

TEST_F(SRTFiles, FailedWriteLeavesTheEarlierFileIntact) {
    const fs::path file = SRTConverter::saveSRT("talk", std::string("earlier captions"));

    {
        // The disk fills up after a few bytes of the new text.
        DiskFullAfter failing(4);
        // The message must name the final file, not a temporary one, and give the system's own
        // reason.
        EXPECT_LOCALIZED_ERROR(SRTConverter::saveSRT("talk", std::string("new captions that do not fit"), &failing),
                               unaflow::LocalizedError,
                               "Could not save the captions file \u201C" + file.string() + "\u201D: " +
                                   std::strerror(ENOSPC) + ".");
        EXPECT_THROW(SRTConverter::saveSRT("talk", bytes("new bytes"), &failing), unaflow::LocalizedError);
    }
    EXPECT_EQ(contents(file), "earlier captions");
    EXPECT_EQ(folderListing(), std::vector<std::string>{"talk.srt"});  // no temporary file left behind
}

TEST_F(SRTFiles, FailedRenameLeavesWhatIsThereAndNoTemporaryFile) {
    // A file cannot be renamed onto a directory, so the write succeeds and the last step fails.
    // The child keeps the directory from being empty, so a plain remove could not clear it away
    // either.
    fs::create_directories(SRTConverter::srtFilesDirectory() / "clip.srt" / "inside");
    EXPECT_THROW(SRTConverter::saveSRT("clip", std::string("text")), unaflow::LocalizedError);
    EXPECT_TRUE(fs::is_directory(SRTConverter::srtFilesDirectory() / "clip.srt" / "inside"));
    EXPECT_EQ(folderListing(), std::vector<std::string>{"clip.srt"});
}

TEST_F(SRTFiles, NamesThatLeaveTheFolderAreRefused) {
    EXPECT_LOCALIZED_ERROR(SRTConverter::saveSRT("../escape", std::string("x")), unaflow::LocalizedError,
                           "The captions file name \u201C../escape\u201D cannot be used: it must not contain \u201C/\u201D.");
    // The explicit length 3 keeps the NUL inside the string; a bare literal would stop at "a",
    // which is a usable name.
    EXPECT_THROW(SRTConverter::saveSRT(std::string("a\0b", 3), bytes("x")), unaflow::LocalizedError);
    EXPECT_FALSE(fs::exists(SRTConverter::srtFilesDirectory().parent_path() / "escape.srt"));
    // Dots alone are fine: the name always gains ".srt".
    EXPECT_EQ(SRTConverter::saveSRT("..", std::string("x")).filename(), "...srt");
}

TEST_F(SRTFiles, FolderThatCannotBeCreatedIsReported) {
    const fs::path applicationSupport = SRTConverter::srtFilesDirectory().parent_path();
    fs::create_directories(applicationSupport);
    // The unnamed stream is closed at the end of this statement, so the file is on disk before
    // saveSRT runs.
    std::ofstream(applicationSupport / "srt_files") << "a file where the folder should be";
    EXPECT_THROW(SRTConverter::saveSRT("talk", std::string("x")), unaflow::LocalizedError);
}

}  // namespace
