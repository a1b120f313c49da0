// What we write must read the same in other programs: FFmpeg's SRT reader (the one most players and
// editors share) must find every cue with its times.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Modules/Captions/Core/SRTConverter.h"
#include "Modules/Captions/Core/Subtitles.h"

using namespace captions;
using namespace whisper;

namespace {

namespace fs = std::filesystem;

// Start and duration in milliseconds of every cue FFmpeg reads from `file`, in its order.
std::vector<std::pair<long long, long long>> ffprobeCues(const fs::path& file) {
    const std::string command = "ffprobe -v error -of csv=p=0 -select_streams s:0 -show_entries packet=pts,duration '" +
                                file.string() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run ffprobe");
    std::string output;
    char buffer[4096];
    while (const size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
    if (::pclose(pipe) != 0) throw std::runtime_error("ffprobe failed on " + file.string());
    std::vector<std::pair<long long, long long>> cues;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        const auto comma = line.find(',');
        cues.emplace_back(std::stoll(line.substr(0, comma)), std::stoll(line.substr(comma + 1)));
    }
    return cues;
}

long long fieldMilliseconds(const Subtitles::Time& time) {
    return static_cast<long long>(((time.hour * 60 + time.minute) * 60 + time.second) * 1000 + time.millisecond);
}

// Recognised segments as generation produces them: overlapping windows, multi-line texts, times past
// 100 hours. Every cue has text and lasts at least a millisecond: FFmpeg leaves out cues without text
// and gives no duration to empty ones, both of which are valid SRT.
std::vector<Segment> segments() {
    std::mt19937 random(20240611);
    std::vector<Segment> result;
    std::int64_t start = 0;
    for (int i = 0; i < 300; ++i) {
        start += std::uniform_int_distribution<std::int64_t>(-800, 4000)(random);
        if (start < 0) start = 0;
        const std::int64_t length = std::uniform_int_distribution<std::int64_t>(1, 6000)(random);
        std::string text = "cue " + std::to_string(i);
        if (i % 3 == 0) text += "\nsecond line \xC3\xA9\xE2\x99\xAA";
        result.push_back(Segment{start, start + length, text, {}});
    }
    result.push_back(Segment{360000000 + 4321, 363600000 + 1, "after a hundred hours", {}});
    return result;
}

TEST(SRTInterop, FFmpegReadsTheSameCuesAndTimes) {
    const Subtitles subtitles = SRTConverter::subtitles(segments());
    const fs::path folder = fs::path(TESSALOOM_BINARY_DIR) / "interop";
    fs::create_directories(folder);

    // Both layouts we write: the generated file (two empty lines between cues, no final line feed)
    // and the export's (one empty line, a final line feed).
    std::string exported;
    for (const Subtitles::Cue& cue : subtitles.cues) Subtitles::Coder().encode(cue, exported);
    for (const auto& [name, text] : {std::pair{"generated.srt", SRTConverter::srtText(subtitles)},
                                     std::pair{"exported.srt", exported}}) {
        SCOPED_TRACE(name);
        std::ofstream(folder / name, std::ios::binary) << text;
        const auto read = ffprobeCues(folder / name);
        ASSERT_EQ(read.size(), subtitles.cues.size());
        for (size_t i = 0; i < read.size(); ++i) {
            const auto& cue = subtitles.cues[i];
            EXPECT_EQ(read[i].first, fieldMilliseconds(cue.startTime)) << "cue " << i;
            EXPECT_EQ(read[i].first + read[i].second, fieldMilliseconds(cue.endTime)) << "cue " << i;
        }
    }
}

}  // namespace
