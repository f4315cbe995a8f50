#include <QApplication>

#include "OffscreenQuiet.h"
#include <benchmark/benchmark.h>

// Painting benchmarks need a widget application; they run on the offscreen platform.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nerith::test::quietOffscreenPlatform();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
