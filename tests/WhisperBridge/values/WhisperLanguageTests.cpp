/*
 * Pins down the small value types handed to the recogniser: the language table, the sampling
 * strategies, the parameter record and the repair of broken UTF-8. The parameter tests run on a
 * fake API, so they need no model and no library. Their main concern is ownership: the record
 * holds its language as a bare character pointer, and the text behind it must stay with the
 * parameters or the snapshot that carries it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "WhisperBridge/FakeWhisperApi.h"
#include "WhisperBridge/WhisperLanguage.h"
#include "WhisperBridge/WhisperParams.h"
#include "WhisperBridge/WhisperSamplingStrategy.h"
#include "WhisperBridge/detail/RepairedUTF8.h"

using namespace whisper;

namespace {

TEST(WhisperLanguage, HundredCasesInOrderWithUniqueCodesThatReadBack) {
    const auto& all = allWhisperLanguages();
    // Fatal on a mismatch, because the lines below index as far as entry 21.
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all.front(), WhisperLanguage::auto_);
    EXPECT_EQ(all[1], WhisperLanguage::english);
    EXPECT_EQ(all[21], WhisperLanguage::hebrew);
    EXPECT_EQ(all.back(), WhisperLanguage::sundanese);
    std::set<std::string> codes;
    for (WhisperLanguage language : all) {
        codes.emplace(rawValue(language));
        // Reading each code back must give the same language, so two languages sharing a code
        // would fail here as well as in the count of the set.
        EXPECT_EQ(whisperLanguage(rawValue(language)), language) << displayName(language);
    }
    EXPECT_EQ(codes.size(), 100u);
}

TEST(WhisperLanguage, CodesAndNamesIncludingTheFourExceptions) {
    struct Row {
        WhisperLanguage language;
        const char* code;
        const char* name;
    };
    for (const Row& row : {Row{WhisperLanguage::auto_, "auto", "auto"}, Row{WhisperLanguage::hebrew, "iw", "hebrew"},
                           Row{WhisperLanguage::hawaiian, "haw", "hawaiian"}, Row{WhisperLanguage::javanese, "jw", "javanese"},
                           Row{WhisperLanguage::norwegian, "no", "norwegian"}, Row{WhisperLanguage::nynorsk, "nn", "nynorsk"},
                           Row{WhisperLanguage::myanmar, "my", "myanmar"}, Row{WhisperLanguage::haitian, "ht", "haitian"},
                           Row{WhisperLanguage::chinese, "zh", "chinese"}}) {
        EXPECT_EQ(rawValue(row.language), row.code);
        EXPECT_EQ(displayName(row.language), row.name);
    }
    // Lookup is exact: upper case, a trailing space, an empty string and an English name are all
    // refused. Hebrew is found only under "iw", so "he" is unknown too.
    for (const char* unknown : {"he", "", "EN", "english", "auto "}) {
        EXPECT_EQ(whisperLanguage(unknown), std::nullopt) << unknown;
    }
}

TEST(WhisperSamplingStrategy, RawValuesAreTheRecognisers) {
    EXPECT_EQ(whisperSamplingStrategy(0), WhisperSamplingStrategy::greedy);
    EXPECT_EQ(whisperSamplingStrategy(1), WhisperSamplingStrategy::beamSearch);
    EXPECT_EQ(whisperSamplingStrategy(2), std::nullopt);
}

TEST(WhisperParams, StartFromTheRecognisersDefaultsWithAutoAndOwnTheirLanguageText) {
    FakeWhisperApi api;
    WhisperParams params(api, WhisperSamplingStrategy::beamSearch);
    EXPECT_EQ(params.whisperParams().strategy, WhisperSamplingStrategy::beamSearch);
    EXPECT_EQ(params.language(), WhisperLanguage::auto_);

    params.setLanguage(WhisperLanguage::hebrew);
    // Wrapped in a string so that the text is compared and not the pointer.
    EXPECT_EQ(std::string(params.whisperParams().language), "iw");
    params.setTokenTimestamps(true);
    params.setTimestampTokenThreshold(0.01f);
    params.setTimestampTokenSumThreshold(0.02f);
    EXPECT_TRUE(params.whisperParams().token_timestamps);
    EXPECT_FLOAT_EQ(params.whisperParams().thold_pt, 0.01f);
    EXPECT_FLOAT_EQ(params.whisperParams().thold_ptsum, 0.02f);

    // The general accessor changes any field but cannot point the record at text nobody keeps.
    params.update([](WhisperFullParams& record) {
        record.n_threads = 2;
        record.language = "de";
    });
    EXPECT_EQ(params.whisperParams().n_threads, 2);
    // The thread count written in the same update was kept, but the "de" was not: the language
    // changes through setLanguage() alone.
    EXPECT_EQ(params.language(), WhisperLanguage::hebrew);

    // A snapshot keeps its own language text, so a later change to German leaves it at "iw" and
    // its pointer valid.
    const auto snapshot = params.snapshot();
    params.setLanguage(WhisperLanguage::german);
    EXPECT_EQ(std::string(snapshot.record.language), "iw");
}

TEST(WhisperParams, TheDefaultInstanceIsMadeOnceWithGreedyDefaults) {
    FakeWhisperApi api;
    const auto shared = WhisperParams::defaultParams(api);
    // Compares the shared pointers, so both calls must return the very same object and not just
    // equal settings.
    EXPECT_EQ(shared, WhisperParams::defaultParams(api));
    EXPECT_EQ(shared->whisperParams().strategy, WhisperSamplingStrategy::greedy);
    EXPECT_EQ(shared->language(), WhisperLanguage::auto_);
}

TEST(WhisperApi, TheAdapterExistsExactlyInBuildsThatFoundTheLibrary) {
    EXPECT_EQ(makeWhisperApi() != nullptr, TESSALOOM_HAVE_WHISPER == 1);
}

TEST(RepairedUTF8, ReplacesEachMaximalSubpartOnce) {
    struct Row {
        std::string in;
        std::string out;
    };
    // U+FFFD, the replacement character, as its three UTF-8 bytes.
    const std::string fffd = "\xEF\xBF\xBD";
    // A cut-off but so far valid start counts as one unit: E2 82 gives one replacement. A byte
    // that cannot continue the sequence starts a new unit: A0 may not follow ED (a surrogate), so
    // ED A0 80 gives three, and 90 may not follow F4 (beyond U+10FFFF), so that row gives four.
    for (const Row& row : {Row{"caf\xC3\xA9", "caf\xC3\xA9"}, Row{"caf\xC3", "caf" + fffd}, Row{"\xE2\x82 x", fffd + " x"},
                           Row{"\xC0\xAF", fffd + fffd}, Row{"\xED\xA0\x80", fffd + fffd + fffd},
                           Row{"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}, Row{"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
                           Row{"", ""}}) {
        EXPECT_EQ(detail::repairedUTF8(row.in), row.out);
    }
}

}  // namespace
