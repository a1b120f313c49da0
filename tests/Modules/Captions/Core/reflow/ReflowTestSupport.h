/*
 * Shared helpers for the re-flow tests: short builders for tokens and cues, compact text forms for
 * comparing results, and a fixture that gives a test its own folder. Tests build cues from plain
 * milliseconds, pass them through the fixture's reflow() or service(), then compare summaries() or
 * the text from readFile().
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Modules/Captions/Core/SRTModifierService.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "tests/support/TemporaryDirectory.h"

namespace reflowtest {

inline captions::SubtitleToken token(std::string text, std::int64_t start, std::int64_t end, float voiceLength = 0) {
    captions::SubtitleToken result;
    result.text = std::move(text);
    result.startTime = start;
    result.endTime = end;
    result.voiceLength = voiceLength;
    return result;
}

// Splits a count into clock fields: 3723004 becomes 1 h, 2 min, 3 s and 4 ms.
inline captions::Subtitles::Time milliseconds(std::uint64_t t) {
    return captions::Subtitles::Time::fromFields(t / 3600000, (t % 3600000) / 60000, (t % 60000) / 1000, t % 1000);
}

// Start and end are not compared, so a test can build a cue that ends before it starts.
inline captions::Subtitles::Cue cue(std::int64_t position, std::uint64_t startMs, std::uint64_t endMs,
                                    std::string text, std::vector<captions::SubtitleToken> tokens = {}) {
    return captions::Subtitles::Cue{position, milliseconds(startMs), milliseconds(endMs), std::move(text),
                                    std::move(tokens)};
}

inline std::string readFile(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they were written. A file that cannot be opened reads as "",
    // so a test that expects an empty file has to check that it exists too.
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// "start-end text" per cue, times in whole milliseconds: compact enough for a table.
inline std::string summary(const captions::Subtitles::Cue& c) {
    return std::to_string(c.startTime.wholeMilliseconds()) + "-" + std::to_string(c.endTime.wholeMilliseconds()) +
           " " + c.text;
}

inline std::vector<std::string> summaries(const std::vector<captions::Subtitles::Cue>& cues) {
    std::vector<std::string> result;
    for (const auto& c : cues) result.push_back(summary(c));
    return result;
}

// A service writing into a fresh folder with predictable file names.
class ReflowTest : public testing::Test {
protected:
    // Gives the path without making the folder, which lets tests see whether the service makes it.
    std::filesystem::path caches() const { return folder_.path() / "caches"; }

    // The UUID is fixed, so a second call with the same stem targets the same file. The lambdas
    // hold copies and do not depend on the fixture.
    captions::SRTModifierService service(std::string uuid = "00000000-0000-4000-8000-000000000000") const {
        return captions::SRTModifierService(captions::SRTModifierService::Environment{
            [folder = caches()] { return folder; }, [uuid] { return uuid; }});
    }

    captions::SRTModifierService::Result reflow(const std::vector<captions::Subtitles::Cue>& cues, int words,
                                                int lines) const {
        return service().modifySubtitles("clip", cues, words, lines);
    }

    std::vector<std::filesystem::path> filesInCaches() const {
        std::vector<std::filesystem::path> files;
        // directory_iterator throws on a missing folder, hence the early return. Its order is
        // unspecified, so sort before comparing several files.
        if (!std::filesystem::exists(caches())) return files;
        for (const auto& entry : std::filesystem::directory_iterator(caches())) files.push_back(entry.path());
        return files;
    }

private:
    testsupport::TemporaryDirectory folder_;
};

}  // namespace reflowtest
