// The SRT writer and reader of Subtitles::Coder.
//
// The reader is a small state machine over trimmed lines (expecting index → expecting time →
// reading text). It is lenient about blank lines, padding and line ends, so it reads what other
// writers produce, and strict about the lines that carry numbers: every error names its line and
// nothing is dropped silently.

#include <fcntl.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>

#include "BaseKit/ICUText.h"
#include "BaseKit/UnicodeText.h"
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/Core/SubtitlesCodingError.h"
#include "UnaflowCore/LocalizedError.h"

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

void appendBlock(std::string& out, const Subtitles::Cue& cue) {
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), cue.position);
    out.append(digits, result.ptr);
    out += '\n';
    appendTime(out, cue.startTime);
    out += " --> ";
    appendTime(out, cue.endTime);
    out += '\n';
    out += cue.text;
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
        for (size_t i = start; i < text_.size(); ++i) {
            const size_t terminator = basekit::lineTerminatorLength(text_, i);
            if (terminator != 0) {
                line = text_.substr(start, i - start);
                position_ = i + terminator;
                endedWithTerminator_ = true;
                return true;
            }
        }
        // The rest after the last terminator is a line only when it is not empty.
        line = text_.substr(start);
        position_ = text_.size() + 1;
        return !line.empty();
    }

private:
    std::string_view text_;
    size_t position_ = 0;
    bool endedWithTerminator_ = false;
};

// Drops horizontal tabs and Unicode space separators (Zs) at both ends; nothing else, so a
// byte-order mark stays and makes the line unreadable as an index.
std::string_view trimPadding(std::string_view line) { return basekit::trimmingWhiteSpace(line); }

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

// The time-line pattern, compiled once. \d is Unicode's decimal digit here, as in the platform's
// regular expressions; groups with other than ASCII digits are refused when read.
const icu::RegexPattern& timeLinePattern() {
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError{};
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString::fromUTF8("(?:(\\d+):(\\d+):(\\d+),(\\d+)) --> (?:(\\d+):(\\d+):(\\d+),(\\d+))"), 0,
            parseError, status));
        if (U_FAILURE(status)) throw std::runtime_error("the SRT time pattern does not compile");
        return compiled;
    }();
    return *pattern;
}

class TimeLineReader {
public:
    TimeLineReader() {
        UErrorCode status = U_ZERO_ERROR;
        matcher_.reset(timeLinePattern().matcher(status));
        if (U_FAILURE(status)) throw std::runtime_error("the SRT time matcher cannot be made");
    }

    // The start and end of a line holding exactly one time range, or nothing.
    std::optional<std::pair<Subtitles::Time, Subtitles::Time>> read(std::string_view line) {
        // A time range needs " --> "; lines without it cannot match and need no regex run.
        if (line.find(" --> ") == std::string_view::npos) return std::nullopt;
        line_ = basekit::unicodeString(line);
        matcher_->reset(line_);
        UErrorCode status = U_ZERO_ERROR;
        if (!matcher_->find(status) || U_FAILURE(status)) return std::nullopt;
        std::uint64_t numbers[8];
        for (int group = 1; group <= 8; ++group) {
            std::string digits;
            matcher_->group(group, status).toUTF8String(digits);
            if (U_FAILURE(status)) return std::nullopt;
            const auto value = parseUnsigned(digits);
            if (!value) return std::nullopt;
            numbers[group - 1] = *value;
        }
        if (matcher_->find(status)) return std::nullopt;  // a second range on the same line
        return std::make_pair(Subtitles::Time::fromFields(numbers[0], numbers[1], numbers[2], numbers[3]),
                              Subtitles::Time::fromFields(numbers[4], numbers[5], numbers[6], numbers[7]));
    }

private:
    std::unique_ptr<icu::RegexMatcher> matcher_;
    icu::UnicodeString line_;  // the matcher refers to it while matching
};

enum class ReaderState { expectingIndex, expectingTime, readingText };

[[noreturn]] void throwReadError(const std::filesystem::path& file, int error) {
    throw unaflow::LocalizedError("The captions file \u201C" + file.string() + "\u201D could not be read: " +
                                  std::strerror(error) + ".");
}

// The whole file, read with the system calls so that every failure (a folder, an I/O error) is seen.
std::string readWholeFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throwReadError(file, errno);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throwReadError(file, error);
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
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
    TimeLineReader timeLines;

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

Subtitles Subtitles::Coder::decodeFile(const std::filesystem::path& file) const {
    std::string bytes = readWholeFile(file);
    std::string_view text = bytes;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!basekit::isValidUTF8(text)) throw SubtitlesCodingError::invalidEncoding();
    return decode(text);
}

}  // namespace captions
