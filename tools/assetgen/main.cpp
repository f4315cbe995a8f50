#include "PlanetRenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = app.arguments().value(1);
    QDir().mkpath(out + "/images");
    QElapsedTimer timer;
    timer.start();
    const QImage planet = renderPlanet(1440);
    std::printf("render %lld ms\n", timer.elapsed());
    planet.save(out + "/images/nerith.png");
    std::printf("total %lld ms\n", timer.elapsed());
    return 0;
}
