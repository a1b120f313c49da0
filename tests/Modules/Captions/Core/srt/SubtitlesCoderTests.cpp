/*
 * Checks Subtitles::Coder in both directions: reading SRT from text or from a file, and writing
 * cues as blocks. Two tables run fixture files through decode, one listing the expected cues and
 * the other the expected error and line; the later tests use short inline texts, files on disk and
 * the writer. The fixtures reach decode as raw text, while decodeFile applies its own rules for
 * byte order marks and encoding first. That is why bom.srt and latin1_text.srt have opposite
 * outcomes on the two routes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "tests/support/LocalizedErrorAssertions.h"
#include "tests/support/TemporaryDirectory.h"

using namespace captions;

namespace {

using Cue = Subtitles::Cue;
using Time = Subtitles::Time;
using Kind = SubtitlesCodingError::Kind;

// Built from the source directory given at compile time, so the tests do not depend on the working
// directory.
const std::filesystem::path fixtures = std::filesystem::path(TESSALOOM_SOURCE_DIR) / "tests/Modules/Captions/Core/data/srt";

// Throws when the file is missing, because an unopened stream would read as empty text, and a row
// that expects no cues, such as blank_only.srt, would then pass without its fixture.
std::string fixture(const std::string& name) {
    std::ifstream stream(fixtures / name, std::ios::binary);
    if (!stream) throw std::runtime_error("missing fixture " + name);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The fields are stored as given: at(0, 0, 60, 0) keeps 60 seconds and does not become one minute.
Time at(std::uint64_t h, std::uint64_t m, std::uint64_t s, std::uint64_t ms) { return Time::fromFields(h, m, s, ms); }

// Tokens stay empty because SRT text has no place for them; the comparison below relies on decoded
// cues having none.
Cue cue(std::int64_t position, Time start, Time end, std::string text) {
    return Cue{position, start, end, std::move(text), {}};
}

// Cues compared field by field, the integer time fields included (equality of times alone would
// hide a reader that normalised 00:00:60,000 into 00:01:00,000).
void expectSameDecodedCues(const std::vector<Cue>& actual, const std::vector<Cue>& expected) {
    // A fatal assertion leaves only this helper, not the calling test. It is needed here because
    // the loop indexes both lists by the size of the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("cue " + std::to_string(i));
        EXPECT_EQ(actual[i].position, expected[i].position);
        // Runs twice, first for the pair of start times and then for the pair of end times.
        for (auto [a, e] : {std::pair{actual[i].startTime, expected[i].startTime}, {actual[i].endTime, expected[i].endTime}}) {
            EXPECT_EQ(a.hour, e.hour);
            EXPECT_EQ(a.minute, e.minute);
            EXPECT_EQ(a.second, e.second);
            EXPECT_EQ(a.millisecond, e.millisecond);
            EXPECT_EQ(a.timeInSeconds, e.timeInSeconds);
        }
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_TRUE(actual[i].tokens.empty());
    }
}

// One row of the table: a fixture and its cues in the order the reader returns them, which is by
// start time and not by place in the file.
struct AcceptedFile {
    const char* file;
    std::vector<Cue> cues;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const AcceptedFile& row, std::ostream* out) { *out << row.file; }

class SRTReaderAccepts : public testing::TestWithParam<AcceptedFile> {};

TEST_P(SRTReaderAccepts, File) {
    const AcceptedFile& row = GetParam();
    // Decodes the text directly rather than through decodeFile, so a mark or an ill-formed byte in
    // the fixture reaches the parser.
    const Subtitles subtitles = Subtitles::Coder().decode(fixture(row.file));
    expectSameDecodedCues(subtitles.cues, row.cues);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SRTReaderAccepts,
    testing::Values(
        AcceptedFile{"crlf.srt",
                     {cue(1, at(0, 0, 1, 0), at(0, 0, 2, 500), "First line\nSecond line"),
                      cue(2, at(0, 0, 3, 0), at(0, 0, 4, 0), "Next")}},
        AcceptedFile{"hours_above_99.srt",
                     {cue(1, at(99, 59, 59, 999), at(100, 0, 0, 0), "Late"),
                      cue(2, at(123, 4, 5, 6), at(1234, 0, 0, 0), "Later")}},
        AcceptedFile{"no_final_blank.srt", {cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "No blank line after me")}},
        // Sorted by start; positions stay as read.
        AcceptedFile{"out_of_order.srt",
                     {cue(2, at(0, 0, 1, 0), at(0, 0, 2, 0), "first"), cue(3, at(0, 0, 2, 0), at(0, 0, 3, 0), "second"),
                      cue(1, at(0, 0, 3, 0), at(0, 0, 4, 0), "third")}},
        // Equal starts keep their input order (A before B); duplicate numbers are kept.
        AcceptedFile{"duplicate_positions.srt",
                     {cue(7, at(0, 0, 0, 500), at(0, 0, 1, 0), "C"), cue(7, at(0, 0, 1, 0), at(0, 0, 2, 0), "A"),
                      cue(7, at(0, 0, 1, 0), at(0, 0, 1, 500), "B")}},
        // Tabs, spaces and U+00A0 trimmed; blank lines anywhere outside a text; text after the
        // range ignored; a plus sign; one-digit fields (4 means 4 ms); start equal to end; a last
        // cue without text.
        AcceptedFile{"padded_and_blank_lines.srt",
                     {cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "padded text"), cue(2, at(1, 2, 3, 4), at(1, 2, 3, 4), "")}},
        AcceptedFile{"unicode_line_ends.srt",
                     {cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "one"), cue(2, at(0, 0, 3, 0), at(0, 0, 4, 0), "two")}},
        // Without the blank line the next block is text of the first cue.
        AcceptedFile{"missing_separator.srt",
                     {cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "a\n2\n00:00:03,000 --> 00:00:04,000\nb")}},
        AcceptedFile{"empty_text.srt",
                     {cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), ""),
                      cue(2, at(0, 0, 3, 0), at(0, 0, 4, 0), "after an empty cue")}},
        AcceptedFile{"blank_only.srt", {}},
        // An index line with nothing after it adds nothing and is no error.
        AcceptedFile{"dangling_index.srt", {cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "Trailing index without time")}},
        // Ill-formed UTF-8 handed to the reader as text reads as U+FFFD.
        AcceptedFile{"latin1_text.srt", {cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "caf\xEF\xBF\xBD")}}),
    [](const testing::TestParamInfo<AcceptedFile>& info) {
        // Test names may hold only letters, digits and underscores, so the name is cut at the
        // first dot: "crlf.srt" gives "crlf". Two fixtures that differ only after the dot would
        // clash.
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

struct RefusedFile {
    const char* file;
    Kind kind;
    // Empty for an error that belongs to no single line; the comparison then also fails if the
    // reader does report one.
    std::optional<std::int64_t> line;
};

void PrintTo(const RefusedFile& row, std::ostream* out) { *out << row.file; }

class SRTReaderRefuses : public testing::TestWithParam<RefusedFile> {};

TEST_P(SRTReaderRefuses, FileAtItsLine) {
    const RefusedFile& row = GetParam();
    try {
        Subtitles::Coder().decode(fixture(row.file));
        // Without this a file that decodes would pass the test unnoticed, since the checks stand
        // in the handler.
        FAIL() << row.file << " was accepted";
    } catch (const SubtitlesCodingError& error) {
        EXPECT_EQ(error.kind(), row.kind);
        EXPECT_EQ(error.line(), row.line);
    }
}

// invalidPosition counts lines from 1, invalidTime from 0.
INSTANTIATE_TEST_SUITE_P(Fixtures, SRTReaderRefuses,
                         testing::Values(RefusedFile{"bad_index.srt", Kind::invalidPosition, 1},
                                         RefusedFile{"bom.srt", Kind::invalidPosition, 1},
                                         RefusedFile{"overflow_index.srt", Kind::invalidPosition, 1},
                                         RefusedFile{"one_hyphen_arrow.srt", Kind::invalidTime, 1},
                                         RefusedFile{"dot_millis.srt", Kind::invalidTime, 1},
                                         RefusedFile{"two_ranges.srt", Kind::invalidTime, 1},
                                         RefusedFile{"overflow_time.srt", Kind::invalidTime, 5},
                                         RefusedFile{"arabic_digits.srt", Kind::invalidTime, 1},
                                         RefusedFile{"end_before_start.srt", Kind::invalidTime, 5},
                                         RefusedFile{"minus_one_index.srt", Kind::invalidFile, std::nullopt}),
                         [](const testing::TestParamInfo<RefusedFile>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(SRTReader, SmallTextsAndSigns) {
    const Subtitles::Coder coder;
    EXPECT_TRUE(coder.decode("").cues.empty());
    // The reader keeps a negative number as it stands, whereas the writer turns it into 0, so
    // reading and writing again can change a position.
    const auto signs = coder.decode("+7\n00:00:01,000 --> 00:00:02,000\na\n\n-3\n00:00:03,000 --> 00:00:04,000\nb");
    ASSERT_EQ(signs.cues.size(), 2u);
    EXPECT_EQ(signs.cues[0].position, 7);
    EXPECT_EQ(signs.cues[1].position, -3);
    // In order: a sign without digits, two numbers, two signs, a fraction and a digit outside
    // ASCII.
    for (const char* index : {"+", "-", "1 2", "+-1", "1.0", "\xEF\xBC\x91" /* fullwidth 1 */}) {
        SCOPED_TRACE(index);
        // The rest of the block is valid, so only the index line can cause the error.
        EXPECT_THROW(coder.decode(std::string(index) + "\n00:00:01,000 --> 00:00:02,000\na"), SubtitlesCodingError);
    }
    // A text holding an empty line comes back as one cue: the writer leaves the empty line out.
    const auto paragraphs = coder.decode(coder.encode(cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "para one\n\npara two")));
    // Had the empty line been written, it would have ended the cue, and "para two" would be
    // refused as the number of the next one.
    ASSERT_EQ(paragraphs.cues.size(), 1u);
    EXPECT_EQ(paragraphs.cues[0].text, "para one\npara two");
    // Fields are kept as read, never normalised.
    const auto wide = coder.decode("1\n00:75:00,000 --> 00:75:00,1500\nx");
    EXPECT_EQ(wide.cues[0].startTime.minute, 75u);
    // 75 minutes are 75 * 60 = 4500 seconds: the total is computed from the unusual field while
    // the field itself stays 75.
    EXPECT_EQ(wide.cues[0].startTime.timeInSeconds, 4500.0);
    EXPECT_EQ(wide.cues[0].endTime.millisecond, 1500u);
}

TEST(SRTReader, ErrorsDescribeTheLineForPeople) {
    EXPECT_LOCALIZED_ERROR(Subtitles::Coder().decode(fixture("end_before_start.srt")), SubtitlesCodingError,
                           "The captions could not be read: line 6 should hold one time range such as "
                           "00:00:01,000 --> 00:00:02,500, ending no earlier than it starts.");
    EXPECT_LOCALIZED_ERROR(Subtitles::Coder().decode("x"), SubtitlesCodingError,
                           "The captions could not be read: line 1 should hold a cue number.");
}

TEST(SRTFileReader, StripsOneByteOrderMarkAndRefusesOtherThanUTF8) {
    const Subtitles::Coder coder;
    // decode refuses this same fixture at its first line; only the file route removes the mark.
    const Subtitles withMark = coder.decodeFile(fixtures / "bom.srt");
    ASSERT_EQ(withMark.cues.size(), 1u);
    EXPECT_EQ(withMark.cues[0].text, "Hello");

    testsupport::TemporaryDirectory folder;
    const auto twoMarks = folder.path() / "two.srt";
    // The fixture already begins with a mark, so the file now has two. One is stripped and the
    // other stays in front of the number, which makes the index line invalid.
    std::ofstream(twoMarks, std::ios::binary) << "\xEF\xBB\xBF" << fixture("bom.srt");
    try {
        coder.decodeFile(twoMarks);
        FAIL() << "a second mark was skipped";
    } catch (const SubtitlesCodingError& error) {
        EXPECT_EQ(error.kind(), Kind::invalidPosition);
    }

    try {
        // The table above accepts these bytes as text, with U+FFFD in place of the bad one. Read
        // from a file, they are reported as a wrong encoding instead.
        coder.decodeFile(fixtures / "latin1_text.srt");
        FAIL() << "Latin-1 text was accepted";
    } catch (const SubtitlesCodingError& error) {
        EXPECT_EQ(error.kind(), Kind::invalidEncoding);
    }

    EXPECT_THROW(coder.decodeFile(folder.path() / "missing.srt"), unaflow::LocalizedError);
    EXPECT_THROW(coder.decodeFile(folder.path()), unaflow::LocalizedError);  // a folder is no file
}

// The text alone, for readers that rework it before decoding: the same mark and encoding rules.
TEST(SRTFileReader, ReadsTheTextUnderTheSameRules) {
    testsupport::TemporaryDirectory folder;
    const auto twoMarks = folder.path() / "two.srt";
    // The escaped backslash puts a backslash and the letter n in the file, not a line feed.
    std::ofstream(twoMarks, std::ios::binary) << "\xEF\xBB\xBF\xEF\xBB\xBFx\\n";
    // One mark is gone, the second is kept, and the rest comes back unparsed: decode would refuse
    // this text, which has no cue number.
    EXPECT_EQ(Subtitles::Coder::readFileText(twoMarks), "\xEF\xBB\xBFx\\n");
    try {
        Subtitles::Coder::readFileText(fixtures / "latin1_text.srt");
        FAIL() << "Latin-1 text was accepted";
    } catch (const SubtitlesCodingError& error) {
        EXPECT_EQ(error.kind(), Kind::invalidEncoding);
    }
    EXPECT_THROW(Subtitles::Coder::readFileText(folder.path() / "missing.srt"), unaflow::LocalizedError);
}

TEST(SRTWriter, BlockLayout) {
    const Subtitles::Coder coder;
    // Hours, minutes and seconds are padded to two digits and milliseconds to three, but longer
    // values are not cut: 5 ms gives "005" and 100 hours give "100".
    EXPECT_EQ(coder.encode(cue(1, at(3, 7, 9, 5), at(100, 0, 0, 0), "Two\nlines")),
              "1\n03:07:09,005 --> 100:00:00,000\nTwo\nlines\n");
    // An empty text still takes up a line, hence the two line feeds at the end. 1234 ms is written
    // in full and not carried into the seconds.
    EXPECT_EQ(coder.encode(cue(12, at(0, 0, 0, 0), at(0, 0, 0, 1234), "")), "12\n00:00:00,000 --> 00:00:00,1234\n\n");
    // What the reader would refuse or misread is written so that it reads back: a negative position
    // as 0, an end before the start as the start, blank lines (also of padding alone, also at the
    // ends, whatever their terminator) left out. VT and FF do not end a line and stay.
    EXPECT_EQ(coder.encode(cue(-12, at(0, 0, 5, 0), at(0, 0, 4, 999), "a")), "0\n00:00:05,000 --> 00:00:05,000\na\n");
    // 60 seconds and 1 minute are the same moment, so the end is not before the start and both
    // times keep their own fields.
    EXPECT_EQ(coder.encode(cue(-1, at(0, 0, 60, 0), at(0, 1, 0, 0), "a")), "0\n00:00:60,000 --> 00:01:00,000\na\n");
    // Traced line by line: the empty first line, the line of space and tab, and the U+3000 line
    // ended by U+2028 are dropped. "a", "b" and "c" keep their own terminators, CR LF, CR and LF,
    // and the block's closing line feed follows. The literal is split before "b" because b is a
    // hex digit and would be read as part of the escape.
    EXPECT_EQ(coder.encode(cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "\na\r\n \t\r\n\xE3\x80\x80\xE2\x80\xA8" "b\rc\n\n")),
              "1\n00:00:01,000 --> 00:00:02,000\na\r\nb\rc\n\n");
    // With every line blank, the result is the same as for an empty text.
    EXPECT_EQ(coder.encode(cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "\n \n")), "1\n00:00:01,000 --> 00:00:02,000\n\n");
    EXPECT_EQ(coder.encode(cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "a\v\n\fb")), "1\n00:00:01,000 --> 00:00:02,000\na\v\n\fb\n");

    std::string text;
    // This form appends to the string. The second call puts an empty line before its block, so the
    // text ends with a single line feed and no dangling separator.
    coder.encode(cue(1, at(0, 0, 1, 0), at(0, 0, 2, 0), "a"), text);
    coder.encode(cue(2, at(0, 0, 3, 0), at(0, 0, 4, 0), "b"), text);
    EXPECT_EQ(text, "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n");
}

TEST(SRTWriter, RoundTripsThroughTheReader) {
    // Deliberately not in order of start time: the blocks are written as listed, and only the
    // reader sorts them.
    const std::vector<Cue> cues = {
        cue(3, at(0, 0, 5, 250), at(0, 0, 7, 0), "later cue"),
        cue(1, at(0, 0, 0, 0), at(0, 0, 1, 999), "first\nof two lines"),
        cue(2, at(0, 0, 2, 0), at(0, 0, 2, 0), "zero length"),
        cue(4, at(101, 59, 59, 999), at(102, 0, 0, 1), "\xC3\xA9t\xC3\xA9 \xE2\x99\xAA \xF0\x9F\x8E\xAC"),
        cue(-5, at(0, 0, 60, 0), at(0, 1, 0, 1), "unnormalised fields"),
        cue(6, at(0, 0, 8, 0), at(0, 0, 9, 0), ""),
    };
    std::string text;
    const Subtitles::Coder coder;
    for (const Cue& c : cues) coder.encode(c, text);

    std::vector<Cue> expected = cues;
    expected[4].position = 0;  // negative positions are written as 0
    // By start time the positions become 1, 2, 3, 6, 0, 4: the cue at 60 seconds, now numbered 0,
    // falls between those at 8 seconds and at 101 hours.
    Subtitles::sortCuesByStartTime(expected);
    expectSameDecodedCues(coder.decode(text).cues, expected);
}

}  // namespace
