#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <functional>

#include "AppFixture.h"
#include "WaitFor.h"
#include "menu/MenuForm.h"
#include "settings/SettingsStore.h"
#include "widget/PlanetGeometry.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::test::AppFixture;
using nerith::test::waitFor;

using Planet = AppFixture;

TEST_F(Planet, ZoomIsClampedAndAnUnchangedValueIsIgnored) {
    cwPlanet *p = start().planetWidget();
    const struct {
        double written, expected;
    } cases[] = {{1.3, 1.2}, {0.01, 0.05}, {1.2, 1.2}, {0.05, 0.05}, {0.5, 0.5}};
    for (const auto &c : cases) {
        p->setZoom(c.written);
        EXPECT_DOUBLE_EQ(p->Zoom(), c.expected) << c.written;
    }
}

TEST_F(Planet, CtrlWheelZoomsAtOnceAndSavesWhenTheWheelStops) {
    const struct {
        const char *direction;
        const char *gaugeSize;
        const char *ignoreMouse;
        int mouseKeys;
        int lines;
        double zoom;
        const char *written; // nullptr: nothing written
    } cases[] = {
        {"1", "25", "0", kMkControl, 1, 0.27, "27"},
        {"0", "25", "0", kMkControl, 1, 0.23, "23"},
        {"1", "120", "0", kMkControl, 1, 1.2, "120"},
        {"1", "25", "0", kMkControl | kMkShift, 1, 0.25, nullptr},
        {"1", "25", "0", 0, 1, 0.25, nullptr},
        {"1", "25", "1", kMkControl, 1, 0.25, nullptr},
        {"1", "25", "0", kMkControl, -3, 0.19, "19"},
    };
    for (const auto &c : cases) {
        writeSettings({QStringLiteral("scrollWheelDirection=") + c.direction,
                       QStringLiteral("gaugeSize=") + c.gaugeSize,
                       QStringLiteral("ignoreMouse=") + c.ignoreMouse, "firstTimeRun=false"});
        cwPlanet *p = start().planetWidget();
        p->W_MouseWheel(c.mouseKeys, 0, c.lines, 0, 0);
        EXPECT_DOUBLE_EQ(p->Zoom(), c.zoom) << c.direction << c.mouseKeys << c.ignoreMouse;
        // One write for the whole turn of the wheel, once it stops.
        EXPECT_EQ(fileValue(QStringLiteral("gaugeSize")), QString::fromLatin1(c.gaugeSize));
        if (c.written) {
            EXPECT_TRUE(waitFor([&] {
                return fileValue(QStringLiteral("gaugeSize")) == c.written;
            })) << c.direction
                << c.mouseKeys << c.ignoreMouse;
            p->flushZoom(); // at the largest size a turn leaves the same size to write
        } else {
            p->flushZoom(); // nothing is left to write
            EXPECT_EQ(fileValue(QStringLiteral("gaugeSize")), QString::fromLatin1(c.gaugeSize));
        }
    }
}

// A size not written yet is written at once when the widget reloads or quits, or the menu
// opens: whatever the command does next sees it in the file.
TEST_F(Planet, APendingSizeIsWrittenBeforeReloadQuitOrTheMenu) {
    const struct {
        const char *name;
        std::function<void(App &)> act;
    } cases[] = {
        {"reload", [](App &a) { a.reloadWidget(); }},
        {"quit", [](App &a) { a.Form_Unload(); }},
        {"menu", [](App &a) { a.planetWidget()->W_MouseDown(kRightButton, 0); }},
    };
    for (const auto &c : cases) {
        writeSettings({"gaugeSize=25", "firstTimeRun=false"});
        App &a = start();
        a.planetWidget()->W_MouseWheel(kMkControl, -120, 1, 0, 0);
        c.act(a);
        EXPECT_EQ(fileValue(QStringLiteral("gaugeSize")), u"27") << c.name;
        if (c.name == std::string("reload")) {
            EXPECT_DOUBLE_EQ(a.planetWidget()->Zoom(), 0.27);
        }
        a.menuForm().mnuMainMenu()->hide();
    }
}

TEST_F(Planet, HiddenMakesItTransparentAndShowingTakesTheOpacitySetting) {
    writeSettings({"opacity=75", "firstTimeRun=false"});
    cwPlanet *p = start().planetWidget();
    p->setHidden(true);
    EXPECT_EQ(p->opacity(), 0.0);
    p->setOpacity(0.3);
    p->setHidden(true); // unchanged: nothing happens
    EXPECT_EQ(p->opacity(), 0.3);
    p->setHidden(false);
    EXPECT_DOUBLE_EQ(p->opacity(), 0.75);
}

TEST_F(Planet, RightPressOpensTheMenuWhateverTheLock) {
    writeSettings({"ignoreMouse=1", "preventDragging=1", "firstTimeRun=false"});
    cwPlanet *p = start().planetWidget();
    int opened = 0;
    QObject::connect(p, &cwPlanet::menuRequested, [&] { ++opened; });
    p->W_MouseDown(kLeftButton, 0);
    EXPECT_EQ(opened, 0);
    p->W_MouseDown(kRightButton, 0);
    EXPECT_EQ(opened, 1);
}

// The window is only as large as the planet it shows, at every zoom, and the frame that the
// settings and the placement rules speak of stays where it is while the window follows.
TEST_F(Planet, TheWindowCoversThePlanetAndTheFrameStays) {
    writeSettings(
        {"gaugeSize=25", "maximiseFormX= 300", "maximiseFormY= 200", "firstTimeRun=false"});
    App &a = start();
    WidgetForm *form = a.widgetWindows()->planetForm();
    const struct {
        double zoom;
        QRect content; // in the frame: whole pixels holding the square at (15, 27) x zoom
    } cases[] = {{0.25, QRect(3, 6, 144, 144)},
                 {1.2, QRect(18, 32, 684, 685)},
                 {0.05, QRect(0, 1, 30, 29)},
                 {0.25, QRect(3, 6, 144, 144)}};
    for (const auto &c : cases) {
        a.planetWidget()->setZoom(c.zoom);
        EXPECT_EQ(form->contentRect(), c.content) << c.zoom;
        EXPECT_EQ(form->geometry(), c.content.translated(300, 200)) << c.zoom;
        EXPECT_EQ(form->framePosition(), QPoint(300, 200)) << c.zoom;
        EXPECT_EQ(form->frameSize(), QSize(1200, 1200));
    }
}

// Ctrl and the wheel on the window, over the planet's middle: the middle stays where it is on
// the screen while the frame moves, and once the wheel stops the size and the frame's place go
// to the file in one write. A locked widget keeps its frame; the frame stays on the screen.
TEST_F(Planet, CtrlWheelZoomsAboutTheMiddleAndWritesSizeAndPlaceOnce) {
    const struct {
        const char *name;
        const char *locked;
        QPoint frame;
        QList<int> lines; // one wheel turn per entry, lines towards the user positive
        QPoint movedTo;   // where the frame stands at the end, for the cases that say
    } cases[] = {
        {"in and out", "0", {700, 400}, {1, 1, 3, 1, -1, -4, -4, -4, 2, 1}, {}},
        {"to the largest and smallest", "0", {700, 300}, {40, 40, -40, -40, 1}, {}},
        {"locked", "1", {700, 400}, {1, 3, -2}, {700, 400}},
        // Growing in the corner would take the frame off the screen: it comes back.
        {"near the corner", "0", {5, 5}, {10}, {10, 0}},
    };
    for (const auto &c : cases) {
        writeSettings({"gaugeSize=25", QStringLiteral("preventDragging=") + c.locked,
                       QStringLiteral("maximiseFormX= %1").arg(c.frame.x()),
                       QStringLiteral("maximiseFormY= %1").arg(c.frame.y()), "firstTimeRun=false"});
        App &a = start();
        WidgetForm *form = a.widgetWindows()->planetForm();
        cwPlanet *planet = a.planetWidget();
        const auto middle = [&] {
            return QPointF(form->framePosition()) + planet::centre(planet->Zoom());
        };
        const QPointF before = middle();
        // What the file holds whenever a key is told to have changed: one write shows all.
        QList<QStringList> seen;
        const auto file = [&] {
            return QStringList{fileValue(QStringLiteral("gaugeSize")),
                               fileValue(QStringLiteral("maximiseFormX")),
                               fileValue(QStringLiteral("maximiseFormY"))};
        };
        const QMetaObject::Connection watch =
            QObject::connect(&a.store(), &SettingsStore::changed, [&] { seen << file(); });
        for (const int lines : c.lines) {
            const QPointF at =
                middle() - QPointF(form->framePosition() + form->contentRect().topLeft());
            QWheelEvent turn(at, form->mapToGlobal(at), {}, QPoint(0, -120 * lines), Qt::NoButton,
                             Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(form, &turn);
            if (c.movedTo.isNull()) {
                EXPECT_LE((middle() - before).manhattanLength(), 1.0)
                    << c.name << ": " << lines << " at zoom " << planet->Zoom();
            }
        }
        EXPECT_EQ(file(),
                  (QStringList{"25", QString::number(c.frame.x()), QString::number(c.frame.y())}))
            << c.name << ": written before the wheel stopped";
        ASSERT_TRUE(waitFor([&] { return file().value(0) != u"25"; })) << c.name;
        QObject::disconnect(watch);
        if (!c.movedTo.isNull()) {
            EXPECT_EQ(form->framePosition(), c.movedTo) << c.name;
        } else {
            EXPECT_NE(form->framePosition(), c.frame) << c.name;
        }
        const QStringList written{QString::number(qRound(planet->Zoom() * 100)),
                                  QString::number(form->framePosition().x()),
                                  QString::number(form->framePosition().y())};
        EXPECT_EQ(file(), written) << c.name;
        ASSERT_FALSE(seen.isEmpty()) << c.name;
        for (const QStringList &snapshot : seen)
            EXPECT_EQ(snapshot, written) << c.name << ": more than one write";
    }
}

TEST_F(Planet, PaintsOnlyThePlanetAndOnlyThePlanetCatchesTheMouse) {
    writeSettings({"gaugeSize=25", "firstTimeRun=false"});
    App &a = start();
    WidgetForm *form = a.widgetWindows()->planetForm();
    const QImage shot = form->grab().toImage();
    const QPoint origin = form->contentRect().topLeft();
    // In the frame: the planet covers the square from (15, 27) x zoom with side 570 x zoom.
    const QPoint centre(int((15 + 285) * 0.25), int((27 + 285) * 0.25));
    EXPECT_EQ(qAlpha(shot.pixel(centre - origin)), 255);
    for (QPoint corner : {QPoint(0, 0), QPoint(shot.width() - 1, shot.height() - 1)})
        EXPECT_EQ(qAlpha(shot.pixel(corner)), 0) << corner.x() << "," << corner.y();
    QCoreApplication::processEvents(); // the input region follows the paint
    EXPECT_TRUE(form->inputRegion().contains(centre));
    EXPECT_FALSE(form->inputRegion().contains(origin));
    EXPECT_FALSE(form->inputRegion().contains(QPoint(600, 600)));

    a.planetWidget()->setHidden(true);
    form->grab();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->inputRegion().contains(centre));
}

TEST_F(Planet, ZoomingScalesThePictureOncePerZoomValue) {
    App &a = start();
    WidgetForm *form = a.widgetWindows()->planetForm();
    a.planetWidget()->setZoom(0.5);
    form->grab();
    const QImage first = a.images().scaled(QStringLiteral("planet"), QSize(285, 285));
    form->grab();
    form->grab();
    EXPECT_EQ(a.images().scaled(QStringLiteral("planet"), QSize(285, 285)).cacheKey(),
              first.cacheKey());
}

// An opacity below the lowest the preferences offer shows the planet faintly rather than not
// at all: an invisible planet would still catch the clicks.
TEST_F(Planet, OpacityNeverShowsBelowTwentyPercent) {
    const struct {
        const char *stored;
        double shown;
    } cases[] = {{"0.5", 0.2}, {"0", 0.2}, {"-30", 0.2}, {"20", 0.2}, {"55", 0.55}, {"100", 1.0}};
    for (const auto &c : cases) {
        writeSettings({QStringLiteral("opacity=") + c.stored, "firstTimeRun=false"});
        App &a = start();
        EXPECT_DOUBLE_EQ(a.planetWidget()->opacity(), c.shown) << c.stored;
        a.planetWidget()->setHidden(true);
        a.planetWidget()->setHidden(false);
        EXPECT_DOUBLE_EQ(a.planetWidget()->opacity(), c.shown) << c.stored;
    }
}

// An unloaded form waits only for its deletion. What was queued for its window (the hints told
// again after a paint, a new input region) is let go: the services it would call may be gone by
// the time the deletion comes round, as when the application object goes before the loop runs.
TEST(PlanetForm, CallsQueuedForAnUnloadedFormAreLetGo) {
    QTemporaryDir dir;
    auto services = std::make_unique<test::FakeSystemServices>();
    services->appData = dir.path();
    {
        App app(*services, App::Options{QStringLiteral(NERITH_STAGE_DIR), false});
        app.main_routine();
        app.planetWidget()->setZoom(0.5);
        app.widgetWindows()->planetForm()->grab();
    }
    services.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Many wheel lines in both directions store whole percents, never the binary noise of sums.
TEST_F(Planet, WheelZoomStoresWholePercents) {
    writeSettings({"gaugeSize=25", "firstTimeRun=false"});
    App &a = start();
    for (int line : {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1}) {
        a.planetWidget()->W_MouseWheel(kMkControl, -120 * line, line, 0, 0);
        a.planetWidget()->flushZoom();
        const QString stored = fileValue(QStringLiteral("gaugeSize"));
        EXPECT_EQ(stored, QString::number(qRound(a.planetWidget()->Zoom() * 100)))
            << stored.toStdString();
    }
    EXPECT_EQ(fileValue(QStringLiteral("gaugeSize")), u"63");
}
