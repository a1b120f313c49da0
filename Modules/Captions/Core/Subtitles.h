#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BaseKit/Hashing.h"
#include "Modules/Captions/Core/CopyOnWriteVector.h"
#include "Modules/Captions/Core/SubtitleToken.h"

namespace captions {

// The captions of one transcription: cues in the order given. Every view of the cues, the editor and
// both exports work on this value; `Subtitles::Coder` is the one SRT writer and reader.
struct Subtitles {
    // A point in the media. The four integer fields keep what was read or computed and are never
    // normalised (00:75:00,000 is minute 75); timeInSeconds is always derived from them by
    // secondsOf(), in that order and in double precision, so that every producer agrees to the bit.
    struct Time {
        std::uint64_t hour = 0;
        std::uint64_t minute = 0;
        std::uint64_t second = 0;
        std::uint64_t millisecond = 0;
        double timeInSeconds = 0;

        static Time fromFields(std::uint64_t hour, std::uint64_t minute, std::uint64_t second,
                               std::uint64_t millisecond);
        // hour × 3600 + minute × 60 + second + millisecond × 0.001 (a multiplication, not a division).
        static double secondsOf(std::uint64_t hour, std::uint64_t minute, std::uint64_t second,
                                std::uint64_t millisecond);

        // timeInSeconds × 1000 truncated toward zero: what equality and hashing compare, so 1.0004 s
        // equals 1.0009 s and 00:00:60,000 equals 00:01:00,000. Values that cannot be truncated
        // into an unsigned count (negative or NaN: 0; too large or infinite: the largest count) are
        // clamped instead of being undefined.
        std::uint64_t wholeMilliseconds() const;

        friend bool operator==(const Time& a, const Time& b) {
            return a.wholeMilliseconds() == b.wholeMilliseconds();
        }
    };

    // One title: its number (as read or assigned; neither order nor uniqueness is enforced), when it
    // is shown and hidden, its text (lines joined by a single line feed) and the tokens it came from.
    struct Cue {
        std::int64_t position = 0;
        Time startTime;
        Time endTime;
        std::string text;
        std::vector<SubtitleToken> tokens;

        friend bool operator==(const Cue&, const Cue&) = default;
    };

    // Writes and reads SRT text. Stateless; errors are SubtitlesCodingError.
    class Coder {
    public:
        // Every block reads back as the same cue, so the writer leaves out what the reader would take
        // otherwise: lines of a text that are empty once padded space is gone (they would end the
        // cue), an end before the start (written as the start) and a negative position (written as
        // 0). Everything else is written as it stands.
        //
        // Appends the cue's block to `text`, after a single line feed when `text` is not empty.
        void encode(const Cue& cue, std::string& text) const;
        // The cue's block alone: position, time line, text, each followed by a line feed.
        std::string encode(const Cue& cue) const;

        // Reads a whole SRT text into cues sorted by start time, or throws SubtitlesCodingError at the
        // first offending line; nothing partial is returned. The text is taken as UTF-8; an invalid
        // sequence reads as U+FFFD. A byte-order mark is not skipped here (see decodeFile).
        Subtitles decode(std::string_view text) const;

        // Reads an SRT file's text: strips one leading UTF-8 byte-order mark, as text decoding of
        // the platform does, and refuses text that is not UTF-8 (invalidEncoding). A file that cannot
        // be read throws unaflow::LocalizedError naming the file; so does anything but a regular file
        // (refused before it is opened, so a FIFO cannot block) and a file above 64 MiB. Every reader
        // of a captions file goes through here, so they all accept and refuse the same files.
        static std::string readFileText(const std::filesystem::path& file);

        // decode(readFileText(file)).
        Subtitles decodeFile(const std::filesystem::path& file) const;
    };

    // Copying a Subtitles shares its cues until one of the copies writes them (see
    // CopyOnWriteVector), so a long transcript can sit in state that is copied on every action.
    using CueList = CopyOnWriteVector<Cue>;

    CueList cues;

    // Stable sort by start time (timeInSeconds): a cue moves before another only when it starts
    // strictly earlier. Positions are kept. Every producer of cue lists applies it before publishing.
    // A shared list that is already in order stays shared.
    static void sortCuesByStartTime(std::vector<Cue>& cues);
    static void sortCuesByStartTime(CueList& cues);

    friend bool operator==(const Subtitles&, const Subtitles&) = default;
};

}  // namespace captions

template <>
struct std::hash<captions::Subtitles::Time> {
    std::size_t operator()(const captions::Subtitles::Time& time) const noexcept {
        return std::hash<std::uint64_t>{}(time.wholeMilliseconds());
    }
};

// A cue hashes its position, its two times, its text, then its token count and each token.
template <>
struct std::hash<captions::Subtitles::Cue> {
    std::size_t operator()(const captions::Subtitles::Cue& cue) const noexcept {
        std::size_t seed = std::hash<std::int64_t>{}(cue.position);
        seed = basekit::hashCombine(seed, std::hash<captions::Subtitles::Time>{}(cue.startTime));
        seed = basekit::hashCombine(seed, std::hash<captions::Subtitles::Time>{}(cue.endTime));
        seed = basekit::hashCombine(seed, std::hash<std::string>{}(cue.text));
        seed = basekit::hashCombine(seed, std::hash<std::size_t>{}(cue.tokens.size()));
        for (const captions::SubtitleToken& token : cue.tokens) {
            seed = basekit::hashCombine(seed, std::hash<captions::SubtitleToken>{}(token));
        }
        return seed;
    }
};
