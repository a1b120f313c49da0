// Every key the product passes to the localiser as a literal must have an English text: a missing
// one shows as the bare key on screen ("pluginFilter_newest"), which no other test would notice.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "BaseKit/UnicodeText.h"
#include "Platform/Localizer.h"

namespace {

namespace fs = std::filesystem;

void skipSpace(const std::string& text, std::size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

// Reads one or more adjacent string literals starting at `at` (which is at a double quote) and
// returns their value; `at` ends after the last one. Nothing when a literal is not closed.
std::optional<std::string> readLiterals(const std::string& text, std::size_t& at) {
    std::string value;
    while (at < text.size() && text[at] == '"') {
        ++at;
        for (;;) {
            if (at >= text.size() || text[at] == '\n') return std::nullopt;
            const char c = text[at++];
            if (c == '"') break;
            if (c != '\\') {
                value += c;
                continue;
            }
            if (at >= text.size()) return std::nullopt;
            const char escaped = text[at++];
            if (escaped == 'u' || escaped == 'U') {
                const std::size_t digits = escaped == 'u' ? 4 : 8;
                basekit::appendUTF8(value, static_cast<std::uint32_t>(std::stoul(text.substr(at, digits), nullptr, 16)));
                at += digits;
            } else if (escaped == 'n') {
                value += '\n';
            } else if (escaped == 't') {
                value += '\t';
            } else {
                value += escaped;  // \" \\ \'
            }
        }
        skipSpace(text, at);
    }
    return value;
}

// The literal keys of one source text: the whole literal argument of Localizer::localized(...), or of
// a file-local helper that hands its `const char* key` straight to it. A literal that is only the
// start of a key built at run time ("prefix_" + name) is not a key.
std::set<std::string> literalKeys(const std::string& text) {
    std::set<std::string> keys;
    std::vector<std::string> callees = {"Localizer::localized("};
    static const std::regex helper(
        R"((\w+)\s*(?:=\s*\[\]\s*)?\(\s*const char\s*\*\s*key\s*\)\s*\{\s*return[^;]*Localizer::localized\(\s*key\s*\))");
    for (std::sregex_iterator match(text.begin(), text.end(), helper), end; match != end; ++match) {
        callees.push_back((*match)[1].str() + "(");
    }
    for (const auto& callee : callees) {
        for (std::size_t found = text.find(callee); found != std::string::npos; found = text.find(callee, found + 1)) {
            if (callee != callees.front() && found > 0 &&
                (std::isalnum(static_cast<unsigned char>(text[found - 1])) || text[found - 1] == '_' || text[found - 1] == ':')) {
                continue;  // another function whose name ends with the helper's
            }
            std::size_t at = found + callee.size();
            skipSpace(text, at);
            if (at >= text.size() || text[at] != '"') continue;
            const auto key = readLiterals(text, at);
            if (key && at < text.size() && (text[at] == ')' || text[at] == ',')) keys.insert(*key);
        }
    }
    return keys;
}

TEST(LocalizationKeyScanTest, FindsTheWholeLiteralKeysOfEveryFormOfCall) {
    struct Case {
        const char* name;
        std::string source;
        std::set<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"a direct call", R"(auto t = platform::Localizer::localized("common_back");)", {"common_back"}},
        {"a key over two lines and two literals",
         "format(platform::Localizer::localized(\n    \"The titles \"\n    \"ended.\"), x);", {"The titles ended."}},
        {"escapes", R"(Localizer::localized("Check for Updates\u2026 \"now\"");)", {"Check for Updates\xe2\x80\xa6 \"now\""}},
        {"a key built at run time", R"(Localizer::localized("generate_captions_model_" + name);)", {}},
        {"a variable", R"(Localizer::localized(key);)", {}},
        {"a helper function",
         "QString text(const char* key) { return QString::fromStdString(platform::Localizer::localized(key)); }\n"
         "auto a = text(\"help\"); auto b = context(\"not a key\");",
         {"help"}},
        {"a helper lambda",
         "const auto label = [](const char* key) { return platform::Localizer::localized(key); };\n"
         "items.push_back(label(\"sideBar_titles\"));",
         {"sideBar_titles"}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(literalKeys(testCase.source), testCase.keys) << testCase.name;
    }
}

// Keys that reach the localiser through a variable or are built at run time: the scan cannot see
// them, so they are listed here by hand.
const char* const keysBuiltAtRunTime[] = {
    // Plugin sort orders and plugin types
    "pluginFilter_newest", "pluginFilter_oldest", "pluginFilter_aToZ", "pluginFilter_zToA",
    "sideBar_titles", "sideBar_effects", "sideBar_transactions",
    // Alert titles
    "Error", "Success", "Incorrect input",
    // Captions models and languages
    "generate_captions_model_large", "generate_captions_model_medium", "generate_captions_model_small",
    "generate_captions_model_base", "generate_captions_model_tiny", "generate_captions_model_regular",
    "generate_captions_model_fast", "generate_captions_language_en", "generate_captions_language_es",
    "generate_captions_language_fr", "generate_captions_language_de", "generate_captions_language_it",
    "generate_captions_language_pt", "generate_captions_language_nl", "generate_captions_language_hi",
    "generate_captions_language_ja", "generate_captions_language_zh", "generate_captions_language_fi",
    "generate_captions_language_ko", "generate_captions_language_pl", "generate_captions_language_ru",
    "generate_captions_language_tr", "generate_captions_language_uk", "generate_captions_language_vi",
    // Transport failures
    "An unknown error occurred.", "unsupported URL", "A server with the specified hostname could not be found.",
    "Could not connect to the server.", "The request timed out.", "The network connection was lost.",
    "An SSL error has occurred and a secure connection to the server cannot be made.", "too many HTTP redirects",
    "The server returned a bad response.", "The file couldn't be opened.", "The file couldn't be saved.",
    "resource exceeds maximum size",
    // The captions file reader's refusals
    "The captions file \xe2\x80\x9c%@\xe2\x80\x9d could not be read: it is not a file.",
    "The captions file \xe2\x80\x9c%@\xe2\x80\x9d could not be read: it is larger than 64 MiB, too large for a captions file.",
};

TEST(LocalizationKeyScanTest, EveryLiteralKeyOfTheProductHasAnEnglishText) {
    const fs::path root = TESSALOOM_SOURCE_DIR;
    // Everything but the tests, benchmarks, tools and build output is product code.
    const std::set<std::string> skipped = {"tests", "bench", "tools", "scripts", "cmake", "fonts", ".git", ".ci"};
    std::set<std::string> seen;
    std::size_t files = 0;
    for (const auto& top : fs::directory_iterator(root)) {
        const auto name = top.path().filename().string();
        if (!top.is_directory() || skipped.contains(name) || name.starts_with("build")) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (text.find("Localizer::localized") == std::string::npos) continue;
            ++files;
            for (const auto& key : literalKeys(text)) {
                seen.insert(key);
                EXPECT_TRUE(platform::Localizer::contains(key))
                    << "the English table has no text for \"" << key << "\", used in " << fs::relative(entry.path(), root).string();
            }
        }
    }
    for (const char* key : keysBuiltAtRunTime) {
        EXPECT_TRUE(platform::Localizer::contains(key)) << "the English table has no text for \"" << key << "\"";
    }
    // The scan itself must have looked: keys of the kit, a screen and the captions core.
    EXPECT_GE(files, 10u);
    for (const char* key : {"common_back", "help", "common_fcp_not_found"}) {
        EXPECT_TRUE(seen.contains(key)) << "the scan missed " << key;
    }
}

}  // namespace
