// The title renderer: its image filters on a full 4K mask, its layout, whole-frame renders, the same
// caption paired with libass (FFmpeg's `ass` filter) in the same run, and the extreme values a user
// can type, in-process on the offscreen platform.
//
// The renderer keeps the title's shapes and its composited picture between frames, and a frame that
// comes back to it still showing that picture is handed out again as it is: an unchanged caption
// costs next to nothing. The edited caption shows what a change of colour, text or place costs.
//
// Counters of the pairing (per frame, medians over --benchmark_repetitions):
//   renderer_ms, renderer_cpu_ms   one 1920 x 1080 frame of the caption, wall and CPU (all threads)
//   libass_ms, libass_cpu_ms       one more frame through `ffmpeg -vf ass=…` (the difference between
//                                  runs of 1 and 1 + N frames, so FFmpeg's start is not counted)
//   wall_ratio, cpu_ratio          renderer / libass
// Counters of the extreme values (one 3840 x 2160 frame each): ms, and peak_MiB, the most the
// process's resident memory rose above its level before the render.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/TextEffects/Renderer/ImageFx.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"

extern char** environ;

namespace {

using tessaloom::TextEffectsRenderer;
namespace imagefx = tessaloom::imagefx;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const QSize kFrame(3840, 2160);
const QSize kFrame1080(1920, 1080);

// A 4K alpha mask with a band of title-like strokes in the middle.
imagefx::Buffer titleMask() {
    imagefx::Buffer mask = imagefx::Buffer::make(kFrame.width(), kFrame.height(), 1);
    for (int y = 980; y < 1180; ++y) {
        for (int x = 800; x < 3040; ++x) {
            if ((x / 24 + y / 40) % 3 == 0) mask.pixel(x, y)[0] = 255;
        }
    }
    return mask;
}

void dilate(benchmark::State& state) {
    const imagefx::Buffer mask = titleMask();
    for (auto _ : state) benchmark::DoNotOptimize(imagefx::dilate(mask, double(state.range(0))));
}
BENCHMARK(dilate)->Arg(1)->Arg(10)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond);

void outlineBand(benchmark::State& state) {
    const imagefx::Buffer mask = titleMask();
    for (auto _ : state) benchmark::DoNotOptimize(imagefx::outlineBand(mask, double(state.range(0))));
}
BENCHMARK(outlineBand)->Arg(40)->Arg(4000)->Unit(benchmark::kMillisecond);

void gaussianBlur(benchmark::State& state) {
    const imagefx::Buffer mask = titleMask();
    for (auto _ : state) benchmark::DoNotOptimize(imagefx::gaussianBlur(mask, double(state.range(0))));
}
BENCHMARK(gaussianBlur)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void gaussianBlurRgba(benchmark::State& state) {
    const imagefx::Buffer mask = imagefx::tint(titleMask(), {1, 1, 1}, 1);
    for (auto _ : state) benchmark::DoNotOptimize(imagefx::gaussianBlur(mask, double(state.range(0))));
}
BENCHMARK(gaussianBlurRgba)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

void tint(benchmark::State& state) {
    const imagefx::Buffer mask = titleMask();
    for (auto _ : state) benchmark::DoNotOptimize(imagefx::tint(mask, {1, 0.5, 0}, 0.8));
}
BENCHMARK(tint)->Unit(benchmark::kMillisecond);

std::string benchFontFamily() { return tessaloom::kitFontsRegistered() ? "Source Sans Pro" : "DejaVu Sans"; }

TextEffectsRenderer::Props twoLineTitle(bool everyEffect) {
    TextEffectsRenderer::Props props;
    props.text = "A two-line title\nas the editor shows it";
    props.fontFamily = benchFontFamily();
    props.fontWeight = "SemiBold";
    props.fontSize = 80;
    props.faceEffect.isEnabled = everyEffect;
    if (everyEffect) {
        props.textBackgroundColor = captions::Color{0, 0, 0, 0.6};
        props.textBackgroundCornerRadius = 30;
        props.outlineEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 100, .blur = 5, .width = 2};
        props.dropShadowEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 80, .blur = 20,
                                  .distance = 10, .angle = -45};
        props.glowEffect = {.isEnabled = true, .color = {1, 0.8, 0, 1}, .opacity = 60, .blur = 20, .radius = 20};
        props.faceEffect.blur = 2;
    }
    return props;
}

void makeLayout(benchmark::State& state) {
    const auto props = twoLineTitle(true);
    for (auto _ : state) benchmark::DoNotOptimize(TextEffectsRenderer::makeLayout(props, kFrame));
}
BENCHMARK(makeLayout)->Unit(benchmark::kMicrosecond);

void render(benchmark::State& state) {
    const auto props = twoLineTitle(state.range(0) != 0);
    TextEffectsRenderer renderer;
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(props, kFrame));
}
BENCHMARK(render)->ArgName("everyEffect")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// --- one caption line with every effect, against libass ---

// The caption both sides draw: DejaVu Sans Bold (a face fontconfig gives libass too), 80 pixels at
// 1080 lines, a translucent box, a black outline of 4 pixels, a soft drop shadow, a yellow glow, a
// white face.
constexpr const char* kCaption = "A caption with every effect on";

TextEffectsRenderer::Props captionLine() {
    TextEffectsRenderer::Props props;
    props.text = kCaption;
    props.fontFamily = "DejaVu Sans";
    props.fontWeight = "Bold";
    props.fontSize = 80;
    props.position.y = -380;
    props.textBackgroundColor = captions::Color{0, 0, 0, 0.6};
    props.outlineEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 100, .blur = 0, .width = 2};
    props.dropShadowEffect = {.isEnabled = true, .color = {0, 0, 0, 1}, .opacity = 80, .blur = 8, .distance = 6,
                              .angle = -45};
    props.glowEffect = {.isEnabled = true, .color = {1, 0.8, 0, 1}, .opacity = 60, .blur = 10, .radius = 10};
    return props;
}

void renderCaptionLine(benchmark::State& state) {
    const auto props = captionLine();
    const QSize size = state.range(0) == 1080 ? kFrame1080 : kFrame;
    TextEffectsRenderer renderer;
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(props, size));
}
BENCHMARK(renderCaptionLine)->ArgName("lines")->Arg(1080)->Arg(2160)->Unit(benchmark::kMillisecond);

// The caption edited before every frame, alternating between two versions: its glow's colour (the
// masks are kept, the layers tinted and composited again), a word of its text (laid out, masked,
// dilated and blurred again), or its place, a pixel up or down (the kept layers and the box
// composited again and copied into the frame).
void renderEditedCaptionLine(benchmark::State& state) {
    auto first = captionLine();
    auto second = first;
    const char* const edits[] = {"colour", "text", "moved"};
    const auto edit = state.range(0);
    state.SetLabel(edits[edit]);
    if (edit == 0) second.glowEffect.color = {0.2, 0.9, 1, 1};
    if (edit == 1) second.text = "A caption with every effect off";
    if (edit == 2) second.position.y += 1;
    const QSize size = state.range(1) == 1080 ? kFrame1080 : kFrame;
    TextEffectsRenderer renderer;
    bool odd = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.render(odd ? second : first, size));
        odd = !odd;
    }
}
BENCHMARK(renderEditedCaptionLine)
    ->ArgNames({"edit", "lines"})
    ->ArgsProduct({{0, 1, 2}, {1080, 2160}})
    ->Unit(benchmark::kMillisecond);

#if defined(TITLE_BENCH_FFMPEG)
// The same caption as an ASS script: the box as an opaque-box layer, the glow as a wide blurred
// border under the text, then the text with its outline and shadow.
std::string captionScript() {
    std::string script =
        "[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\nWrapStyle: 2\nScaledBorderAndShadow: yes\n\n"
        "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
        "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
        "MarginL, MarginR, MarginV, Encoding\n"
        "Style: Box,DejaVu Sans,80,&HFF000000,&HFF000000,&H66000000,&H66000000,1,0,0,0,100,100,0,0,3,10,0,2,10,10,"
        "120,1\n"
        "Style: Text,DejaVu Sans,80,&H00FFFFFF,&H000000FF,&H00000000,&H33000000,1,0,0,0,100,100,0,0,1,2,6,2,10,10,"
        "120,1\n\n"
        "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    const std::string line = std::string(",0:00:00.00,9:00:00.00,");
    script += "Dialogue: 0" + line + "Box,,0,0,0,," + kCaption + "\n";
    script += "Dialogue: 1" + line + "Text,,0,0,0,,{\\bord10\\blur10\\shad0\\3c&H00CCFF&\\3a&H66&\\1a&HFF&}" +
              kCaption + "\n";
    script += "Dialogue: 2" + line + "Text,,0,0,0,,{\\blur3}" + kCaption + "\n";
    return script;
}

struct Spent {
    double wallMs = 0;
    double cpuMs = 0;
};

double cpuMsOf(const rusage& usage) {
    return (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1000.0 +
           (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1000.0;
}

// FFmpeg drawing `frames` frames of the script over a transparent 1920 x 1080 picture, thrown away.
Spent runFfmpeg(const fs::path& script, int frames) {
    const std::string source = "color=c=black@0.0:s=1920x1080:r=25,format=rgba";
    std::vector<std::string> arguments = {TITLE_BENCH_FFMPEG, "-v",      "error", "-nostdin", "-f",  "lavfi",
                                          "-i",               source,    "-vf",   "ass=" + script.string(),
                                          "-frames:v",        std::to_string(frames), "-f", "null", "-"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Spent spent;
    spent.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    spent.cpuMs = cpuMsOf(usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) spent.wallMs = -1;
    return spent;
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

constexpr int kPairedFrames = 50;

void captionLineAgainstLibass(benchmark::State& state) {
    const fs::path script = fs::temp_directory_path() / ("title-bench-" + std::to_string(::getpid()) + ".ass");
    std::ofstream(script) << captionScript();
    const auto props = captionLine();
    double rendererMs = 0, rendererCpuMs = 0, libassMs = 0, libassCpuMs = 0, wallRatio = 0, cpuRatio = 0;
    for (auto _ : state) {
        const Spent one = runFfmpeg(script, 1);
        const Spent many = runFfmpeg(script, 1 + kPairedFrames);
        if (one.wallMs < 0 || many.wallMs < 0) {
            state.SkipWithError("ffmpeg could not draw the script (is its ass filter there?)");
            break;
        }
        const double libassFrame = (many.wallMs - one.wallMs) / kPairedFrames;
        const double libassCpu = (many.cpuMs - one.cpuMs) / kPairedFrames;
        // A renderer of its own, so the first frame of each run lays out and blurs from nothing.
        TextEffectsRenderer renderer;
        const double cpuBefore = processCpuMs();
        const auto start = Clock::now();
        for (int i = 0; i < kPairedFrames; ++i) benchmark::DoNotOptimize(renderer.render(props, kFrame1080));
        const double rendererFrame = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kPairedFrames;
        const double rendererCpu = (processCpuMs() - cpuBefore) / kPairedFrames;
        state.SetIterationTime(rendererFrame / 1000.0);
        rendererMs += rendererFrame;
        rendererCpuMs += rendererCpu;
        libassMs += libassFrame;
        libassCpuMs += libassCpu;
        wallRatio += rendererFrame / libassFrame;
        cpuRatio += rendererCpu / libassCpu;
    }
    std::error_code ignored;
    fs::remove(script, ignored);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["renderer_ms"] = rendererMs / runs;
    state.counters["renderer_cpu_ms"] = rendererCpuMs / runs;
    state.counters["libass_ms"] = libassMs / runs;
    state.counters["libass_cpu_ms"] = libassCpuMs / runs;
    state.counters["wall_ratio"] = wallRatio / runs;
    state.counters["cpu_ratio"] = cpuRatio / runs;
}
BENCHMARK(captionLineAgainstLibass)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->UseManualTime()->Unit(
    benchmark::kMillisecond);
#endif

// --- the extreme values: every one a 3840 x 2160 frame ---

std::size_t residentKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return static_cast<std::size_t>(std::strtoull(line.c_str() + prefix.size(), nullptr, 10));
    }
    return 0;
}

// Starts a new resident-memory peak at the current level (Linux: "5" into clear_refs).
void resetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

TextEffectsRenderer::Props extremeCase(int which) {
    auto props = captionLine();
    props.dropShadowEffect.isEnabled = false;
    props.glowEffect.isEnabled = false;
    props.textBackgroundColor.reset();
    switch (which) {
        case 0: props.outlineEffect.width = 10'000; break;
        case 1: props.outlineEffect.width = 100'000; break;
        case 2: props.outlineEffect.width = 1'000'000; break;
        case 3:
            props.glowEffect = {.isEnabled = true, .color = {1, 0.8, 0, 1}, .opacity = 60, .blur = 20, .radius = 4000};
            break;
        case 4: {
            std::string text;
            for (int i = 0; i < 20'000; ++i) text += "Line " + std::to_string(i) + "\n";
            props.text = text;
            break;
        }
        case 5:
            props.text = std::string(200'000, 'W');
            props.outlineEffect.isEnabled = false;
            break;
        case 6:
            props.text = std::string(200'000, 'W');
            props.outlineEffect.width = 20;
            props.tracking = 10;
            break;
        default: break;
    }
    return props;
}

const char* const kExtremeNames[] = {"outline_10000",        "outline_100000", "outline_1000000", "glow_radius_4000",
                                     "lines_20000",          "line_of_200000_characters",
                                     "line_of_200000_with_outline_and_tracking"};

void extremeValues(benchmark::State& state) {
    const auto props = extremeCase(static_cast<int>(state.range(0)));
    state.SetLabel(kExtremeNames[state.range(0)]);
    double ms = 0;
    double peakMiB = 0;
    for (auto _ : state) {
        // Freed heap goes back to the system first, so what the render takes shows as resident growth.
        ::malloc_trim(0);
        const std::size_t before = residentKiB("VmRSS");
        resetResidentPeak();
        TextEffectsRenderer renderer;
        const auto start = Clock::now();
        const auto frame = renderer.render(props, kFrame);
        const double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const std::size_t peak = residentKiB("VmHWM");
        if (!frame) state.SkipWithError("no frame");
        state.SetIterationTime(spent / 1000.0);
        ms = std::max(ms, spent);
        peakMiB = std::max(peakMiB, double(peak > before ? peak - before : 0) / 1024.0);
    }
    state.counters["ms"] = ms;
    state.counters["peak_MiB"] = peakMiB;
}
BENCHMARK(extremeValues)->DenseRange(0, 6)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    tessaloom::registerFonts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
