#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <numbers>

#include "AppFixture.h"
#include "WaitFor.h"
#include "settings/SettingsStore.h"
#include "widget/ImageList.h"
#include "widget/LivingPlanet.h"
#include "widget/LivingRenderer.h"
#include "widget/PlanetDay.h"
#include "widget/PlanetGeometry.h"
#include "widget/PlanetShading.h"
#include "widget/SurfaceMapFormat.h"
#include "widget/SurfaceMaps.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using namespace nerith::planet;
using nerith::test::AppFixture;
using nerith::test::waitFor;

namespace {

constexpr double kPi = std::numbers::pi;

const QString kMaps = QStringLiteral(NERITH_STAGE_DIR "/resources/") + QLatin1String(maps::kFolder);

// The square of a form's paint where the planet's picture lands, in device pixels.
QImage paintedPicture(WidgetForm &form, cwPlanet &planet) {
    const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRectF square =
        planet::paintedRect(planet.Zoom()).translated(-form.contentRect().topLeft());
    return shot.copy(
        QRect(square.topLeft().toPoint(), QSize(qRound(square.width()), qRound(square.height()))));
}

} // namespace

// --- The day: the sun and the turn of the ground ------------------------------------------

TEST(PlanetDay, TheSunComesFromTheFrontAtNoonFromBehindAtMidnightAndFromTheSidesBetween) {
    const Vec3 noon = noonLight();
    const struct {
        QTime time;
        double z;    // towards the viewer
        double xMin; // right is positive
        double xMax;
    } cases[] = {
        {QTime(12, 0), noon.z, noon.x, noon.x},   // as the still picture is lit
        {QTime(0, 0), -noon.z, -noon.x, -noon.x}, // the night side faces the viewer
        {QTime(6, 0), 0, -1, -0.5},               // dawn from the left
        {QTime(18, 0), 0, 0.5, 1},                // dusk from the right
        {QTime(23, 59, 59), -noon.z, -noon.x, -noon.x},
    };
    for (const auto &c : cases) {
        const Vec3 sun = sunDirection(c.time);
        EXPECT_NEAR(sun.length(), 1, 1e-12);
        EXPECT_NEAR(sun.z, c.z, 1e-3) << c.time.toString().toStdString();
        EXPECT_GE(sun.x, c.xMin - 1e-3) << c.time.toString().toStdString();
        EXPECT_LE(sun.x, c.xMax + 1e-3) << c.time.toString().toStdString();
    }
    // The morning and the evening light the face more than half the time of their half day.
    EXPECT_GT(sunDirection(QTime(9, 0)).z, 0.3);
    EXPECT_LT(sunDirection(QTime(21, 0)).z, -0.3);
}

TEST(PlanetDay, TheGroundTurnsOnceADayAboutTheTiltedAxisAndTheCloudsLag) {
    EXPECT_DOUBLE_EQ(groundTurn(QTime(12, 0)), 0);
    EXPECT_DOUBLE_EQ(groundTurn(QTime(0, 0)), -kPi);
    EXPECT_DOUBLE_EQ(groundTurn(QTime(18, 0)) - groundTurn(QTime(6, 0)), kPi);
    EXPECT_NEAR(groundTurn(QTime(13, 0)) - groundTurn(QTime(12, 0)), 2 * kPi / 24, 1e-12);
    EXPECT_NEAR(groundTurn(QTime(12, 1)) - groundTurn(QTime(12, 0)), 2 * kPi / (24 * 60), 1e-12);
    EXPECT_DOUBLE_EQ(cloudTurn(QTime(18, 0)), kCloudPace * groundTurn(QTime(18, 0)));

    // At noon the planet stands as in the still picture.
    const Mat3 still = bodyToView(), noon = bodyToViewAt(QTime(12, 0));
    for (const Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
        EXPECT_NEAR((noon.apply(axis) - still.apply(axis)).length(), 0, 1e-12);
    // It turns about its own axis, tilted in view, which stays put; a whole day is a whole turn.
    const Vec3 pole = still.apply({0, 1, 0});
    EXPECT_GT(std::abs(pole.x) + std::abs(pole.z), 0.3);
    const Vec3 ahead = bodyToViewAt(QTime(18, 0)).apply({0, 1, 0});
    EXPECT_NEAR((ahead - pole).length(), 0, 1e-12);
    const Vec3 front = still.transposed().apply({0, 0, 1}); // the point facing the viewer at noon
    const Vec3 evening = bodyToViewAt(QTime(13, 0)).apply(front);
    EXPECT_GT(evening.x, 0.1); // an hour later it has moved to the right
    const Vec3 nextNoon = bodyToViewAt(QTime(11, 59, 59)).apply(front);
    EXPECT_NEAR((nextNoon - Vec3{0, 0, 1}).length(), 0, 1e-3);
}

// --- The rendered picture ------------------------------------------------------------------

// At noon the living planet is the still picture: the same continents, palette, light and edge.
TEST(LivingRender, AtNoonItLooksAsTheStillPicture) {
    for (const int side : {143, 285}) {
        const QImage still =
            QImage(QStringLiteral(NERITH_STAGE_DIR "/resources/images/nerith-%1.png").arg(side))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto maps =
            SurfaceMaps::load(kMaps, maps::levelFor(side * 2 * kPlanetRadiusFraction)).maps;
        const QImage noon = renderLivingPlanet(*maps, side, QTime(12, 0));
        const QImage midnight = renderLivingPlanet(*maps, side, QTime(0, 0));
        ASSERT_EQ(noon.size(), still.size());
        ASSERT_EQ(noon.format(), QImage::Format_ARGB32_Premultiplied);
        double difference = 0, darker = 0, area = 0, stillArea = 0;
        int worstAlpha = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb a = noon.pixel(x, y), b = still.pixel(x, y), m = midnight.pixel(x, y);
                area += qAlpha(a);
                stillArea += qAlpha(b);
                worstAlpha = std::max(worstAlpha, std::abs(qAlpha(a) - qAlpha(b)));
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b));
                darker += qGray(a) - qGray(m);
            }
        }
        const double pixels = double(side) * side;
        // The edge is anti-aliased over a pixel here, over the pixels of the large picture that
        // the still one was scaled from there: the same disc, a slightly different blur.
        EXPECT_NEAR(area / stillArea, 1, 0.005) << side;
        EXPECT_LE(worstAlpha, 32) << side;
        EXPECT_LT(difference / pixels / 3, 2.0) << side; // of 255, the whole square
        EXPECT_GT(darker / pixels, 15) << side;          // midnight shows the night side
    }
}

// --- The living planet on the widget -------------------------------------------------------

using Living = AppFixture;

TEST_F(Living, OffTheWidgetDrawsTheStillPictureAndHoldsNoThreadTimerOrPicture) {
    writeSettings({"gaugeSize=25", "firstTimeRun=false"});
    App &a = start();
    cwPlanet &planet = *a.planetWidget();
    for (const double zoom : {0.25, 0.6}) {
        planet.setZoom(zoom);
        // A larger file is decoded aside while a smaller one stands in; then it shows.
        EXPECT_TRUE(waitFor([&] {
            const QImage shown = paintedPicture(*a.widgetWindows()->planetForm(), planet);
            return shown == a.images().scaled(QStringLiteral("planet"), shown.size());
        })) << zoom;
    }
    const LivingPlanet &living = planet.living();
    EXPECT_FALSE(living.hasThread());
    EXPECT_FALSE(living.minuteTimer().isActive());
    EXPECT_FALSE(living.zoomSettled().isActive());
    EXPECT_FALSE(a.images().contains(LivingPlanet::pictureKey()));
}

TEST_F(Living, OnItShowsTheStillPictureFirstThenTheRenderedOneAndTicksOnlyWhileShown) {
    writeSettings({"gaugeSize=25", "livingPlanet=1", "firstTimeRun=false"});
    App &a = start();
    WidgetForm &form = *a.widgetWindows()->planetForm();
    cwPlanet &planet = *a.planetWidget();
    LivingPlanet &living = planet.living();
    ASSERT_TRUE(living.hasThread());

    // The first paint asks for a picture and shows the still one meanwhile.
    EXPECT_EQ(paintedPicture(form, planet),
              a.images().scaled(QStringLiteral("planet"), {143, 143}));
    ASSERT_TRUE(waitFor([&] { return a.images().contains(LivingPlanet::pictureKey()); }));
    const QImage rendered = a.images().scaled(LivingPlanet::pictureKey(), {143, 143});
    EXPECT_EQ(paintedPicture(form, planet), rendered);
    EXPECT_TRUE(living.minuteTimer().isActive());
    // One wake, as the next minute begins: the clock stands at 10:00:20.
    EXPECT_LE(living.minuteTimer().remainingTime(), 40 * 1000);
    EXPECT_GT(living.minuteTimer().remainingTime(), 30 * 1000);
    EXPECT_EQ(living.minuteTimer().timerType(), Qt::PreciseTimer);

    // Hidden, nothing ticks; shown again, the paint starts the tick once more.
    planet.setHidden(true);
    EXPECT_FALSE(living.minuteTimer().isActive());
    living.minuteTimer_Timer();
    EXPECT_FALSE(living.minuteTimer().isActive());
    planet.setHidden(false);
    form.grab();
    EXPECT_TRUE(living.minuteTimer().isActive());

    // Turned off through the settings, as the menu and the preferences do.
    a.store().set(&Settings::livingPlanet, QStringLiteral("0"));
    EXPECT_FALSE(living.hasThread());
    EXPECT_FALSE(living.minuteTimer().isActive());
    EXPECT_FALSE(a.images().contains(LivingPlanet::pictureKey()));
    EXPECT_EQ(paintedPicture(form, planet),
              a.images().scaled(QStringLiteral("planet"), {143, 143}));
    a.store().set(&Settings::livingPlanet, QStringLiteral("1"));
    EXPECT_TRUE(living.hasThread());
}

// Hidden by the orientation rules from the start, the planet asks for no picture and no tick.
TEST_F(Living, APlanetHiddenByTheScreensOrientationRendersNothing) {
    fake.screenSize = QSize(1920, 1080);
    writeSettings({"aspectHidden=2", "livingPlanet=1", "firstTimeRun=false"});
    App &a = start();
    a.widgetWindows()->planetForm()->grab();
    const LivingPlanet &living = a.planetWidget()->living();
    EXPECT_EQ(a.planetWidget()->opacity(), 0.0);
    EXPECT_FALSE(living.minuteTimer().isActive());
    for (QDeadlineTimer settle(300); !settle.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(a.images().contains(LivingPlanet::pictureKey()));
}

// While the wheel turns the last picture is scaled; once it settles, one is rendered at the new
// size in device pixels.
TEST_F(Living, AZoomRendersAgainAtTheNewSizeOnceTheWheelSettles) {
    writeSettings({"gaugeSize=25", "livingPlanet=1", "firstTimeRun=false"});
    App &a = start();
    WidgetForm &form = *a.widgetWindows()->planetForm();
    cwPlanet &planet = *a.planetWidget();
    LivingPlanet &living = planet.living();
    form.grab();
    ASSERT_TRUE(waitFor([&] { return a.images().contains(LivingPlanet::pictureKey()); }));

    planet.setZoom(0.5);
    form.grab();
    EXPECT_TRUE(living.zoomSettled().isActive());
    EXPECT_EQ(a.images().size(LivingPlanet::pictureKey()), QSize(143, 143));
    living.zoomSettled_Timer();
    ASSERT_TRUE(
        waitFor([&] { return a.images().size(LivingPlanet::pictureKey()) == QSize(285, 285); }));
    form.grab();
    EXPECT_FALSE(living.zoomSettled().isActive());
}

// The next minute's picture is rendered ahead, so that the tick at the minute only shows it.
TEST_F(Living, TheTickShowsTheNextMinutesPictureRenderedAhead) {
    writeSettings({"gaugeSize=25", "livingPlanet=1", "firstTimeRun=false"});
    App &a = start();
    WidgetForm &form = *a.widgetWindows()->planetForm();
    LivingPlanet &living = a.planetWidget()->living();
    form.grab();
    ASSERT_TRUE(waitFor([&] { return a.images().contains(LivingPlanet::pictureKey()); }));
    const qint64 first = a.images().scaled(LivingPlanet::pictureKey(), {143, 143}).cacheKey();
    living.minuteTimer_Timer(); // the same minute: nothing new
    EXPECT_EQ(a.images().scaled(LivingPlanet::pictureKey(), {143, 143}).cacheKey(), first);

    // The clock reaches the next minute, whose picture is ready: the tick shows it at once.
    ASSERT_TRUE(waitFor([&] { return living.nextMinuteReady(); }));
    fake.clock.time = fake.clock.time.addSecs(60);
    living.minuteTimer_Timer();
    EXPECT_NE(a.images().scaled(LivingPlanet::pictureKey(), {143, 143}).cacheKey(), first);
    EXPECT_TRUE(waitFor([&] { return living.nextMinuteReady(); })); // and the one after
}

// Turned off while the maps of a large planet load, it leaves nothing behind, and on again it
// shows a whole face, not one of maps half read.
TEST(LivingPlanetStop, OffWhileTheMapsLoadLeavesNothingAndOnAgainShowsAWholeFace) {
    test::FakeSystemServices fake;
    SettingsStore store;
    ImageList images;
    WidgetContext context{fake, store, images, QStringLiteral(NERITH_STAGE_DIR)};
    LivingPlanet living(context, [] {});
    constexpr int kSide = 700; // the 2048 level
    living.setShown(true);
    living.setOn(true);
    EXPECT_TRUE(living.picture({kSide, kSide}).isEmpty());
    living.setOn(false);
    EXPECT_FALSE(living.hasThread());
    EXPECT_FALSE(images.contains(LivingPlanet::pictureKey()));

    living.setOn(true);
    living.picture({kSide, kSide});
    ASSERT_TRUE(waitFor([&] { return images.contains(LivingPlanet::pictureKey()); }));
    const auto loaded = SurfaceMaps::load(kMaps, maps::levelFor(kSide * 2 * kPlanetRadiusFraction));
    ASSERT_TRUE(loaded.maps);
    // The fake clock stands at 10:00:20.
    EXPECT_EQ(images.scaled(LivingPlanet::pictureKey(), {kSide, kSide}),
              renderLivingPlanet(*loaded.maps, kSide, QTime(10, 0)));
    EXPECT_TRUE(fake.messages.empty());
}
