#include "Modules/Captions/Core/SRTModifierService.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "Modules/Captions/Core/SubtitlesText.h"
#include "Platform/PlatformPaths.h"

namespace captions {

namespace fs = std::filesystem;

namespace {

using ServiceError = SRTModifierService::ServiceError;

// ---------------------------------------------------------------------------------------------
// Unicode classes. One decision for the whole re-flow, made with ICU's character properties:
// "white space" is the space separators (Zs) and the tab; line breaks are U+000A to U+000D, U+0085
// and the line and paragraph separators; "a letter or a digit" is any letter, mark or number (L*,
// M*, N*), so "東京", "été" and "٣" count as words; punctuation is P*. Ill-formed UTF-8 belongs to
// no class.

bool isWhiteSpace(UChar32 c) { return c == 0x09 || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR); }

bool isWhiteSpaceOrLineBreak(UChar32 c) {
    if (c < 0) return false;
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    return (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0;
}

bool isLetterOrDigit(UChar32 c) {
    return c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isMark(UChar32 c) { return c >= 0 && (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

bool isPunctuation(UChar32 c) { return c >= 0 && (U_GET_GC_MASK(c) & U_GC_P_MASK) != 0; }

int32_t lengthOf(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("text too long");
    return static_cast<int32_t>(text.size());
}

template <class Predicate>
std::string_view trimmed(std::string_view text, Predicate isTrimmed) {
    const char* s = text.data();
    int32_t begin = 0;
    int32_t end = lengthOf(text);
    while (begin < end) {
        int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, end, c);
        if (!isTrimmed(c)) break;
        begin = next;
    }
    while (end > begin) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(s, begin, previous, c);
        if (!isTrimmed(c)) break;
        end = previous;
    }
    return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::string_view trimmedOfWhiteSpace(std::string_view text) { return trimmed(text, isWhiteSpace); }

std::string_view trimmedOfWhiteSpaceAndLineBreaks(std::string_view text) {
    return trimmed(text, isWhiteSpaceOrLineBreak);
}

// The pieces of `text` between runs of white space and line breaks; no empty pieces.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    const char* s = text.data();
    const int32_t length = lengthOf(text);
    int32_t index = 0;
    int32_t wordStart = -1;
    while (index < length) {
        const int32_t at = index;
        UChar32 c;
        U8_NEXT(s, index, length, c);
        if (isWhiteSpaceOrLineBreak(c)) {
            if (wordStart >= 0) words.push_back(text.substr(wordStart, at - wordStart));
            wordStart = -1;
        } else if (wordStart < 0) {
            wordStart = at;
        }
    }
    if (wordStart >= 0) words.push_back(text.substr(wordStart, length - wordStart));
    return words;
}

template <class Predicate>
bool anyCodePoint(std::string_view text, Predicate predicate) {
    const char* s = text.data();
    const int32_t length = lengthOf(text);
    int32_t index = 0;
    while (index < length) {
        UChar32 c;
        U8_NEXT(s, index, length, c);
        if (predicate(c)) return true;
    }
    return false;
}

bool containsLetterOrDigit(std::string_view text) { return anyCodePoint(text, isLetterOrDigit); }

// Non-empty once spaces are trimmed, and nothing but punctuation and white space: a dash or a comma
// that belongs to the end of the line before it.
bool isPunctuationOnly(std::string_view text) {
    if (trimmedOfWhiteSpace(text).empty()) return false;
    return !anyCodePoint(text, [](UChar32 c) { return !isPunctuation(c) && !isWhiteSpaceOrLineBreak(c); });
}

// Whether the last character (its base, past any combining marks) is punctuation.
bool endsWithPunctuation(std::string_view text) {
    const char* s = text.data();
    int32_t index = lengthOf(text);
    while (index > 0) {
        UChar32 c;
        U8_PREV(s, 0, index, c);
        if (!isMark(c)) return isPunctuation(c);
    }
    return false;
}

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::UnicodeString unicodeOf(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), lengthOf(text)));
}

// Full, language-neutral case mapping ("STRASSE" and "Straße" differ, "ÉTÉ" lowers to "été").
std::string lowercased(std::string_view text) {
    std::string result;
    if (isASCII(text)) {
        result.assign(text);
        for (char& c : result)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return result;
    }
    unicodeOf(text).toLower(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

std::string uppercased(std::string_view text) {
    std::string result;
    if (isASCII(text)) {
        result.assign(text);
        for (char& c : result)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return result;
    }
    unicodeOf(text).toUpper(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

// Counts user-perceived characters (grapheme clusters): "é" written as e and a combining accent is
// one, as is a flag or an emoji with a skin tone. One break iterator per re-flow call.
class CharacterCounter {
public:
    std::size_t count(std::string_view text) {
        if (isASCII(text) && text.find('\r') == std::string_view::npos) return text.size();
        UErrorCode status = U_ZERO_ERROR;
        if (!iterator_) {
            iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status) || !iterator_) throw std::runtime_error("ICU character break iterator unavailable");
        }
        UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        if (U_FAILURE(status)) throw std::runtime_error("ICU could not open the text");
        iterator_->setText(utext, status);
        std::size_t characters = 0;
        if (U_SUCCESS(status)) {
            iterator_->first();
            while (iterator_->next() != icu::BreakIterator::DONE) ++characters;
        }
        utext_close(utext);
        if (U_FAILURE(status)) throw std::runtime_error("ICU could not count characters");
        return characters;
    }

private:
    std::unique_ptr<icu::BreakIterator> iterator_;
};

// ---------------------------------------------------------------------------------------------
// Control tokens.

const std::array<std::unique_ptr<icu::RegexPattern>, 3>& controlTokenPatterns() {
    static const std::array<std::unique_ptr<icu::RegexPattern>, 3> patterns = [] {
        const std::array<const char*, 3> sources{
            R"(^\[_TT_\d{1,6}\]$)",                   // timestamps
            R"(^\[_LANG_[A-Z]{2,3}(-[A-Z]{2})?\]$)",  // languages
            R"(^\[_[A-Z]{2,}[_A-Z0-9-]*\]$)",         // any other marker
        };
        std::array<std::unique_ptr<icu::RegexPattern>, 3> compiled;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            UParseError parseError{};
            UErrorCode status = U_ZERO_ERROR;
            compiled[i].reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(sources[i]), 0, parseError, status));
            if (U_FAILURE(status)) throw std::logic_error("control token pattern does not compile");
        }
        return compiled;
    }();
    return patterns;
}

// ---------------------------------------------------------------------------------------------
// Times. Every time the re-flow computes is kept within [0, maxMilliseconds], so that no arithmetic
// on them can overflow and no negative value reaches the unsigned fields of a cue time.

constexpr std::int64_t maxMilliseconds = 1'000'000'000'000'000;  // about 31,700 years
constexpr double maxSeconds = 1'000'000'000'000.0;

std::int64_t clampedMilliseconds(std::int64_t milliseconds) { return std::clamp<std::int64_t>(milliseconds, 0, maxMilliseconds); }

// A cue time in whole milliseconds: timeInSeconds × 1000 truncated toward zero.
std::int64_t truncatedMilliseconds(const Subtitles::Time& time) {
    const double milliseconds = time.timeInSeconds * 1000.0;
    if (!(milliseconds > 0)) return 0;  // negative or NaN
    if (milliseconds >= static_cast<double>(maxMilliseconds)) return maxMilliseconds;
    return static_cast<std::int64_t>(milliseconds);
}

double clampedSeconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return std::min(seconds, maxSeconds);
}

Subtitles::Time timeFromMilliseconds(std::int64_t milliseconds) {
    const auto t = static_cast<std::uint64_t>(clampedMilliseconds(milliseconds));
    return Subtitles::Time::fromFields(t / 3600000, (t % 3600000) / 60000, (t % 60000) / 1000, t % 1000);
}

// The text path keeps the exact shared time as timeInSeconds; the fields hold it truncated to the
// millisecond, as the file shows it. A time meant as a whole number of milliseconds (10.01 s, the end
// of a cue read from SRT text) is a hair below it in binary, and a plain truncation would write it
// one millisecond early (00:00:10,009), so a fraction within a nanosecond of the next millisecond
// counts as that millisecond.
Subtitles::Time timeFromSeconds(double seconds) {
    const double s = clampedSeconds(seconds);
    auto whole = static_cast<std::uint64_t>(std::trunc(s));
    const double fraction = (s - static_cast<double>(whole)) * 1000.0;
    const double nearest = std::round(fraction);
    auto millisecond = static_cast<std::uint64_t>(std::fabs(fraction - nearest) < 1e-6 ? nearest : std::trunc(fraction));
    if (millisecond >= 1000) {
        whole += millisecond / 1000;
        millisecond %= 1000;
    }
    Subtitles::Time time;
    time.hour = whole / 3600;
    time.minute = (whole / 60) % 60;
    time.second = whole % 60;
    time.millisecond = millisecond;
    time.timeInSeconds = s;
    return time;
}

// ---------------------------------------------------------------------------------------------
// The output file.

std::string randomUUID() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto value = static_cast<std::uint32_t>(device());
        for (std::size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<unsigned char>(value >> (8 * j));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

// The media name as the first part of a file name. It comes from outside (the picked file, a saved
// session), so a path separator must not lead the file out of the caches folder, and the whole
// name must stay within the 255 bytes a file name may have.
std::string safeNameStem(std::string_view fileName) {
    constexpr std::size_t maxStemBytes = 180;
    std::string stem;
    for (char c : fileName) {
        const auto byte = static_cast<unsigned char>(c);
        stem += (c == '/' || byte < 0x20 || byte == 0x7F) ? '_' : c;
    }
    if (stem.size() > maxStemBytes) {
        std::size_t cut = maxStemBytes;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
        stem.resize(cut);
    }
    return stem;
}

fs::path preparedFolder(const SRTModifierService::Environment& environment) {
    const fs::path folder = environment.cachesFolder();
    if (folder.empty()) throw ServiceError::directoryCreationFailed(folder.string());
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    if (status.type() == fs::file_type::not_found) {
        fs::create_directories(folder, error);
        if (error || !fs::is_directory(folder, error)) throw ServiceError::directoryCreationFailed(folder.string());
    } else if (!fs::is_directory(status)) {
        throw ServiceError::directoryCreationFailed(folder.string());
    }
    return folder;
}

// Writes the re-flowed file under a temporary name beside its final one; commit() renames it into
// place. Until then nobody sees a partial file, and a failed re-flow leaves nothing behind.
class OutputFile {
public:
    OutputFile(const fs::path& folder, const std::string& name)
        : final_(folder / name), temporary_(folder / ("." + name + ".part")) {
        stream_.open(temporary_, std::ios::binary | std::ios::trunc);
        if (!stream_.is_open()) throw ServiceError::failedToSaveFile();
    }

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    ~OutputFile() {
        if (committed_) return;
        stream_.close();
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }

    void write(std::string_view bytes) {
        stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!stream_) throw ServiceError::failedToSaveFile();
    }

    // A failure to flush or close means the file is incomplete; it is reported, never returned.
    fs::path commit() {
        stream_.close();
        if (stream_.fail()) throw ServiceError::failedToSaveFile();
        std::error_code error;
        fs::rename(temporary_, final_, error);
        if (error) throw ServiceError::failedToSaveFile();
        committed_ = true;
        return final_;
    }

private:
    fs::path final_;
    fs::path temporary_;
    std::ofstream stream_;
    bool committed_ = false;
};

// ---------------------------------------------------------------------------------------------
// The token path.

struct Candidate {
    std::string text;
    std::vector<SubtitleToken> tokens;
};

class TokenReflow {
public:
    TokenReflow(std::size_t maxWordsPerLine, std::size_t maxLinesPerCue)
        : maxWordsPerLine_(maxWordsPerLine), maxLinesPerCue_(maxLinesPerCue) {}

    // The cue's words, each timed by the tokens it was spoken as, appended to the flat word list.
    void addCue(const Subtitles::Cue& cue) {
        const std::int64_t cueStart = truncatedMilliseconds(cue.startTime);
        const std::int64_t cueEnd = truncatedMilliseconds(cue.endTime);

        std::optional<std::int64_t> earliestTokenStart;
        for (const SubtitleToken& token : cue.tokens) {
            if (token.startTime >= 0 && (!earliestTokenStart || token.startTime < *earliestTokenStart))
                earliestTokenStart = token.startTime;
        }
        const std::int64_t lowerBound = std::min(earliestTokenStart.value_or(cueStart), cueStart);

        std::vector<const SubtitleToken*> speech;
        for (const SubtitleToken& token : cue.tokens) {
            if (SRTModifierService::isControlToken(token.text)) continue;
            if (trimmedOfWhiteSpaceAndLineBreaks(token.text).empty()) continue;
            speech.push_back(&token);
        }

        std::vector<SubtitleToken> words = alignedWords(speech, cue.text);
        if (!words.empty()) {
            SubtitleToken& first = words.front();
            if (lowerBound < first.startTime) first.startTime = lowerBound;
            SubtitleToken& last = words.back();
            if (last.endTime < cueEnd && (last.text.empty() || !endsWithPunctuation(last.text))) last.endTime = cueEnd;
        }
        for (SubtitleToken& word : words) flat_.push_back(std::move(word));
    }

    // Groups at pauses, lines and cues, then cue times that meet and never go backwards.
    std::vector<Candidate> candidates() {
        std::vector<Candidate> result;
        for (std::vector<SubtitleToken>& group : groupsSplitAtPauses()) appendCandidates(group, result);
        makeContiguousAndMonotone(result);
        return result;
    }

private:
    // Pairs the cue's words with the tokens they were recognised as. The tokens need not match the
    // words piece for piece: a word takes tokens until their text spells it (ignoring case) or is at
    // least as long. Words past the last token are dropped, as are tokens past the last word.
    std::vector<SubtitleToken> alignedWords(const std::vector<const SubtitleToken*>& speech, std::string_view text) {
        const std::vector<std::string_view> words = wordsOf(text);
        std::vector<SubtitleToken> result;
        if (words.empty()) {
            // A cue without text keeps its tokens as the recogniser gave them.
            for (const SubtitleToken* token : speech) {
                SubtitleToken copy = *token;
                copy.text = SubtitlesText::validUTF8(copy.text);
                copy.startTime = clampedMilliseconds(copy.startTime);
                copy.endTime = clampedMilliseconds(copy.endTime);
                result.push_back(std::move(copy));
            }
            return result;
        }
        std::size_t cursor = 0;
        for (std::string_view word : words) {
            if (cursor >= speech.size()) break;  // speech ran out: this word and all later ones are dropped
            const std::string key = lowercased(trimmedOfWhiteSpace(word));
            const std::size_t keyLength = counter_.count(key);
            std::string spelled;
            std::vector<const SubtitleToken*> group;
            while (cursor < speech.size()) {
                const SubtitleToken* token = speech[cursor++];
                const std::string_view piece = trimmedOfWhiteSpace(token->text);
                if (piece.empty()) continue;
                spelled += piece;
                group.push_back(token);
                if (lowercased(spelled) == key || counter_.count(spelled) >= keyLength) break;
            }
            if (group.empty()) break;

            const SubtitleToken* endToken = group.back();
            for (auto it = group.rbegin(); it != group.rend(); ++it) {
                if (containsLetterOrDigit((*it)->text)) {
                    endToken = *it;
                    break;
                }
            }
            SubtitleToken wordToken;
            wordToken.text = SubtitlesText::validUTF8(word);
            wordToken.startTime = clampedMilliseconds(group.front()->startTime);
            wordToken.endTime = clampedMilliseconds(endToken->endTime);
            wordToken.probability = group.front()->probability;
            wordToken.logProbability = group.front()->logProbability;
            wordToken.timestampProbability = group.front()->timestampProbability;
            wordToken.timestampSumProbability = group.front()->timestampSumProbability;
            wordToken.voiceLength = 0;
            for (const SubtitleToken* token : group) wordToken.voiceLength += token->voiceLength;
            result.push_back(std::move(wordToken));
        }
        return result;
    }

    // A new group wherever a word starts more than 500 ms after the previous one ended. Blank and
    // control words are dropped here; their start still pulls the next word's start earlier.
    std::vector<std::vector<SubtitleToken>> groupsSplitAtPauses() {
        std::vector<std::vector<SubtitleToken>> groups;
        std::vector<SubtitleToken> current;
        std::optional<std::int64_t> pendingStart;
        std::optional<std::int64_t> previousEnd;
        for (SubtitleToken& token : flat_) {
            if (trimmedOfWhiteSpaceAndLineBreaks(token.text).empty() || SRTModifierService::isControlToken(token.text)) {
                if (token.startTime > 0) pendingStart = pendingStart ? std::min(*pendingStart, token.startTime) : token.startTime;
                continue;
            }
            if (pendingStart && *pendingStart < token.startTime) {
                token.startTime = *pendingStart;
                pendingStart.reset();
            }
            if (previousEnd && token.startTime - *previousEnd > 500) {
                groups.push_back(std::move(current));
                current.clear();
            }
            previousEnd = token.endTime;
            current.push_back(std::move(token));
        }
        if (!current.empty()) groups.push_back(std::move(current));
        flat_.clear();
        return groups;
    }

    // Fills lines word by word (a word is a token holding a letter or a digit; punctuation right
    // after a full line stays on it) and cues line by line.
    void appendCandidates(std::vector<SubtitleToken>& group, std::vector<Candidate>& result) const {
        std::vector<std::vector<SubtitleToken>> lines;
        std::vector<SubtitleToken> line;
        std::size_t wordsInLine = 0;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (containsLetterOrDigit(group[i].text)) ++wordsInLine;
            line.push_back(std::move(group[i]));
            if (wordsInLine != maxWordsPerLine_) continue;
            while (i + 1 < group.size() && isPunctuationOnly(group[i + 1].text)) line.push_back(std::move(group[++i]));
            lines.push_back(std::move(line));
            line.clear();
            wordsInLine = 0;
            if (lines.size() == maxLinesPerCue_) {
                result.push_back(candidateOf(lines));
                lines.clear();
            }
        }
        if (!line.empty()) lines.push_back(std::move(line));
        for (std::size_t first = 0; first < lines.size(); first += maxLinesPerCue_) {
            const std::size_t last = std::min(lines.size(), first + maxLinesPerCue_);
            std::vector<std::vector<SubtitleToken>> chunk(std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(first)),
                                                          std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(last)));
            result.push_back(candidateOf(chunk));
        }
    }

    static Candidate candidateOf(std::vector<std::vector<SubtitleToken>>& lines) {
        Candidate candidate;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            if (l > 0) candidate.text += '\n';
            for (std::size_t t = 0; t < lines[l].size(); ++t) {
                if (t > 0) candidate.text += ' ';
                candidate.text += lines[l][t].text;
                candidate.tokens.push_back(std::move(lines[l][t]));
            }
        }
        return candidate;
    }

    // Consecutive cues meet exactly: a gap goes to the later cue, an overlap is cut off the earlier
    // one. Recogniser timings can run backwards (overlapping transcription windows, odd token
    // times), so each start is also kept at or after the one before it; each cue then ends where
    // the next begins, and the last one no earlier than its own start. Without this a cue could end
    // before it starts, and such a file cannot be read back.
    static void makeContiguousAndMonotone(std::vector<Candidate>& candidates) {
        const std::size_t n = candidates.size();
        if (n == 0) return;
        std::vector<std::int64_t> starts(n);
        starts[0] = candidates[0].tokens.front().startTime;
        for (std::size_t i = 1; i < n; ++i) {
            starts[i] = std::min(candidates[i].tokens.front().startTime, candidates[i - 1].tokens.back().endTime);
        }
        starts[0] = std::max<std::int64_t>(starts[0], 0);
        for (std::size_t i = 1; i < n; ++i) starts[i] = std::max(starts[i], starts[i - 1]);

        for (std::size_t i = 0; i < n; ++i) candidates[i].tokens.front().startTime = starts[i];
        for (std::size_t i = 0; i + 1 < n; ++i) candidates[i].tokens.back().endTime = starts[i + 1];
        SubtitleToken& lastToken = candidates[n - 1].tokens.back();
        lastToken.endTime = std::max(lastToken.endTime, starts[n - 1]);
    }

    std::size_t maxWordsPerLine_;
    std::size_t maxLinesPerCue_;
    std::vector<SubtitleToken> flat_;
    CharacterCounter counter_;
};

// ---------------------------------------------------------------------------------------------
// The text path: each cue split by its words, its time shared evenly between the pieces.

void reflowByText(const std::vector<Subtitles::Cue>& cues, std::size_t maxWordsPerLine, std::size_t maxLinesPerCue,
                  OutputFile& file, std::vector<Subtitles::Cue>& result) {
    const Subtitles::Coder coder;
    std::int64_t position = 1;
    for (const Subtitles::Cue& cue : cues) {
        const std::vector<std::string_view> words = wordsOf(cue.text);
        if (words.empty()) continue;

        std::vector<std::string> lines;
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (i % maxWordsPerLine == 0) {
                lines.emplace_back();
            } else {
                lines.back() += ' ';
            }
            lines.back() += words[i];
        }
        std::vector<std::string> pieces;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i % maxLinesPerCue == 0) {
                pieces.emplace_back();
            } else {
                pieces.back() += '\n';
            }
            pieces.back() += lines[i];
        }

        // A cue that ends before it starts is taken as a point in time, so no piece runs backwards.
        const double start = clampedSeconds(cue.startTime.timeInSeconds);
        const double end = std::max(start, clampedSeconds(cue.endTime.timeInSeconds));
        const double step = (end - start) / static_cast<double>(pieces.size());
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const double pieceStart = start + step * static_cast<double>(k);
            const double pieceEnd = k + 1 == pieces.size() ? end : start + step * static_cast<double>(k + 1);
            Subtitles::Cue piece;
            piece.position = position++;
            piece.startTime = timeFromSeconds(pieceStart);
            piece.endTime = timeFromSeconds(pieceEnd);
            piece.text = SubtitlesText::validUTF8(pieces[k]);
            file.write(coder.encode(piece));
            file.write("\n");
            result.push_back(std::move(piece));
        }
    }
}

}  // namespace

// -------------------------------------------------------------------------------------------------

SRTModifierService::ServiceError::ServiceError(Kind kind, std::string payload, std::string description)
    : unaflow::LocalizedError(std::move(description)), kind_(kind), payload_(std::move(payload)) {}

SRTModifierService::ServiceError SRTModifierService::ServiceError::invalidParameters(std::string reason) {
    std::string description = "Invalid Parameters: " + reason;
    return ServiceError(Kind::invalidParameters, std::move(reason), std::move(description));
}

SRTModifierService::ServiceError SRTModifierService::ServiceError::directoryCreationFailed(std::string folderPath) {
    std::string description = "Directory Creation Failed: Unable to create or access directory at " + folderPath;
    return ServiceError(Kind::directoryCreationFailed, std::move(folderPath), std::move(description));
}

SRTModifierService::ServiceError SRTModifierService::ServiceError::failedToSaveFile() {
    return ServiceError(Kind::failedToSaveFile, {}, "Failed to save the modified SRT file.");
}

SRTModifierService::ServiceError SRTModifierService::ServiceError::encodingError() {
    return ServiceError(Kind::encodingError, {}, "Encoding Error: Unable to encode the modified SRT content.");
}

SRTModifierService::ServiceError SRTModifierService::ServiceError::fileReplacementFailed() {
    return ServiceError(Kind::fileReplacementFailed, {}, "File Replacement Error: Unable to overwrite the original file.");
}

SRTModifierService::ServiceError SRTModifierService::ServiceError::missingTokenData() {
    return ServiceError(Kind::missingTokenData, {},
                        "Token data is missing. This service requires token-level information for accurate processing.");
}

std::string SRTModifierService::ServiceError::caseDescription() const {
    switch (kind_) {
    case Kind::invalidParameters: return "invalidParameters(\"" + payload_ + "\")";
    case Kind::directoryCreationFailed: return "directoryCreationFailed(\"" + payload_ + "\")";
    case Kind::failedToSaveFile: return "failedToSaveFile";
    case Kind::encodingError: return "encodingError";
    case Kind::fileReplacementFailed: return "fileReplacementFailed";
    case Kind::missingTokenData: return "missingTokenData";
    }
    return "failedToSaveFile";
}

SRTModifierService::SRTModifierService()
    : SRTModifierService(Environment{[] { return platform::PlatformPaths::caches(); }, randomUUID}) {}

SRTModifierService::SRTModifierService(Environment environment) : environment_(std::move(environment)) {
    if (!environment_.cachesFolder) environment_.cachesFolder = [] { return platform::PlatformPaths::caches(); };
    if (!environment_.makeUUID) environment_.makeUUID = randomUUID;
}

bool SRTModifierService::isControlToken(std::string_view text) {
    if (text.empty() || text.front() != '[' || text.back() != ']') return false;
    static constexpr std::array<std::string_view, 10> markers{
        "[_BEG_]", "[_END_]", "[_EOT_]", "[_NO_SPEECH_]", "[_NOTIMESTAMP_]",
        "[_PAD_]", "[_MASK_]", "[_CLS_]", "[_SEP_]", "[_UNK_]"};
    const std::string upper = uppercased(text);
    if (std::find(markers.begin(), markers.end(), upper) != markers.end()) return true;
    const icu::UnicodeString subject = unicodeOf(upper);
    for (const auto& pattern : controlTokenPatterns()) {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(subject, status));
        if (U_FAILURE(status)) continue;
        if (matcher->find(status) && U_SUCCESS(status)) return true;
    }
    return false;
}

SRTModifierService::Result SRTModifierService::modifySubtitles(std::string_view fileName,
                                                               const std::vector<Subtitles::Cue>& cues,
                                                               int maxWordsPerLine, int maxLinesPerCue) const {
    if (maxWordsPerLine < 1 || maxLinesPerCue < 1)
        throw ServiceError::invalidParameters("maxWordsPerLine and maxLinesPerCue must be greater than 0.");
    const auto wordsPerLine = static_cast<std::size_t>(maxWordsPerLine);
    const auto linesPerCue = static_cast<std::size_t>(maxLinesPerCue);

    const bool hasTokens = std::any_of(cues.begin(), cues.end(), [](const Subtitles::Cue& cue) { return !cue.tokens.empty(); });

    const fs::path folder = preparedFolder(environment_);
    OutputFile file(folder, safeNameStem(fileName) + "_" + environment_.makeUUID() + ".srt");

    Result result;
    if (!hasTokens) {
        reflowByText(cues, wordsPerLine, linesPerCue, file, result.cues);
    } else {
        TokenReflow reflow(wordsPerLine, linesPerCue);
        for (const Subtitles::Cue& cue : cues) {
            if (cue.tokens.empty()) throw ServiceError::missingTokenData();
            reflow.addCue(cue);
        }
        std::vector<Candidate> candidates = reflow.candidates();
        const Subtitles::Coder coder;
        result.cues.reserve(candidates.size());
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            Candidate& candidate = candidates[i];
            Subtitles::Cue cue;
            cue.position = static_cast<std::int64_t>(i + 1);
            cue.startTime = timeFromMilliseconds(candidate.tokens.front().startTime);
            cue.endTime = timeFromMilliseconds(candidate.tokens.back().endTime);
            cue.text = std::move(candidate.text);
            cue.tokens = std::move(candidate.tokens);
            file.write(coder.encode(cue));
            file.write("\n");
            result.cues.push_back(std::move(cue));
        }
    }

    result.url = file.commit();
    Subtitles::sortCuesByStartTime(result.cues);
    return result;
}

}  // namespace captions
