/*
 * Maps each language case to its display name and its recogniser code, and maps a code back to its
 * case, all from one constant table. Going from a case to text is a direct index into that table,
 * so it relies on row order matching the enum's declaration order. Going from text to a case scans
 * the rows and compares codes, so it doesn't depend on the order. The list of all cases is built
 * from the same rows on first use. Nothing changes after that, so calls need no particular order
 * and no locking.
 */
#include "WhisperBridge/WhisperLanguage.h"

namespace whisper {

namespace {

// One row of the table. Both views point at string literals, so they stay valid for the whole
// program and the text behind them ends in a null character.
struct Entry {
    // Repeats what the row's position already says; the list of all cases and the search by code
    // read it, while the lookup by case goes by position alone.
    WhisperLanguage language;
    std::string_view name;
    std::string_view code;
};

// In declaration order, so that a case's number is its place here.
constexpr std::array<Entry, whisperLanguageCount> entries{{
    {WhisperLanguage::auto_, "auto", "auto"},
    {WhisperLanguage::english, "english", "en"},
    {WhisperLanguage::chinese, "chinese", "zh"},
    {WhisperLanguage::german, "german", "de"},
    {WhisperLanguage::spanish, "spanish", "es"},
    {WhisperLanguage::russian, "russian", "ru"},
    {WhisperLanguage::korean, "korean", "ko"},
    {WhisperLanguage::french, "french", "fr"},
    {WhisperLanguage::japanese, "japanese", "ja"},
    {WhisperLanguage::portuguese, "portuguese", "pt"},
    {WhisperLanguage::turkish, "turkish", "tr"},
    {WhisperLanguage::polish, "polish", "pl"},
    {WhisperLanguage::catalan, "catalan", "ca"},
    {WhisperLanguage::dutch, "dutch", "nl"},
    {WhisperLanguage::arabic, "arabic", "ar"},
    {WhisperLanguage::swedish, "swedish", "sv"},
    {WhisperLanguage::italian, "italian", "it"},
    {WhisperLanguage::indonesian, "indonesian", "id"},
    {WhisperLanguage::hindi, "hindi", "hi"},
    {WhisperLanguage::finnish, "finnish", "fi"},
    {WhisperLanguage::vietnamese, "vietnamese", "vi"},
    {WhisperLanguage::hebrew, "hebrew", "iw"},
    {WhisperLanguage::ukrainian, "ukrainian", "uk"},
    {WhisperLanguage::greek, "greek", "el"},
    {WhisperLanguage::malay, "malay", "ms"},
    {WhisperLanguage::czech, "czech", "cs"},
    {WhisperLanguage::romanian, "romanian", "ro"},
    {WhisperLanguage::danish, "danish", "da"},
    {WhisperLanguage::hungarian, "hungarian", "hu"},
    {WhisperLanguage::tamil, "tamil", "ta"},
    {WhisperLanguage::norwegian, "norwegian", "no"},
    {WhisperLanguage::thai, "thai", "th"},
    {WhisperLanguage::urdu, "urdu", "ur"},
    {WhisperLanguage::croatian, "croatian", "hr"},
    {WhisperLanguage::bulgarian, "bulgarian", "bg"},
    {WhisperLanguage::lithuanian, "lithuanian", "lt"},
    {WhisperLanguage::latin, "latin", "la"},
    {WhisperLanguage::maori, "maori", "mi"},
    {WhisperLanguage::malayalam, "malayalam", "ml"},
    {WhisperLanguage::welsh, "welsh", "cy"},
    {WhisperLanguage::slovak, "slovak", "sk"},
    {WhisperLanguage::telugu, "telugu", "te"},
    {WhisperLanguage::persian, "persian", "fa"},
    {WhisperLanguage::latvian, "latvian", "lv"},
    {WhisperLanguage::bengali, "bengali", "bn"},
    {WhisperLanguage::serbian, "serbian", "sr"},
    {WhisperLanguage::azerbaijani, "azerbaijani", "az"},
    {WhisperLanguage::slovenian, "slovenian", "sl"},
    {WhisperLanguage::kannada, "kannada", "kn"},
    {WhisperLanguage::estonian, "estonian", "et"},
    {WhisperLanguage::macedonian, "macedonian", "mk"},
    {WhisperLanguage::breton, "breton", "br"},
    {WhisperLanguage::basque, "basque", "eu"},
    {WhisperLanguage::icelandic, "icelandic", "is"},
    {WhisperLanguage::armenian, "armenian", "hy"},
    {WhisperLanguage::nepali, "nepali", "ne"},
    {WhisperLanguage::mongolian, "mongolian", "mn"},
    {WhisperLanguage::bosnian, "bosnian", "bs"},
    {WhisperLanguage::kazakh, "kazakh", "kk"},
    {WhisperLanguage::albanian, "albanian", "sq"},
    {WhisperLanguage::swahili, "swahili", "sw"},
    {WhisperLanguage::galician, "galician", "gl"},
    {WhisperLanguage::marathi, "marathi", "mr"},
    {WhisperLanguage::punjabi, "punjabi", "pa"},
    {WhisperLanguage::sinhala, "sinhala", "si"},
    {WhisperLanguage::khmer, "khmer", "km"},
    {WhisperLanguage::shona, "shona", "sn"},
    {WhisperLanguage::yoruba, "yoruba", "yo"},
    {WhisperLanguage::somali, "somali", "so"},
    {WhisperLanguage::afrikaans, "afrikaans", "af"},
    {WhisperLanguage::occitan, "occitan", "oc"},
    {WhisperLanguage::georgian, "georgian", "ka"},
    {WhisperLanguage::belarusian, "belarusian", "be"},
    {WhisperLanguage::tajik, "tajik", "tg"},
    {WhisperLanguage::sindhi, "sindhi", "sd"},
    {WhisperLanguage::gujarati, "gujarati", "gu"},
    {WhisperLanguage::amharic, "amharic", "am"},
    {WhisperLanguage::yiddish, "yiddish", "yi"},
    {WhisperLanguage::lao, "lao", "lo"},
    {WhisperLanguage::uzbek, "uzbek", "uz"},
    {WhisperLanguage::faroese, "faroese", "fo"},
    {WhisperLanguage::haitian, "haitian", "ht"},
    {WhisperLanguage::pashto, "pashto", "ps"},
    {WhisperLanguage::turkmen, "turkmen", "tk"},
    {WhisperLanguage::nynorsk, "nynorsk", "nn"},
    {WhisperLanguage::maltese, "maltese", "mt"},
    {WhisperLanguage::sanskrit, "sanskrit", "sa"},
    {WhisperLanguage::luxembourgish, "luxembourgish", "lb"},
    {WhisperLanguage::myanmar, "myanmar", "my"},
    {WhisperLanguage::tibetan, "tibetan", "bo"},
    {WhisperLanguage::tagalog, "tagalog", "tl"},
    {WhisperLanguage::malagasy, "malagasy", "mg"},
    {WhisperLanguage::assamese, "assamese", "as"},
    {WhisperLanguage::tatar, "tatar", "tt"},
    {WhisperLanguage::hawaiian, "hawaiian", "haw"},
    {WhisperLanguage::lingala, "lingala", "ln"},
    {WhisperLanguage::hausa, "hausa", "ha"},
    {WhisperLanguage::bashkir, "bashkir", "ba"},
    {WhisperLanguage::javanese, "javanese", "jw"},
    {WhisperLanguage::sundanese, "sundanese", "su"},
}};

// The case's number is used as the index without a range check: hebrew is 21, so it reads the row
// holding "hebrew" and "iw". A number outside 0 to 99, cast into the enum, would read past the
// table. A row inserted or moved here but not in the enum would silently give later cases another
// language's name and code.
const Entry& entry(WhisperLanguage language) { return entries[static_cast<std::size_t>(language)]; }

}  // namespace

const std::array<WhisperLanguage, whisperLanguageCount>& allWhisperLanguages() {
    // Built once, on the first call, and the language guarantees that concurrent first calls wait
    // for that one initialisation. Callers can keep the returned reference.
    static const std::array<WhisperLanguage, whisperLanguageCount> all = [] {
        std::array<WhisperLanguage, whisperLanguageCount> result{};
        // Both arrays take their size from whisperLanguageCount, so the index fits both and every
        // element of the result is overwritten.
        for (std::size_t i = 0; i < entries.size(); ++i) result[i] = entries[i].language;
        return result;
    }();
    return all;
}

std::string_view rawValue(WhisperLanguage language) { return entry(language).code; }

std::string_view displayName(WhisperLanguage language) { return entry(language).name; }

// The match is exact and case-sensitive: "iw" gives hebrew, while "EN", the display name "english"
// and empty text give nothing. "auto" is an ordinary match and gives auto_, so callers can tell
// automatic detection from an unknown code.
std::optional<WhisperLanguage> whisperLanguage(std::string_view rawValue) {
    // No two rows share a code, so the first match is the only one. A duplicate code would make
    // the later row unreachable from here.
    for (const Entry& candidate : entries) {
        if (candidate.code == rawValue) return candidate.language;
    }
    return std::nullopt;
}

}  // namespace whisper
