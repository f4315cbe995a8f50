#include <QImage>
#include <QTime>
#include <benchmark/benchmark.h>

#include "widget/LivingRenderer.h"
#include "widget/PlanetGeometry.h"
#include "widget/SurfaceMapFormat.h"
#include "widget/SurfaceMaps.h"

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
                                        level);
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
