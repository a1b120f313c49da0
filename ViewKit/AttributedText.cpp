/*
 * Keeps a text with its styling as a list of runs, each holding a length and its attributes, and
 * offers searching, restyling, replacing and trimming on top. The runs cover the text from end to
 * end in UTF-16 units, so a run's position is the sum of the lengths before it. Edits split runs
 * at the range's borders, change the runs between them, then merge equal neighbours. The free
 * functions that return a styled text work on a copy and leave their receiver unchanged.
 */
#include "ViewKit/AttributedText.h"

#include <QChar>
#include <QFontMetricsF>
#include <utility>

namespace basekit {

AttributedText::AttributedText(QString text, TextAttributes attributes) : text_(std::move(text)) {
    // An empty text has no runs at all, so no zero-length run is stored.
    if (!text_.isEmpty()) runs_.push_back({text_.size(), std::move(attributes)});
}

std::vector<StyledRun> AttributedText::runs() const {
    std::vector<StyledRun> result;
    qsizetype location = 0;
    for (const auto& run : runs_) {
        result.push_back({{location, run.length}, run.attributes});
        location += run.length;
    }
    return result;
}

TextAttributes AttributedText::attributesAt(qsizetype position) const {
    qsizetype location = 0;
    for (const auto& run : runs_) {
        if (position < location + run.length) return run.attributes;
        location += run.length;
    }
    // Reached for a position at or past the end, and for an empty text: no attribute is set.
    return {};
}

// Returns the index of the run that starts at `position` (runs_.size() at the end of the text).
std::size_t AttributedText::splitAt(qsizetype position) {
    qsizetype location = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (position == location) return i;
        const qsizetype end = location + runs_[i].length;
        if (position < end) {
            // With runs of 5 and 3 units, position 2 gives runs of 2, 3 and 3 and returns 1. Both
            // halves keep the same attributes, so a split alone changes no styling.
            Run tail{end - position, runs_[i].attributes};
            runs_[i].length = position - location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        location = end;
    }
    return runs_.size();
}

void AttributedText::coalesce() {
    std::vector<Run> merged;
    for (auto& run : runs_) {
        // Deleting text leaves a run of length 0; it is dropped so that it cannot keep equal
        // neighbours apart.
        if (run.length == 0) continue;
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().length += run.length;
        else
            merged.push_back(std::move(run));
    }
    runs_ = std::move(merged);
}

void AttributedText::addAttributes(TextRange range, const TextAttributes& attributes) {
    if (range.length <= 0) return;
    // The start is split before the end: the second split inserts only behind the first border, so
    // `first` stays valid. The other way round, splitting the start could shift `last` by one.
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.upperBound());
    for (std::size_t i = first; i < last; ++i) {
        auto& target = runs_[i].attributes;
        // Attributes that are not set leave the run's own value in place, so styles can be added
        // one after another.
        if (attributes.font) target.font = attributes.font;
        if (attributes.color) target.color = attributes.color;
        if (attributes.underlineStyle) target.underlineStyle = attributes.underlineStyle;
        if (attributes.paragraphStyle) target.paragraphStyle = attributes.paragraphStyle;
    }
    coalesce();
}

void AttributedText::replaceCharacters(TextRange range, const QString& replacement) {
    // New text takes the style of the first replaced character; a pure insertion takes that of the
    // character before it, or at the start that of the first character. This is read before the
    // runs change. The range is expected to lie within the text, because runs and text are edited
    // separately and their lengths must agree.
    TextAttributes inherited;
    if (range.length > 0)
        inherited = attributesAt(range.location);
    else if (range.location > 0)
        inherited = attributesAt(range.location - 1);
    else
        inherited = attributesAt(0);
    const std::size_t first = splitAt(range.location);
    const std::size_t last = splitAt(range.upperBound());
    // For runs of 5 and 3 units and range {4, 2}, the splits give 4, 1, 1 and 2, and the middle
    // two go. A replacement of 3 units makes 4, 3 and 2; the first two share a style and merge
    // into 7.
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first), runs_.begin() + static_cast<std::ptrdiff_t>(last));
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), Run{replacement.size(), std::move(inherited)});
    text_.replace(range.location, range.length, replacement);
    coalesce();
}

std::vector<TextRange> ranges(QStringView text, QStringView of, Qt::CaseSensitivity options) {
    std::vector<TextRange> result;
    // An empty search text would match without moving `start` forward, so the loop would not end.
    if (text.isEmpty() || of.isEmpty()) return result;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype found = text.indexOf(of, start, options);
        if (found < 0) break;
        result.push_back({found, of.size()});
        // Continues behind the match, so matches never overlap: "aa" in "aaaa" is found at 0 and
        // 2, not at 1.
        start = found + of.size();
    }
    return result;
}

std::vector<qsizetype> indices(QStringView text, QStringView of, Qt::CaseSensitivity options) {
    std::vector<qsizetype> result;
    for (const auto& range : ranges(text, of, options)) result.push_back(range.location);
    return result;
}

std::vector<qsizetype> endIndices(QStringView text, QStringView of, Qt::CaseSensitivity options) {
    std::vector<qsizetype> result;
    for (const auto& range : ranges(text, of, options)) result.push_back(range.upperBound());
    return result;
}

std::optional<qsizetype> index(QStringView text, QStringView of, Qt::CaseSensitivity options) {
    // indexOf() finds an empty text at once; here it counts as absent, in line with ranges().
    if (of.isEmpty()) return std::nullopt;
    const qsizetype found = text.indexOf(of, 0, options);
    if (found < 0) return std::nullopt;
    return found;
}

std::optional<qsizetype> endIndex(QStringView text, QStringView of, Qt::CaseSensitivity options) {
    const auto found = index(text, of, options);
    if (!found) return std::nullopt;
    // One past the last matched unit, so it can serve as the location of what follows.
    return *found + of.size();
}

qreal widthOfString(const QString& text, const QFont& usingFont) {
    return QFontMetricsF(usingFont).horizontalAdvance(text);
}

namespace {

AttributedText styleEveryOccurrence(const AttributedText& receiver, QStringView of, const TextAttributes& attributes) {
    AttributedText copy = receiver;
    // Adding attributes leaves the characters alone, so ranges found in the receiver stay valid in
    // the copy.
    for (const auto& range : ranges(receiver.text(), of)) copy.addAttributes(range, attributes);
    return copy;
}

}  // namespace

AttributedText setFont(const AttributedText& receiver, QStringView for_, const QFont& font) {
    return styleEveryOccurrence(receiver, for_, {.font = font});
}

AttributedText setColor(const AttributedText& receiver, QStringView for_, const captions::Color& color) {
    return styleEveryOccurrence(receiver, for_, {.color = color});
}

AttributedText makeUnderscored(const AttributedText& receiver, QStringView text) {
    return styleEveryOccurrence(receiver, text, {.underlineStyle = 2});
}

AttributedText setFont(const AttributedText& receiver, const std::vector<QString>& for_, const QFont& font) {
    AttributedText copy = receiver;
    // Where occurrences of different entries overlap, the later entry's font wins.
    for (const auto& text : for_)
        for (const auto& range : ranges(receiver.text(), text)) copy.addAttributes(range, {.font = font});
    return copy;
}

AttributedText changeLine(const AttributedText& receiver, double height, double spacing) {
    AttributedText copy = receiver;
    // Replaces the paragraph style of the whole text and keeps font, colour and underline. An
    // empty text stays as it is, since addAttributes() ignores a range of length 0.
    copy.addAttributes({0, copy.text().size()}, {.paragraphStyle = ParagraphStyle{height, height, spacing}});
    return copy;
}

AttributedText replaceSubstring(const AttributedText& receiver, TextRange in, const QString& with) {
    AttributedText copy = receiver;
    copy.replaceCharacters(in, with);
    return copy;
}

CharacterSet whitespaceCharacterSet() {
    return [](char32_t c) { return QChar::isSpace(c); };
}

void trimCharactersInSet(AttributedText& text, const CharacterSet& charSet) {
    while (!text.text().isEmpty()) {
        const QString& s = text.text();
        // A surrogate pair is tested as one code point and removed as a whole, so trimming never
        // leaves half a character; a lone surrogate is tested by its own value.
        const qsizetype width = (s.size() > 1 && s[0].isHighSurrogate() && s[1].isLowSurrogate()) ? 2 : 1;
        const char32_t c = width == 2 ? QChar::surrogateToUcs4(s[0], s[1]) : s[0].unicode();
        if (!charSet(c)) break;
        // Removal goes through replaceCharacters(), so the runs shrink with the text and the
        // remaining characters keep their styles.
        text.replaceCharacters({0, width}, {});
    }
    // The same from the end, looking for the low surrogate last; skipped when the first loop has
    // removed everything.
    while (!text.text().isEmpty()) {
        const QString& s = text.text();
        const qsizetype n = s.size();
        const qsizetype width = (n > 1 && s[n - 1].isLowSurrogate() && s[n - 2].isHighSurrogate()) ? 2 : 1;
        const char32_t c = width == 2 ? QChar::surrogateToUcs4(s[n - 2], s[n - 1]) : s[n - 1].unicode();
        if (!charSet(c)) break;
        text.replaceCharacters({n - width, width}, {});
    }
}

AttributedText attributedStringByTrimmingCharacterSet(const AttributedText& receiver, const CharacterSet& charSet) {
    AttributedText copy = receiver;
    trimCharactersInSet(copy, charSet);
    return copy;
}

}  // namespace basekit
