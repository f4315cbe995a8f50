#include <QGuiApplication>
#include <benchmark/benchmark.h>

// Painting benchmarks need an application object; they run on the offscreen platform.
int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
