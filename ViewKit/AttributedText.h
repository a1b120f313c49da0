#pragma once

#include <QFont>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

#include "Modules/Captions/Core/Color.h"

namespace basekit {

// Positions and lengths count UTF-16 code units of the plain text. The text is held as a QString so
// that these are plain indices into it, the same units the rich-text ranges of the original used.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype upperBound() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct ParagraphStyle {
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    double lineSpacing = 0;
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// An absent member means the run does not carry that attribute, which differs from carrying a default.
// Every member has an initializer so that designated initializers may name just the ones they set.
struct TextAttributes {
    std::optional<QFont> font{};
    std::optional<captions::Color> color{};
    std::optional<int> underlineStyle{};
    std::optional<ParagraphStyle> paragraphStyle{};
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

struct StyledRun {
    TextRange range;
    TextAttributes attributes;
    friend bool operator==(const StyledRun&, const StyledRun&) = default;
};

// Plain text with styled runs covering all of it; adjacent runs with equal attributes are merged, so
// two values with the same text and styling compare equal however they were built.
class AttributedText {
public:
    AttributedText() = default;
    explicit AttributedText(QString text, TextAttributes attributes = {});

    const QString& text() const { return text_; }
    std::vector<StyledRun> runs() const;
    TextAttributes attributesAt(qsizetype position) const;

    // Sets only the members present in `attributes`; the others keep their values.
    void addAttributes(TextRange range, const TextAttributes& attributes);
    // The new characters take the attributes of the first replaced one, or of the one before an
    // empty range, as a rich-text replace does. The range must lie within the text.
    void replaceCharacters(TextRange range, const QString& replacement);

    friend bool operator==(const AttributedText&, const AttributedText&) = default;

private:
    struct Run {
        qsizetype length = 0;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };
    std::size_t splitAt(qsizetype position);
    void coalesce();

    QString text_;
    std::vector<Run> runs_;
};

// Non-overlapping occurrences left to right; an empty text or an empty search text finds nothing.
std::vector<TextRange> ranges(QStringView text, QStringView of, Qt::CaseSensitivity options = Qt::CaseSensitive);
std::vector<qsizetype> indices(QStringView text, QStringView of, Qt::CaseSensitivity options = Qt::CaseSensitive);
std::vector<qsizetype> endIndices(QStringView text, QStringView of, Qt::CaseSensitivity options = Qt::CaseSensitive);
std::optional<qsizetype> index(QStringView text, QStringView of, Qt::CaseSensitivity options = Qt::CaseSensitive);
std::optional<qsizetype> endIndex(QStringView text, QStringView of, Qt::CaseSensitivity options = Qt::CaseSensitive);

// Needs a QGuiApplication, as any font measuring does.
qreal widthOfString(const QString& text, const QFont& usingFont);

// Where nothing matches these return the receiver unchanged.
AttributedText setFont(const AttributedText& receiver, QStringView for_, const QFont& font);
AttributedText setColor(const AttributedText& receiver, QStringView for_, const captions::Color& color);
// Underline style 2 is the thick underline.
AttributedText makeUnderscored(const AttributedText& receiver, QStringView text);

AttributedText setFont(const AttributedText& receiver, const std::vector<QString>& for_, const QFont& font);
// Replaces any earlier paragraph style over the whole text.
AttributedText changeLine(const AttributedText& receiver, double height, double spacing);
// The range must lie within the text; it is not checked.
AttributedText replaceSubstring(const AttributedText& receiver, TextRange in, const QString& with);

// Membership is decided per code point, so a surrogate pair is trimmed or kept whole.
using CharacterSet = std::function<bool(char32_t)>;
CharacterSet whitespaceCharacterSet();
// Characters of the set inside the text stay; only the two ends are trimmed.
void trimCharactersInSet(AttributedText& text, const CharacterSet& charSet);
AttributedText attributedStringByTrimmingCharacterSet(const AttributedText& receiver, const CharacterSet& charSet);

}  // namespace basekit
