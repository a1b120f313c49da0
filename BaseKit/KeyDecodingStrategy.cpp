/*
 * Rewrites a snake-case key as camel case: outer underscores are set aside, the body between them
 * is split into words, and the words are joined again with ICU capitalising those after the first.
 * Splitting on bytes is sound for UTF-8, where an underscore byte never occurs inside a longer
 * character.
 */
#include "BaseKit/KeyDecodingStrategy.h"

#include <vector>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "BaseKit/ICUText.h"

namespace basekit {
namespace {

// Upper-case first letter, lower-case rest, by Unicode's full case mappings.
std::string capitalizedWord(std::string_view word) {
    const icu::UnicodeString text = unicodeString(word);
    if (text.isEmpty()) return {};
    // A first letter may take two UTF-16 units; cutting after one would split the surrogate pair.
    const int32_t firstLength = U16_LENGTH(text.char32At(0));
    icu::UnicodeString first(text, 0, firstLength);
    icu::UnicodeString rest(text, firstLength);
    // The root locale keeps keys independent of the machine's language; Turkish rules would give
    // "id" a dotted capital I.
    first.toUpper(icu::Locale::getRoot());
    rest.toLower(icu::Locale::getRoot());
    return utf8String(first.append(rest));
}

}  // namespace

std::string convertFromSnakeCase(std::string_view key) {
    const auto firstWordCharacter = key.find_first_not_of('_');
    if (firstWordCharacter == std::string_view::npos) return std::string(key);
    const auto lastWordCharacter = key.find_last_not_of('_');
    const std::string_view leading = key.substr(0, firstWordCharacter);
    const std::string_view body = key.substr(firstWordCharacter, lastWordCharacter - firstWordCharacter + 1);
    const std::string_view trailing = key.substr(lastWordCharacter + 1);

    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= body.size()) {
        const auto end = body.find('_', start);
        const auto word = body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Doubled underscores produce empty words, which are dropped: "a__b" becomes "aB".
        if (!word.empty()) words.push_back(word);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Returns before any case change, so "_URL_" keeps its letters.
    if (words.size() <= 1) return std::string(key);

    std::string result(leading);
    // The first word keeps its case too: "URL_path" becomes "URLPath".
    result += words.front();
    for (std::size_t i = 1; i < words.size(); ++i) result += capitalizedWord(words[i]);
    result += trailing;
    return result;
}

}  // namespace basekit
