#include <QImage>
#include <QTime>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "FakeSystemServices.h"
#include "settings/SettingsStore.h"
#include "widget/ImageList.h"
#include "widget/LivingPlanet.h"
#include "widget/LivingRenderer.h"
#include "widget/PlanetGeometry.h"
#include "widget/SurfaceMapFormat.h"
#include "widget/SurfaceMaps.h"
#include "widget/WidgetContext.h"

using namespace nerith;

// One render of the living planet, as the widget asks for one a minute: the picture at the size
// the planet is shown (zoom x the picture's side x the device pixel ratio), from the map level
// that size reads. Budgets: 3 ms at the default zoom at 1x, 30 ms at zoom 1.2 at 2x.
static void BM_RenderLivingPlanet(benchmark::State &state) {
    const double zoom = double(state.range(0)) / 100;
    const int ratio = int(state.range(1));
    const int side = int(std::lround(planet::kPictureSide * zoom * ratio));
    const int level = planet::maps::levelFor(side * planet::kPlanetRadiusFraction * 2);
    const auto maps = SurfaceMaps::load(QStringLiteral(NERITH_STAGE_DIR "/resources/") +
                                            QLatin1String(planet::maps::kFolder),
                                        level)
                          .maps;
    // Dusk: the terminator crosses the face, so every branch of the shading runs.
    const QTime dusk(18, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderLivingPlanet(*maps, side, dusk));
    state.SetLabel(QStringLiteral("zoom %1 at %2x: %3 px from the %4 map (%5 MiB)")
                       .arg(zoom, 0, 'f', 2)
                       .arg(ratio)
                       .arg(side)
                       .arg(level)
                       .arg(double(maps->bytes()) / (1 << 20), 0, 'f', 1)
                       .toStdString());
}
BENCHMARK(BM_RenderLivingPlanet)
    ->Args({25, 1})
    ->Args({25, 2})
    ->Args({120, 1})
    ->Args({120, 2})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

namespace {

const QString kMaps =
    QStringLiteral(NERITH_STAGE_DIR "/resources/") + QLatin1String(planet::maps::kFolder);
constexpr int kLargestLevel = planet::maps::kLevelWidths[std::size(planet::maps::kLevelWidths) - 1];

// A figure of this process's status in /proc, in KiB; -1 where there is none.
long statusKib(const std::string &key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ':', 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

} // namespace

// Turning the living planet off a while after it was asked for its first picture at zoom 1.2 at
// 2x, as the menu, F5 and quitting do: the largest maps are loading, or by 1200 ms mostly the
// picture is shading. The time is the switch alone, until the interface is back in its event
// loop. Budget: 100 ms, the worst of the iterations (worst_ms).
static void BM_SwitchOffLivingPlanet(benchmark::State &state) {
    const auto after = std::chrono::milliseconds(state.range(0));
    test::FakeSystemServices services;
    SettingsStore store;
    ImageList images;
    WidgetContext context{services, store, images, QStringLiteral(NERITH_STAGE_DIR)};
    const int side = int(std::lround(planet::kPictureSide * 1.2 * 2));
    double worst = 0;
    for (auto _ : state) {
        LivingPlanet living(context, [] {});
        living.setShown(true);
        living.setOn(true);
        living.picture({side, side});
        std::this_thread::sleep_for(after);
        const auto start = std::chrono::steady_clock::now();
        living.setOn(false);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
        state.SetIterationTime(took.count());
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_SwitchOffLivingPlanet)
    ->Arg(20)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1200)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Loading the largest maps: the time, what they hold once loaded, and the highest the resident
// memory rose above where it stood before (Linux: the peak is reset through clear_refs). Budget:
// the peak at most 10 % above what is held (peak_over_held at most 1.1).
static void BM_LoadLivingMaps(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!(std::ofstream("/proc/self/clear_refs") << "5")) {
            state.SkipWithError("the peak of resident memory cannot be reset here");
            return;
        }
        const long before = statusKib("VmRSS");
        state.ResumeTiming();
        const SurfaceMaps::Loading loading = SurfaceMaps::load(kMaps, kLargestLevel);
        state.PauseTiming();
        const long held = statusKib("VmRSS") - before, peak = statusKib("VmHWM") - before;
        state.counters["held_MiB"] = double(held) / 1024;
        state.counters["peak_MiB"] = double(peak) / 1024;
        state.counters["peak_over_held"] = double(peak) / double(held);
        if (!loading.maps)
            state.SkipWithError("the maps did not load");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadLivingMaps)->Iterations(3)->Unit(benchmark::kMillisecond);
