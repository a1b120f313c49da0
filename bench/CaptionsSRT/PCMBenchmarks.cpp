// Converting 30 minutes of 44.1 kHz stereo MP3 into 16 kHz mono samples, next to FFmpeg's own tool
// doing the same (`ffmpeg -i in.mp3 -ar 16000 -ac 1 -f wav out.wav`). Both are timed on the wall
// clock, since the tool runs in a child process. The input is made once and kept in the temporary
// folder.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "Modules/Captions/Core/PCMAudioFile.h"

using namespace captions;

namespace {

namespace fs = std::filesystem;

fs::path workFolder() {
    const fs::path folder = fs::temp_directory_path() / "tessaloom-bench-pcm";
    fs::create_directories(folder);
    return folder;
}

const fs::path& thirtyMinutes() {
    static const fs::path file = [] {
        const fs::path target = workFolder() / "thirty-minutes.mp3";
        if (fs::exists(target)) return target;
        const fs::path partial = workFolder() / ("partial-" + std::to_string(::getpid()) + ".mp3");
        const std::string command =
            "ffmpeg -v error -nostdin -y -f lavfi -i sine=frequency=220:sample_rate=44100:duration=1800 "
            "-f lavfi -i anoisesrc=color=pink:sample_rate=44100:amplitude=0.05:duration=1800 "
            "-filter_complex '[0][1]amerge=inputs=2,volume=0.8' -c:a libmp3lame -b:a 128k '" +
            partial.string() + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("ffmpeg could not make the input");
        fs::rename(partial, target);
        return target;
    }();
    return file;
}

void BM_PCMConversion30Minutes(benchmark::State& state) {
    const fs::path input = thirtyMinutes();
    const fs::path pcm = workFolder() / "out-pcm-data.tmp";
    for (auto _ : state) PCMAudioFile::makePCMFile(input, pcm);
    state.counters["audio_seconds"] = PCMAudioFile::pcmDuration(pcm);
    fs::remove(pcm);
}
BENCHMARK(BM_PCMConversion30Minutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_FFmpegTool30Minutes(benchmark::State& state) {
    const fs::path input = thirtyMinutes();
    const fs::path wav = workFolder() / "out.wav";
    const std::string command =
        "ffmpeg -v error -nostdin -y -i '" + input.string() + "' -ar 16000 -ac 1 -f wav '" + wav.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    }
    fs::remove(wav);
}
BENCHMARK(BM_FFmpegTool30Minutes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
