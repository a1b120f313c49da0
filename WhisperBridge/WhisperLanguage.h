#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace whisper {

// The languages the recogniser knows, in its order. A case is identified by its raw value, the code
// the recogniser understands: the two-letter ISO 639-1 code, except "auto" (detect the language),
// "iw" for Hebrew, "haw" for Hawaiian and "jw" for Javanese. Its display name is the case name
// ("auto" for auto_, whose name a C++ keyword takes).
enum class WhisperLanguage {
    auto_, english, chinese, german, spanish, russian, korean, french, japanese, portuguese,
    turkish, polish, catalan, dutch, arabic, swedish, italian, indonesian, hindi, finnish,
    vietnamese, hebrew, ukrainian, greek, malay, czech, romanian, danish, hungarian, tamil,
    norwegian, thai, urdu, croatian, bulgarian, lithuanian, latin, maori, malayalam, welsh,
    slovak, telugu, persian, latvian, bengali, serbian, azerbaijani, slovenian, kannada, estonian,
    macedonian, breton, basque, icelandic, armenian, nepali, mongolian, bosnian, kazakh, albanian,
    swahili, galician, marathi, punjabi, sinhala, khmer, shona, yoruba, somali, afrikaans,
    occitan, georgian, belarusian, tajik, sindhi, gujarati, amharic, yiddish, lao, uzbek,
    faroese, haitian, pashto, turkmen, nynorsk, maltese, sanskrit, luxembourgish, myanmar, tibetan,
    tagalog, malagasy, assamese, tatar, hawaiian, lingala, hausa, bashkir, javanese, sundanese,
};

inline constexpr std::size_t whisperLanguageCount = 100;

// Every case in declaration order.
const std::array<WhisperLanguage, whisperLanguageCount>& allWhisperLanguages();

// The code the recogniser understands ("en", "iw", "auto").
std::string_view rawValue(WhisperLanguage language);
// The case name ("english").
std::string_view displayName(WhisperLanguage language);
// The case whose raw value is `rawValue`; nothing for any other text ("he" included).
std::optional<WhisperLanguage> whisperLanguage(std::string_view rawValue);

}  // namespace whisper
