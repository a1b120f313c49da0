// Re-flow of one hour of recognised speech: about 10,000 words in 1,000 cues, as the titles settings
// ask for it on every slider step.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Modules/Captions/Core/SRTModifierService.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;

constexpr int wordsPerHour = 10'000;
constexpr int wordsPerCue = 10;

// Each remainder drops the larger units before dividing: 3,725,040 ms gives 1 h, 2 min, 5 s and 40
// ms. The argument must not be negative, as the unsigned cast would wrap it to a huge time.
Subtitles::Time timeAt(std::int64_t milliseconds) {
    const auto t = static_cast<std::uint64_t>(milliseconds);
    return Subtitles::Time::fromFields(t / 3600000, (t % 3600000) / 60000, (t % 60000) / 1000, t % 1000);
}

// One hour of speech: words of a few syllables, some split into two tokens, a full stop every dozen
// words, a pause of 600 ms after each sentence, markers at the start and end of each cue.
std::vector<Subtitles::Cue> hourOfSpeech(const std::vector<std::string>& vocabulary, bool withTokens) {
    // The fixed seed gives every run of a build the same words, so timings from different runs can
    // be compared.
    std::mt19937 random(42);
    // The vocabulary must not be empty: size() - 1 would wrap and the index would run past its
    // end.
    std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
    std::vector<Subtitles::Cue> cues;
    std::int64_t clock = 0;
    int wordNumber = 0;
    while (wordNumber < wordsPerHour) {
        Subtitles::Cue cue;
        cue.position = static_cast<std::int64_t>(cues.size() + 1);
        const std::int64_t cueStart = clock;
        cue.tokens.push_back(SubtitleToken{"[_BEG_]", clock, clock, 1, 0, 1, 1, 0});
        for (int w = 0; w < wordsPerCue && wordNumber < wordsPerHour; ++w, ++wordNumber) {
            std::string word = vocabulary[pick(random)];
            // The count runs on across cues, so sentences end at words 11, 23, 35 and so on. The
            // first cue has no full stop, the second has one after its second word, the third
            // after its fourth.
            const bool sentenceEnd = wordNumber % 12 == 11;
            if (!cue.text.empty()) cue.text += ' ';
            cue.text += word;
            // The size is in bytes, so Cyrillic words of four letters are split too. "weather"
            // becomes "wea" and "ther"; "сегодня" has 14 bytes, so its cut moves back from 7 to 6
            // and gives "сег" and "одня".
            if (word.size() > 6) {  // two pieces, cut at a character boundary
                std::size_t cut = word.size() / 2;
                while ((static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
                // Only the first piece has the leading space, so the tokens joined in order still
                // spell whole words. The two halves fill the same 300 ms as an unsplit word.
                cue.tokens.push_back(SubtitleToken{" " + word.substr(0, cut), clock, clock + 150, 0.9f, -0.1f, 0.5f, 0.6f, 1});
                cue.tokens.push_back(SubtitleToken{word.substr(cut), clock + 150, clock + 300, 0.9f, -0.1f, 0.5f, 0.6f, 1});
            } else {
                cue.tokens.push_back(SubtitleToken{" " + word, clock, clock + 300, 0.9f, -0.1f, 0.5f, 0.6f, 1});
            }
            clock += 300;
            if (sentenceEnd) {
                cue.text += '.';
                // The stop's 20 ms lie inside the 600 ms pause, so they are not added to the
                // clock.
                cue.tokens.push_back(SubtitleToken{".", clock, clock + 20, 0.9f, -0.1f, 0.5f, 0.6f, 0});
                clock += 600;
            } else {
                clock += 60;
            }
        }
        cue.tokens.push_back(SubtitleToken{"[_TT_1500]", clock, clock, 1, 0, 1, 1, 0});
        cue.startTime = timeAt(cueStart);
        // The end includes the gap after the last word, so the next cue starts exactly where this
        // one ends.
        cue.endTime = timeAt(clock);
        // Tokens are dropped only at the end, which leaves text and times identical in both
        // variants; the presence of tokens is the only difference between them.
        if (!withTokens) cue.tokens.clear();
        cues.push_back(std::move(cue));
    }
    return cues;
}

const std::vector<std::string> latinWords{"the", "weather", "today", "looks", "remarkably", "pleasant", "and",
                                           "we", "should", "probably", "go", "outside", "before", "it", "changes"};
const std::vector<std::string> cyrillicWords{"погода", "сегодня", "выглядит", "удивительно", "приятной", "и",
                                              "нам", "стоит", "выйти", "на", "улицу", "пока", "она", "не", "изменилась"};

// Owns a fresh folder from construction to destruction, so separate runs do not share files.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tessaloom-reflow-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X's, hence the mutable buffer and the assignment
        // to path_ only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void reflowHour(benchmark::State& state, const std::vector<std::string>& vocabulary, bool withTokens) {
    const std::vector<Subtitles::Cue> cues = hourOfSpeech(vocabulary, withTokens);
    const ScratchFolder folder;
    // The service's callback refers to folder, so folder is declared first and outlives it.
    const SRTModifierService service(SRTModifierService::Environment{[&folder] { return folder.path(); }, nullptr});
    const int maxWordsPerLine = static_cast<int>(state.range(0));
    const int maxLinesPerCue = static_cast<int>(state.range(1));
    std::size_t cueCount = 0;
    for (auto _ : state) {
        auto result = service.modifySubtitles("benchmark", cues, maxWordsPerLine, maxLinesPerCue);
        cueCount = result.cues.size();
        benchmark::DoNotOptimize(result);
        // The result's file is deleted with the clock stopped, so passes do not pile up files and
        // the deletion is not measured.
        state.PauseTiming();
        fs::remove(result.url);
        state.ResumeTiming();
    }
    // Items are input words, so the reported rate is words per second and stays comparable between
    // layouts that yield different numbers of cues.
    state.SetItemsProcessed(state.iterations() * wordsPerHour);
    state.counters["cues"] = static_cast<double>(cueCount);
}

void BM_ReflowHourWithTokens(benchmark::State& state) { reflowHour(state, latinWords, true); }
void BM_ReflowHourWithTokensCyrillic(benchmark::State& state) { reflowHour(state, cyrillicWords, true); }
void BM_ReflowHourTextOnly(benchmark::State& state) { reflowHour(state, latinWords, false); }

// The pairs are words per line and lines per cue: 7 and 2 allow 14 words in a cue, 1 and 1 a
// single word, 20 and 10 up to 200.
BENCHMARK(BM_ReflowHourWithTokens)->Args({7, 2})->Args({1, 1})->Args({20, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReflowHourWithTokensCyrillic)->Args({7, 2})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReflowHourTextOnly)->Args({7, 2})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
