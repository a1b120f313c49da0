/*
 * Times one step of the font size slider in the titles editor with 2,000 cues loaded. Each pass
 * dispatches a new size to a real store over fake services, drains the main executor, and then
 * reads the new state. From that state it derives the export address, the cue list with its model,
 * and the preview's values, so the result covers the reduction and the work that follows it.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Modules/EditTitles/EditTitlesCommands.h"
#include "Modules/Root/AppState.h"
#include "Modules/SubtitlesList/SubtitlesListRules.h"
#include "Modules/SubtitlesList/UI/CueListModel.h"
#include "Modules/TitlesPreview/TitlesPreviewMapping.h"
#include "Unaflow/flows/Router.h"
#include "UnaflowCore/runtime/ManualExecutor.h"
#include "UnaflowCore/runtime/ThreadPool.h"
#include "UnaflowCore/store/EnvironmentStore.h"
#include "UnaflowCore/store/UpdateFormField.h"
#include "tests/support/app/FakeServices.h"

namespace tessaloom {
namespace {

captions::Subtitles benchmarkCues(int count) {
    captions::Subtitles subtitles;
    for (int i = 0; i < count; ++i) {
        // Cues start every 2 s and last 1.5 s: number 61 counted from zero runs from 2:02.000 to
        // 2:03.500.
        const auto second = static_cast<std::uint64_t>(i * 2);
        subtitles.cues.push_back({i + 1, captions::Subtitles::Time::fromFields(0, second / 60, second % 60, 0),
                                  captions::Subtitles::Time::fromFields(0, (second + 1) / 60, (second + 1) % 60, 500),
                                  "A spoken line of a long interview, number " + std::to_string(i + 1), {}});
    }
    return subtitles;
}

void sliderStep(benchmark::State& run) {
    AppState initial(roottest::FakeServices().services());
    initial.editTitlesForm.subtitles = benchmarkCues(2000);
    initial.editTitlesForm.subtitlesURL = std::filesystem::path("/cache/interview.srt");
    auto main = std::make_shared<unaflow::ManualExecutor>();
    auto store = unaflow::EnvironmentStore<AppState>::create(
        std::move(initial), {}, unaflow::StoreRuntime{main, std::make_shared<unaflow::ThreadPool>(1), nullptr});
    // The model lives across passes, so after the first one update() meets a model that already
    // holds the list.
    CueListModel model;
    double size = 50;
    for (auto _ : run) {
        // The size climbs from 51 to 120 and then returns to 50, so every step dispatches a value
        // different from the last.
        size = size >= 120 ? 50 : size + 1;
        store->dispatch(unaflow::Actions::UpdateFormField(EditTitlesFormFields::fontSize(), size));
        // Draining comes before the state is read and runs the work queued on the manual executor
        // on this thread, inside the timing.
        main->drain();
        // Kept in a variable for the whole pass, because form refers into it.
        const auto state = store->state();
        const EditTitlesForm& form = state->editTitlesForm;
        // The screen's values.
        benchmark::DoNotOptimize(EditTitlesCommands::exportFileURL(form).has_value());
        // The cue list's values and its model.
        const auto& shown = SubtitlesListRules::shownSubtitles(form);
        const auto place = SubtitlesListRules::clampedPlace(form.selectedCuePosition, SubtitlesListRules::cueCount(shown));
        std::optional<captions::Subtitles> listCues = shown;
        model.update(listCues, place);
        // The preview's values.
        TitlesPreviewProps<int> preview;
        fillTitlesPreviewValues(form, preview);
        benchmark::DoNotOptimize(preview);
    }
}
BENCHMARK(sliderStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessaloom

BENCHMARK_MAIN();
