// The SRT writer and reader of Subtitles::Coder.
//
// The reader is a small state machine over trimmed lines (expecting index → expecting time →
// reading text). It is lenient about blank lines, padding and line ends, so it reads what other
// writers produce, and strict about the lines that carry numbers: every error names its line and
// nothing is dropped silently.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "BaseKit/StringFormat.h"
#include "BaseKit/UnicodeText.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "Platform/Localizer.h"
#include "UnaflowCore/errors/LocalizedError.h"

namespace captions {

namespace {

// --- writing ---

void appendZeroFilled(std::string& out, std::uint64_t value, int width) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    const auto count = static_cast<int>(result.ptr - digits);
    for (int i = count; i < width; ++i) out += '0';
    out.append(digits, static_cast<size_t>(count));
}

void appendTime(std::string& out, const Subtitles::Time& time) {
    appendZeroFilled(out, time.hour, 2);
    out += ':';
    appendZeroFilled(out, time.minute, 2);
    out += ':';
    appendZeroFilled(out, time.second, 2);
    out += ',';
    appendZeroFilled(out, time.millisecond, 3);
}

// Where the next line terminator at or after `from` starts, with its length; text.size() and 0 when
// none follows. Only LF, CR and the lead bytes of U+0085, U+2028 and U+2029 can start one, so eight
// bytes at a time are passed over unless one of those four bytes is among them.
std::size_t findLineTerminator(std::string_view text, std::size_t from, std::size_t& length) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    // Non-zero exactly when some byte of `word` equals `byte`.
    const auto holds = [](std::uint64_t word, unsigned char byte) {
        const std::uint64_t x = word ^ (ones * byte);
        return (x - ones) & ~x & highs;
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = from;
    while (i < text.size()) {
        if (i + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            if ((holds(word, '\n') | holds(word, '\r') | holds(word, 0xC2) | holds(word, 0xE2)) == 0) {
                i += 8;
                continue;
            }
        }
        for (const std::size_t end = std::min(i + 8, text.size()); i < end; ++i) {
            const unsigned char byte = bytes[i];
            if (byte != '\n' && byte != '\r' && byte != 0xC2 && byte != 0xE2) continue;
            length = basekit::lineTerminatorLength(text, i);
            if (length != 0) return i;
        }
    }
    length = 0;
    return text.size();
}

bool isPaddingByte(unsigned char byte) { return byte == ' ' || byte == '\t'; }

// Drops horizontal tabs and Unicode space separators (Zs) at both ends; nothing else, so a
// byte-order mark stays and makes the line unreadable as an index. Most lines start and end with a
// printable ASCII character and need no decoding at all.
std::string_view trimPadding(std::string_view line) {
    if (line.empty()) return line;
    const auto first = static_cast<unsigned char>(line.front());
    const auto last = static_cast<unsigned char>(line.back());
    if (first < 0x80 && last < 0x80 && !isPaddingByte(first) && !isPaddingByte(last)) return line;
    return basekit::trimmingWhiteSpace(line);
}

// The cue's text as the reader will see it again: a line that is empty once its padding is gone
// would end the cue early, so such lines are left out with their terminators (players drop them
// too). Every other byte is written as it stands.
void appendText(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (;;) {
        std::size_t terminator = 0;
        const std::size_t end = findLineTerminator(text, start, terminator);
        if (!trimPadding(text.substr(start, end - start)).empty()) out.append(text.substr(start, end + terminator - start));
        if (terminator == 0) return;
        start = end + terminator;
    }
}

void appendBlock(std::string& out, const Subtitles::Cue& cue) {
    // Position −1 means "none" to the reader and other negative numbers confuse players: 0 instead.
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), std::max<std::int64_t>(cue.position, 0));
    out.append(digits, result.ptr);
    out += '\n';
    appendTime(out, cue.startTime);
    out += " --> ";
    // The reader refuses an end before the start (compared as it will compute them, from the
    // fields), so such a cue is written as a point in time, as the re-flow makes times monotone.
    const Subtitles::Time& start = cue.startTime;
    const Subtitles::Time& end = cue.endTime;
    const bool backwards = Subtitles::Time::secondsOf(start.hour, start.minute, start.second, start.millisecond) >
                           Subtitles::Time::secondsOf(end.hour, end.minute, end.second, end.millisecond);
    appendTime(out, backwards ? start : end);
    out += '\n';
    appendText(out, cue.text);
    out += '\n';
}

// --- reading ---

// Lines end where a line of a file ends (basekit::lineTerminatorLength): LF, CR, CR LF, U+0085,
// U+2028 and U+2029, but not VT or FF.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : text_(text) {}

    bool next(std::string_view& line) {
        if (position_ > text_.size() || (position_ == text_.size() && endedWithTerminator_)) return false;
        const size_t start = position_;
        size_t terminator = 0;
        const size_t end = findLineTerminator(text_, start, terminator);
        line = text_.substr(start, end - start);
        if (terminator != 0) {
            position_ = end + terminator;
            endedWithTerminator_ = true;
            return true;
        }
        // The rest after the last terminator is a line only when it is not empty.
        position_ = text_.size() + 1;
        return !line.empty();
    }

private:
    std::string_view text_;
    size_t position_ = 0;
    bool endedWithTerminator_ = false;
};

bool allAsciiDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A whole line as a decimal integer: an optional sign, then ASCII digits only, within 64 bits.
std::optional<std::int64_t> parsePosition(std::string_view line) {
    std::string_view digits = line;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (!allAsciiDigits(digits)) return std::nullopt;
    // from_chars accepts a leading minus but not a plus.
    const std::string_view number = line.front() == '+' ? digits : line;
    std::int64_t value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    if (!allAsciiDigits(text)) return std::nullopt;
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// The time line holds exactly one match of
//     (\d+):(\d+):(\d+),(\d+) --> (\d+):(\d+):(\d+),(\d+)
// searched anywhere in the line, \d being any Unicode decimal digit (Nd) as in the platform's
// regular expressions; groups with other than ASCII digits are refused when read. Every literal
// between the groups is a non-digit, so a greedy group always takes its whole run of digits and a
// match can only start at the first digit of a run: trying each run once finds the leftmost match,
// and the whole search reads each run at most eight times, however long the line is (a pattern
// engine backtracks over every start inside a long run of digits, which costs the square of it).
class TimeLineReader {
public:
    // The start and end of a line holding exactly one time range, or nothing.
    std::optional<std::pair<Subtitles::Time, Subtitles::Time>> read(std::string_view line) const {
        // A time range needs " --> "; lines without it cannot match.
        if (line.find(" --> ") == std::string_view::npos) return std::nullopt;
        Groups groups;
        const std::size_t end = find(line, 0, groups);
        if (end == std::string_view::npos) return std::nullopt;
        std::uint64_t numbers[8];
        for (std::size_t group = 0; group < 8; ++group) {
            const auto value = parseUnsigned(line.substr(groups[group].first, groups[group].second - groups[group].first));
            if (!value) return std::nullopt;
            numbers[group] = *value;
        }
        Groups ignored;
        if (find(line, end, ignored) != std::string_view::npos) return std::nullopt;  // a second range on the line
        return std::make_pair(Subtitles::Time::fromFields(numbers[0], numbers[1], numbers[2], numbers[3]),
                              Subtitles::Time::fromFields(numbers[4], numbers[5], numbers[6], numbers[7]));
    }

private:
    using Groups = std::array<std::pair<std::size_t, std::size_t>, 8>;

    // The end of the digit run that starts at `index` (index itself when no digit starts there).
    static std::size_t digitsEnd(std::string_view line, std::size_t index) {
        while (index < line.size()) {
            const auto byte = static_cast<unsigned char>(line[index]);
            if (byte >= '0' && byte <= '9') {
                ++index;
                continue;
            }
            if (byte < 0x80) break;
            std::size_t next = index;
            if (!basekit::isDecimalDigit(basekit::nextCodePoint(line, next))) break;
            index = next;
        }
        return index;
    }

    // The end of the match that starts at `index`, or npos.
    static std::size_t matchAt(std::string_view line, std::size_t index, Groups& groups) {
        static constexpr std::array<std::string_view, 8> after{":", ":", ",", " --> ", ":", ":", ",", ""};
        for (std::size_t group = 0; group < 8; ++group) {
            const std::size_t end = digitsEnd(line, index);
            if (end == index) return std::string_view::npos;
            groups[group] = {index, end};
            if (line.substr(end, after[group].size()) != after[group]) return std::string_view::npos;
            index = end + after[group].size();
        }
        return index;
    }

    // The end of the leftmost match at or after `from`, or npos.
    static std::size_t find(std::string_view line, std::size_t from, Groups& groups) {
        std::size_t index = from;
        while (index < line.size()) {
            const std::size_t runEnd = digitsEnd(line, index);
            if (runEnd == index) {
                std::size_t next = index;
                basekit::nextCodePoint(line, next);
                index = next;
                continue;
            }
            const std::size_t end = matchAt(line, index, groups);
            if (end != std::string_view::npos) return end;
            index = runEnd;  // a start inside the run meets the same text after it
        }
        return std::string_view::npos;
    }
};

enum class ReaderState { expectingIndex, expectingTime, readingText };

// Far above any real subtitle file (an hour of dense captions is well under 1 MiB), and small enough
// that reading it can never run the process out of memory.
constexpr std::size_t maxSRTFileBytes = std::size_t{64} << 20;

[[noreturn]] void throwReadError(const std::filesystem::path& file, const std::string& reason) {
    throw unaflow::LocalizedError("The captions file \u201C" + file.string() + "\u201D could not be read: " + reason + ".");
}

[[noreturn]] void throwReadError(const std::filesystem::path& file, int error) {
    throwReadError(file, std::strerror(error));
}

// The refusals the reader decides itself are worded in the English table; the system's own reasons
// (strerror) already come in the user's words.
[[noreturn]] void throwRefusal(const std::filesystem::path& file, std::string_view key) {
    throw unaflow::LocalizedError(basekit::format(platform::Localizer::localized(key), file.string()));
}

constexpr std::string_view notAFileKey = "The captions file \u201C%@\u201D could not be read: it is not a file.";
constexpr std::string_view tooLargeKey =
    "The captions file \u201C%@\u201D could not be read: it is larger than 64 MiB, too large for a captions file.";

// Closes the descriptor on every way out.
struct SubtitlesFileDescriptor {
    int fd;
    ~SubtitlesFileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The whole file, read with the system calls so that every failure is seen. Only a regular file is
// read: a folder, a FIFO, a device or a socket is refused before it is opened (a FIFO without a
// writer would block the open for ever, /dev/zero never ends), and the open itself does not block,
// so a path that is swapped for a FIFO in between cannot hang either.
std::string readWholeFile(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) throwReadError(file, errno);
    if (!S_ISREG(status.st_mode)) throwRefusal(file, notAFileKey);
    const SubtitlesFileDescriptor descriptor{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (descriptor.fd < 0) throwReadError(file, errno);
    if (::fstat(descriptor.fd, &status) != 0) throwReadError(file, errno);
    if (!S_ISREG(status.st_mode)) throwRefusal(file, notAFileKey);
    const auto tooLarge = [&] { throwRefusal(file, tooLargeKey); };
    if (status.st_size > static_cast<off_t>(maxSRTFileBytes)) tooLarge();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor.fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            throwReadError(file, errno);
        }
        if (count == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(count) > maxSRTFileBytes) tooLarge();
        bytes.append(buffer, static_cast<size_t>(count));
    }
    return bytes;
}

}  // namespace

void Subtitles::Coder::encode(const Cue& cue, std::string& text) const {
    if (!text.empty()) text += '\n';
    appendBlock(text, cue);
}

std::string Subtitles::Coder::encode(const Cue& cue) const {
    std::string block;
    appendBlock(block, cue);
    return block;
}

Subtitles Subtitles::Coder::decode(std::string_view text) const {
    // Ill-formed UTF-8 is read as U+FFFD, the way the platform's strings hold it.
    std::string repaired;
    if (!basekit::isValidUTF8(text)) {
        repaired = basekit::repairedUTF8(text);
        text = repaired;
    }

    constexpr std::int64_t noPosition = -1;
    ReaderState state = ReaderState::expectingIndex;
    std::int64_t position = noPosition;
    std::optional<Time> start;
    std::optional<Time> end;
    std::string cueText;
    std::vector<Cue> cues;
    const TimeLineReader timeLines;

    auto finishCue = [&] {
        if (!start || !end || position == noPosition) throw SubtitlesCodingError::invalidFile();
        cues.push_back(Cue{position, *start, *end, std::move(cueText), {}});
        position = noPosition;
        start.reset();
        end.reset();
        cueText.clear();
    };

    LineSplitter lines(text);
    std::string_view rawLine;
    std::int64_t index = 0;
    for (; lines.next(rawLine); ++index) {
        const std::string_view line = trimPadding(rawLine);
        if (line.empty()) {
            if (state == ReaderState::readingText) {
                finishCue();
                state = ReaderState::expectingIndex;
            }
            continue;
        }
        switch (state) {
        case ReaderState::expectingIndex: {
            const auto value = parsePosition(line);
            if (!value) throw SubtitlesCodingError::invalidPosition(index + 1);
            position = *value;
            state = ReaderState::expectingTime;
            break;
        }
        case ReaderState::expectingTime: {
            const auto times = timeLines.read(line);
            if (!times) throw SubtitlesCodingError::invalidTime(index);
            // A cue that ends before it starts is refused at its time line rather than dropped, so
            // the file's author learns where the fault is.
            if (times->first.timeInSeconds > times->second.timeInSeconds) throw SubtitlesCodingError::invalidTime(index);
            start = times->first;
            end = times->second;
            state = ReaderState::readingText;
            break;
        }
        case ReaderState::readingText:
            if (!cueText.empty()) cueText += '\n';
            cueText.append(line);
            break;
        }
    }
    if (state == ReaderState::readingText) finishCue();

    sortCuesByStartTime(cues);
    return Subtitles{std::move(cues)};
}

std::string Subtitles::Coder::readFileText(const std::filesystem::path& file) {
    std::string bytes = readWholeFile(file);
    if (std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF") bytes.erase(0, 3);
    if (!basekit::isValidUTF8(bytes)) throw SubtitlesCodingError::invalidEncoding();
    return bytes;
}

Subtitles Subtitles::Coder::decodeFile(const std::filesystem::path& file) const { return decode(readFileText(file)); }

}  // namespace captions
