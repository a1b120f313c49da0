#include "Modules/Captions/Core/SRTModifierService.h"

#include <cctype>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "BaseKit/ICUText.h"
#include "BaseKit/UnicodeText.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/PlatformPaths.h"
#include "Platform/RandomUUID.h"

namespace captions {

namespace fs = std::filesystem;

namespace {

using ServiceError = SRTModifierService::ServiceError;

// ---------------------------------------------------------------------------------------------
// Text. The character classes are basekit's; the re-flow's line breaks include VT and FF (a word
// never spans them), unlike the line ends of a file.

using basekit::isLetterOrDigit;
using basekit::isMark;
using basekit::isPunctuation;
using basekit::isWhiteSpace;
using basekit::isWhiteSpaceOrLineBreak;
using basekit::lowercased;
using basekit::trimmingWhiteSpace;
using basekit::trimmingWhiteSpaceAndLineBreaks;
using basekit::uppercased;

// The pieces of `text` between runs of white space and line breaks; no empty pieces.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t index = 0;
    std::size_t wordStart = std::string_view::npos;
    while (index < text.size()) {
        const std::size_t at = index;
        if (isWhiteSpaceOrLineBreak(basekit::nextCodePoint(text, index))) {
            if (wordStart != std::string_view::npos) words.push_back(text.substr(wordStart, at - wordStart));
            wordStart = std::string_view::npos;
        } else if (wordStart == std::string_view::npos) {
            wordStart = at;
        }
    }
    if (wordStart != std::string_view::npos) words.push_back(text.substr(wordStart));
    return words;
}

template <class Predicate>
bool anyCodePoint(std::string_view text, Predicate predicate) {
    std::size_t index = 0;
    while (index < text.size()) {
        if (predicate(basekit::nextCodePoint(text, index))) return true;
    }
    return false;
}

bool containsLetterOrDigit(std::string_view text) { return anyCodePoint(text, isLetterOrDigit); }

// Non-empty once spaces are trimmed, and nothing but punctuation and white space: a dash or a comma
// that belongs to the end of the line before it.
bool isPunctuationOnly(std::string_view text) {
    if (trimmingWhiteSpace(text).empty()) return false;
    return !anyCodePoint(text, [](std::int32_t c) { return !isPunctuation(c) && !isWhiteSpaceOrLineBreak(c); });
}

// Whether the last character (its base, past any combining marks) is punctuation.
bool endsWithPunctuation(std::string_view text) {
    std::size_t index = text.size();
    while (index > 0) {
        std::size_t previous = index;
        const std::int32_t c = basekit::previousCodePoint(text, 0, previous);
        if (!isMark(c)) return isPunctuation(c);
        index = previous;
    }
    return false;
}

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
            compiled[i].reset(icu::RegexPattern::compile(basekit::unicodeString(sources[i]), 0, parseError, status));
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
    stem.resize(basekit::utf8Prefix(stem, maxStemBytes).size());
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
            if (trimmingWhiteSpaceAndLineBreaks(token.text).empty()) continue;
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
                copy.text = basekit::repairedUTF8(copy.text);
                copy.startTime = clampedMilliseconds(copy.startTime);
                copy.endTime = clampedMilliseconds(copy.endTime);
                result.push_back(std::move(copy));
            }
            return result;
        }
        std::size_t cursor = 0;
        for (std::string_view word : words) {
            if (cursor >= speech.size()) break;  // speech ran out: this word and all later ones are dropped
            const std::string key = lowercased(trimmingWhiteSpace(word));
            const std::size_t keyLength = counter_.count(key);
            std::string spelled;
            std::vector<const SubtitleToken*> group;
            while (cursor < speech.size()) {
                const SubtitleToken* token = speech[cursor++];
                const std::string_view piece = trimmingWhiteSpace(token->text);
                if (piece.empty()) continue;
                spelled += piece;
                group.push_back(token);
                if (counter_.count(spelled) >= keyLength || spellsWord(spelled, word, key)) break;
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
            wordToken.text = basekit::repairedUTF8(word);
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

    // Whether the tokens so far spell `word` (whose lower case is `key`), ignoring case. Most tokens
    // spell a word piece by piece: a proper prefix of the word cannot lower to the word's lower case
    // (every character lowers to at least one, and only the form of a final sigma depends on what
    // follows), so only other spellings need the case mapping. Called after the grapheme count, as
    // the two tests of a word's end are independent.
    static bool spellsWord(std::string_view spelled, std::string_view word, std::string_view key) {
        if (spelled == word) return true;
        // Cut between two characters (not inside one, where a broken sequence could read alike).
        if (word.starts_with(spelled) && (static_cast<unsigned char>(word[spelled.size()]) & 0xC0u) != 0x80u) return false;
        return lowercased(spelled) == key;
    }

    // A new group wherever a word starts more than 500 ms after the previous one ended. Blank and
    // control words are dropped here; their start still pulls the next word's start earlier.
    std::vector<std::vector<SubtitleToken>> groupsSplitAtPauses() {
        std::vector<std::vector<SubtitleToken>> groups;
        std::vector<SubtitleToken> current;
        std::optional<std::int64_t> pendingStart;
        std::optional<std::int64_t> previousEnd;
        for (SubtitleToken& token : flat_) {
            if (trimmingWhiteSpaceAndLineBreaks(token.text).empty() || SRTModifierService::isControlToken(token.text)) {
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
    basekit::GraphemeCounter counter_;
};

// ---------------------------------------------------------------------------------------------
// The text path: each cue split by its words, its time shared evenly between the pieces.

void reflowByText(const std::vector<Subtitles::Cue>& cues, std::size_t maxWordsPerLine, std::size_t maxLinesPerCue,
                  platform::AtomicFileWriter& file, std::vector<Subtitles::Cue>& result) {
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
            piece.text = basekit::repairedUTF8(pieces[k]);
            file.write(coder.encode(piece));
            file.write("\n");
            result.push_back(std::move(piece));
        }
    }
}

void writeCues(const std::vector<Subtitles::Cue>& cues, bool hasTokens, std::size_t wordsPerLine, std::size_t linesPerCue,
               platform::AtomicFileWriter& file, std::vector<Subtitles::Cue>& out) {
    if (!hasTokens) {
        reflowByText(cues, wordsPerLine, linesPerCue, file, out);
    } else {
        TokenReflow reflow(wordsPerLine, linesPerCue);
        for (const Subtitles::Cue& cue : cues) {
            if (cue.tokens.empty()) throw ServiceError::missingTokenData();
            reflow.addCue(cue);
        }
        std::vector<Candidate> candidates = reflow.candidates();
        const Subtitles::Coder coder;
        out.reserve(candidates.size());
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
            out.push_back(std::move(cue));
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
    : SRTModifierService(Environment{[] { return platform::PlatformPaths::caches(); }, platform::randomUUIDString}) {}

SRTModifierService::SRTModifierService(Environment environment) : environment_(std::move(environment)) {
    if (!environment_.cachesFolder) environment_.cachesFolder = [] { return platform::PlatformPaths::caches(); };
    if (!environment_.makeUUID) environment_.makeUUID = platform::randomUUIDString;
}

bool SRTModifierService::isReflowFileName(std::string_view name) {
    // "_" + 8-4-4-4-12 hexadecimal digits + ".srt", after a stem of at least one byte.
    constexpr std::size_t uuidLength = 36;
    constexpr std::string_view extension = ".srt";
    if (name.size() < 1 + 1 + uuidLength + extension.size() || !name.ends_with(extension)) return false;
    const std::string_view uuid = name.substr(name.size() - extension.size() - uuidLength, uuidLength);
    if (name[name.size() - extension.size() - uuidLength - 1] != '_') return false;
    for (std::size_t i = 0; i < uuid.size(); ++i) {
        const char c = uuid[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (c == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::size_t SRTModifierService::removeEarlierFiles(const fs::path& kept) const {
    std::error_code error;
    const fs::path folder = environment_.cachesFolder();
    if (folder.empty()) return 0;
    std::size_t removed = 0;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& path = entry->path();
        std::error_code ignored;
        if (!entry->is_regular_file(ignored) || !isReflowFileName(path.filename().string())) continue;
        if (!kept.empty() && fs::equivalent(path, kept, ignored)) continue;
        if (fs::remove(path, ignored)) ++removed;
    }
    return removed;
}

bool SRTModifierService::isControlToken(std::string_view text) {
    if (text.empty() || text.front() != '[' || text.back() != ']') return false;
    static constexpr std::array<std::string_view, 10> markers{
        "[_BEG_]", "[_END_]", "[_EOT_]", "[_NO_SPEECH_]", "[_NOTIMESTAMP_]",
        "[_PAD_]", "[_MASK_]", "[_CLS_]", "[_SEP_]", "[_UNK_]"};
    const std::string upper = uppercased(text);
    if (std::find(markers.begin(), markers.end(), upper) != markers.end()) return true;
    const icu::UnicodeString subject = basekit::unicodeString(upper);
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
    Result result;
    try {
        platform::AtomicFileWriter file(folder / (safeNameStem(fileName) + "_" + environment_.makeUUID() + ".srt"));
        writeCues(cues, hasTokens, wordsPerLine, linesPerCue, file, result.cues);
        file.commit();
        result.url = file.destination();
    } catch (const platform::AtomicFileWriter::Error&) {
        throw ServiceError::failedToSaveFile();
    }
    Subtitles::sortCuesByStartTime(result.cues);
    return result;
}

}  // namespace captions
