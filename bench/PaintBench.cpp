#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "FakeSystemServices.h"
#include "app/App.h"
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
    App app(fake, App::Options{QString(), QStringLiteral(NERITH_STAGE_DIR), false});
    app.main_routine();
    const double zoom = double(state.range(0)) / 100;
    app.planetWidget()->setZoom(zoom);
    WidgetForm *form = app.widgetWindows()->planetForm();
    // The region a redraw request of the planet repaints, into a window-sized surface.
    const QRegion planet(0, 0, int(720 * zoom), int(720 * zoom));
    QImage surface(form->size(), QImage::Format_ARGB32_Premultiplied);
    form->render(&surface, QPoint(), planet);
    for (auto _ : state) {
        surface.fill(Qt::transparent);
        form->render(&surface, QPoint(), planet, QWidget::DrawChildren);
    }
    state.SetLabel("zoom " + std::to_string(zoom));
}
BENCHMARK(BM_RepaintPlanet)
    ->Arg(25)
    ->Arg(120)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
