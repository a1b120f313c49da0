#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QGuiApplication>

#include "Code/Common/UI/RegisterFonts.h"
#include "Modules/TextEffects/Renderer/ImageFx.h"
#include "Modules/TextEffects/Renderer/UI/TextEffectsRenderer.h"

namespace {

using tessaloom::TextEffectsRenderer;
namespace imagefx = tessaloom::imagefx;

const QSize kFrame(3840, 2160);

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
BENCHMARK(dilate)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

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

TextEffectsRenderer::Props twoLineTitle(bool everyEffect) {
    TextEffectsRenderer::Props props;
    props.text = "A two-line title\nas the editor shows it";
    props.fontFamily = tessaloom::kitFontsRegistered() ? "Source Sans Pro" : "DejaVu Sans";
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
    for (auto _ : state) benchmark::DoNotOptimize(TextEffectsRenderer::render(props, kFrame));
}
BENCHMARK(render)->ArgName("everyEffect")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
