#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include "FakeSystemServices.h"
#include "app/App.h"
#include "widget/PlanetGeometry.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;

// One repaint of the planet's window at a given zoom, as the wheel or a redraw request
// causes it; the picture is already scaled for that zoom, as it is after the first paint.
static void BM_RepaintPlanet(benchmark::State &state) {
    QTemporaryDir dir;
    test::FakeSystemServices fake;
    fake.appData = dir.path();
    App app(fake, App::Options{QStringLiteral(NERITH_STAGE_DIR), false});
    app.main_routine();
    const double zoom = double(state.range(0)) / 100;
    app.planetWidget()->setZoom(zoom);
    WidgetForm *form = app.widgetWindows()->planetForm();
    // As the backing store does it: a surface of the native window's size, and the region a
    // redraw request of the planet invalidates, cleared before it is painted again.
    const qreal dpr = form->devicePixelRatio();
    const QSize window = form->windowHandle()->size();
    QImage surface(window * dpr, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(dpr);
    surface.fill(Qt::transparent);
    const QRegion dirty = QRegion(app.planetWidget()->Widget().geometry()) & form->rect();
    form->render(&surface, QPoint(), dirty, QWidget::DrawChildren);
    const QPointF middle = planet::paintedRect(zoom).center();
    if (qAlpha(surface.pixel(middle.toPoint() * dpr)) == 0) {
        state.SkipWithError("the planet was not painted");
        return;
    }
    for (auto _ : state) {
        QPainter clear(&surface);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(dirty.boundingRect(), Qt::transparent);
        clear.end();
        form->render(&surface, QPoint(), dirty, QWidget::DrawChildren);
    }
    state.SetLabel(QStringLiteral("zoom %1 in a %2 x %3 window")
                       .arg(zoom, 0, 'f', 2)
                       .arg(window.width())
                       .arg(window.height())
                       .toStdString());
}
BENCHMARK(BM_RepaintPlanet)
    ->Arg(25)
    ->Arg(120)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
