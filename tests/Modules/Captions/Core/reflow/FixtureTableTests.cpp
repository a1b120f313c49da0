/*
 * Reflows stored cues under several limits of words per line and lines per cue, and compares the
 * written SRT text with an expected file. A row names a fixture and two limits; from these come
 * the input JSON, the expected file's name and the test's name. The result is then decoded again
 * and held against the returned cues, so the file and the in-memory result cannot drift apart
 * unnoticed. Last, the limits are counted on the text itself, which would catch an expected file
 * that breaks them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReflowTestSupport.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;

// Input and expected files are read from the source tree; output goes to the build folder, so a
// run does not overwrite what it is compared with.
const fs::path dataFolder = fs::path(TESSALOOM_SOURCE_DIR) / "tests/Modules/Captions/Core/data/reflow";

// Fixture cues: {"cues": [{"start": ms, "end": ms, "text": ..., "tokens": [[text, start, end], ...]}]}.
std::vector<Subtitles::Cue> fixtureCues(const std::string& name) {
    // If the file cannot be opened, the parser meets empty input and throws, so a misspelt fixture
    // fails instead of testing no cues.
    std::ifstream stream(dataFolder / (name + ".json"));
    const nlohmann::json json = nlohmann::json::parse(stream);
    std::vector<Subtitles::Cue> cues;
    for (const auto& item : json.at("cues")) {
        std::vector<SubtitleToken> tokens;
        for (const auto& t : item.at("tokens"))
            tokens.push_back(reflowtest::token(t.at(0).get<std::string>(), t.at(1).get<std::int64_t>(), t.at(2).get<std::int64_t>()));
        // Positions count from 1, as SRT numbers its cues.
        cues.push_back(reflowtest::cue(static_cast<std::int64_t>(cues.size() + 1), item.at("start").get<std::uint64_t>(),
                                       item.at("end").get<std::uint64_t>(), item.at("text").get<std::string>(),
                                       std::move(tokens)));
    }
    return cues;
}

struct TableRow {
    std::string fixture;
    int wordsPerLine;
    int linesPerCue;

    // For example, {"interview", 3, 2} gives "interview.w3.l2.srt".
    std::string expectedFile() const {
        return fixture + ".w" + std::to_string(wordsPerLine) + ".l" + std::to_string(linesPerCue) + ".srt";
    }
};

void PrintTo(const TableRow& row, std::ostream* out) { *out << row.expectedFile(); }

// The parameter comes through WithParamInterface because ReflowTest already brings in
// testing::Test; TestWithParam would add a second copy of that base.
class FixtureTable : public reflowtest::ReflowTest, public testing::WithParamInterface<TableRow> {};

// Each row's expected file is in data/reflow; the file written by the run is kept under the build
// folder so that a difference can be looked at.
TEST_P(FixtureTable, WritesTheExpectedFileAndReturnsTheSameCues) {
    const TableRow& row = GetParam();
    const auto result = reflow(fixtureCues(row.fixture), row.wordsPerLine, row.linesPerCue);
    const std::string written = reflowtest::readFile(result.url);
    fs::copy_file(result.url, fs::path(TESSALOOM_BINARY_DIR) / row.expectedFile(), fs::copy_options::overwrite_existing);

    EXPECT_EQ(written, reflowtest::readFile(dataFolder / row.expectedFile()));

    // The file reads back as the returned cues (tokens aside); no cue holds more lines than asked
    // for, nor a line more words (a lone dash is no word).
    const Subtitles readBack = Subtitles::Coder().decode(written);
    // Must stop on a mismatch, since the loop indexes both lists with one counter.
    ASSERT_EQ(readBack.cues.size(), result.cues.size());
    for (std::size_t i = 0; i < result.cues.size(); ++i) {
        const Subtitles::Cue& cue = result.cues[i];
        EXPECT_EQ(readBack.cues[i].position, cue.position);
        EXPECT_EQ(readBack.cues[i].startTime, cue.startTime);
        EXPECT_EQ(readBack.cues[i].endTime, cue.endTime);
        EXPECT_EQ(readBack.cues[i].text, cue.text);
        EXPECT_FALSE(cue.tokens.empty());
        std::istringstream lines(cue.text);
        int lineCount = 0;
        for (std::string line; std::getline(lines, line); ++lineCount) {
            std::istringstream pieces(line);
            int words = 0;
            // Adds 1 for each piece that is not a lone dash: "- Yes, please" counts as 2 words.
            for (std::string piece; pieces >> piece;) words += piece != "-" && piece != "\u2014";
            EXPECT_LE(words, row.wordsPerLine) << line;
        }
        EXPECT_LE(lineCount, row.linesPerCue) << cue.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FixtureTable,
                         testing::Values(TableRow{"interview", 1, 1}, TableRow{"interview", 3, 1},
                                         TableRow{"interview", 3, 2}, TableRow{"interview", 4, 2},
                                         TableRow{"interview", 20, 5}, TableRow{"multilingual", 1, 1},
                                         TableRow{"multilingual", 2, 1}, TableRow{"multilingual", 2, 2},
                                         TableRow{"multilingual", 3, 3}),
                         [](const testing::TestParamInfo<TableRow>& info) {
                             // Dots are not allowed in test names, so the file name cannot serve
                             // here; the row becomes "interview_w3_l2".
                             return info.param.fixture + "_w" + std::to_string(info.param.wordsPerLine) + "_l" +
                                    std::to_string(info.param.linesPerCue);
                         });

}  // namespace
