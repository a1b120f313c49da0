#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BaseKit/UnicodeText.h"
#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "Platform/PlatformPaths.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;
using Cue = Subtitles::Cue;
using Time = Subtitles::Time;

// Pieces of cue texts that other writers and users produce, the awkward ones included.
constexpr std::array<std::string_view, 22> textPieces{
    "word", "\xC3\xA9t\xC3\xA9", "\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8E\xAC", "e\xCC\x81", "42", "-->",
    "00:00:01,000 --> 00:00:02,000", " ", "\t", "\xE3\x80\x80", "\xC2\xA0", "\n", "\n", "\r\n", "\r", "\xC2\x85",
    "\xE2\x80\xA8", "\v", "\f", "\xFF", "",
};

Time randomTime(std::mt19937_64& random) {
    // Hours above 99 are written in full; minutes and seconds above 59 are kept as they are.
    std::uniform_int_distribution<std::uint64_t> hours(0, 12000), sixty(0, 130), thousand(0, 1999);
    return Time::fromFields(random() % 3 == 0 ? hours(random) : random() % 3, sixty(random), sixty(random), thousand(random));
}

Cue randomCue(std::mt19937_64& random) {
    Cue cue;
    const std::array<std::int64_t, 7> positions{-1, -7, 0, 1, std::numeric_limits<std::int64_t>::max(),
                                                std::numeric_limits<std::int64_t>::min(), 123456789};
    cue.position = random() % 2 == 0 ? positions[random() % positions.size()] : static_cast<std::int64_t>(random() % 1000);
    cue.startTime = randomTime(random);
    switch (random() % 3) {
    case 0: cue.endTime = cue.startTime; break;  // equal
    default: cue.endTime = randomTime(random);   // before or after
    }
    const std::size_t pieces = random() % 9;
    for (std::size_t i = 0; i < pieces; ++i) cue.text += textPieces[random() % textPieces.size()];
    return cue;
}

// What the reader gives back for a cue the writer wrote: lines split where a line of a file ends and
// joined by LF, padding gone, empty lines gone, ill-formed bytes as U+FFFD; position at least 0 and
// no end before the start.
Cue normalised(const Cue& cue) {
    Cue result{std::max<std::int64_t>(cue.position, 0), cue.startTime, cue.endTime, {}, {}};
    if (cue.startTime.timeInSeconds > cue.endTime.timeInSeconds) result.endTime = cue.startTime;
    const std::string text = basekit::repairedUTF8(cue.text);
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < text.size() && basekit::lineTerminatorLength(text, end) == 0) ++end;
        const std::string_view line = basekit::trimmingWhiteSpace(std::string_view(text).substr(start, end - start));
        if (!line.empty()) {
            if (!result.text.empty()) result.text += '\n';
            result.text += line;
        }
        if (end == text.size()) break;
        start = end + basekit::lineTerminatorLength(text, end);
    }
    return result;
}

void expectSameCues(const std::vector<Cue>& actual, const std::vector<Cue>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("cue " + std::to_string(i));
        EXPECT_EQ(actual[i].position, expected[i].position);
        for (auto [a, e] : {std::pair{actual[i].startTime, expected[i].startTime}, {actual[i].endTime, expected[i].endTime}}) {
            EXPECT_EQ(std::tie(a.hour, a.minute, a.second, a.millisecond), std::tie(e.hour, e.minute, e.second, e.millisecond));
        }
        EXPECT_EQ(actual[i].text, expected[i].text);
    }
}

class SRTReadBack : public testing::Test {
protected:
    void SetUp() override { platform::PlatformPaths::redirectForTesting(root_.path()); }
    void TearDown() override { platform::PlatformPaths::resetRedirection(); }

    testsupport::TemporaryDirectory root_;
};

// Whatever the cues hold, each of the three ways out (blocks, the generated text, the saved file)
// reads back as the same cues.
TEST_F(SRTReadBack, EveryWrittenCueListReadsBackAsItsNormalForm) {
    const Subtitles::Coder coder;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 random(seed);
        Subtitles subtitles;
        std::vector<Cue> expected;
        const std::size_t count = random() % 7;
        for (std::size_t i = 0; i < count; ++i) {
            subtitles.cues.push_back(randomCue(random));
            expected.push_back(normalised(subtitles.cues.back()));
        }
        Subtitles::sortCuesByStartTime(expected);

        std::string blocks;
        for (const Cue& cue : subtitles.cues) coder.encode(cue, blocks);
        ASSERT_NO_THROW(expectSameCues(coder.decode(blocks).cues.get(), expected)) << blocks;

        const std::string text = SRTConverter::srtText(subtitles);
        ASSERT_NO_THROW(expectSameCues(coder.decode(text).cues.get(), expected)) << text;

        const fs::path file = SRTConverter::saveSRT("property", text);
        ASSERT_NO_THROW(expectSameCues(coder.decodeFile(file).cues.get(), expected));
        if (testing::Test::HasFailure()) return;  // one seed's report is enough
    }
}

TEST(SRTFileInput, RefusesWhatIsNotARegularFileAtOnce) {
    testsupport::TemporaryDirectory folder;
    const fs::path fifo = folder.path() / "pipe.srt";  // nobody ever writes to it
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder.path() / "folder.srt");
    fs::create_symlink("/dev/zero", folder.path() / "zero.srt");
    fs::create_symlink(folder.path() / "gone.srt", folder.path() / "dangling.srt");

    const Subtitles::Coder coder;
    const auto refused = [&](const std::string& name, const std::string& reason) {
        return "The captions file \u201C" + (folder.path() / name).string() + "\u201D could not be read: " + reason + ".";
    };
    const std::string missing = std::strerror(ENOENT);
    for (const auto& [name, description] : std::vector<std::pair<std::string, std::string>>{
             {"pipe.srt", refused("pipe.srt", "it is not a file")},
             {"folder.srt", refused("folder.srt", "it is not a file")},
             {"zero.srt", refused("zero.srt", "it is not a file")},
             {"dangling.srt", refused("dangling.srt", missing)},
             {"missing.srt", refused("missing.srt", missing)},
         }) {
        SCOPED_TRACE(name);
        EXPECT_LOCALIZED_ERROR(coder.decodeFile(folder.path() / name), unaflow::LocalizedError, description);
    }
}

TEST(SRTFileInput, RefusesAFileAboveTheLimitWithoutReadingIt) {
    testsupport::TemporaryDirectory folder;
    const fs::path huge = folder.path() / "huge.srt";
    std::ofstream(huge) << "1\n00:00:01,000 --> 00:00:02,000\na\n";
    fs::resize_file(huge, (std::uintmax_t{64} << 20) + 1);  // sparse: costs no disk
    EXPECT_LOCALIZED_ERROR(Subtitles::Coder().decodeFile(huge), unaflow::LocalizedError,
                           "The captions file \u201C" + huge.string() +
                               "\u201D could not be read: it is larger than 64 MiB, too large for a captions file.");
    fs::resize_file(huge, std::uintmax_t{64} << 20);  // at the limit it is read
    EXPECT_EQ(Subtitles::Coder().decodeFile(huge).cues.size(), 1u);
}

// A time line of a million digits is refused at once: the check reads each run of digits a bounded
// number of times (a backtracking search costs the square of the length: minutes for this line).
TEST(SRTTimeLine, LongRunsOfDigitsAreRefusedInLinearTime) {
    const Subtitles::Coder coder;
    const std::string digits(1'000'000, '7');
    for (const std::string& line : {digits + " --> 00:00:01,000", digits + ":" + digits + ":" + digits + " --> 1:2:3,4",
                                    "1:2:3,4 --> " + digits, std::string(500'000, '1') + ":" + digits}) {
        try {
            coder.decode("1\n" + line + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const SubtitlesCodingError& error) {
            EXPECT_EQ(error.kind(), SubtitlesCodingError::Kind::invalidTime);
        }
    }
    // After many runs of digits that start no range, the range is still found anywhere in the line.
    std::string noise;
    for (int i = 0; i < 20'000; ++i) noise += "12:34:56 ";
    const Subtitles read = coder.decode("1\n" + noise + "1:2:3,4 --> 1:2:3,5 " + noise + "\n");
    const auto& cues = read.cues;
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues.front().endTime.millisecond, 5u);
}

}  // namespace
