#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>
#include <ctime>
#include <functional>
#include <numbers>

#include "AppFixture.h"
#include "WaitFor.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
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

#ifndef Q_OS_WIN
// Puts local time `seconds` ahead of UTC, as the TZ variable of a user's zone does.
class LocalZone {
public:
    explicit LocalZone(int seconds)
        : saved_(qgetenv("TZ"))
        , had_(qEnvironmentVariableIsSet("TZ")) {
        set(seconds);
    }
    ~LocalZone() {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }
    void set(int seconds) {
        // POSIX counts the offset the other way: west of Greenwich is positive.
        const int west = -seconds;
        qputenv("TZ", QStringLiteral("NRT%1%2:%3:%4")
                          .arg(QLatin1Char(west < 0 ? '-' : '+'))
                          .arg(std::abs(west) / 3600)
                          .arg(std::abs(west) / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(std::abs(west) % 60, 2, 10, QLatin1Char('0'))
                          .toLatin1());
        tzset();
    }

private:
    QByteArray saved_;
    bool had_;
};
#endif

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

// --- The maps ------------------------------------------------------------------------------

TEST(SurfaceMapsTest, APointOfTheSphereFindsItsPlaceOnTheMaps) {
    const double h = std::sqrt(0.5);
    const struct {
        Vec3 body;
        float u, v;
    } cases[] = {
        {{1, 0, 0}, 0.5f, 0.5f},     // longitude 0 on the equator: the middle
        {{0, 0, 1}, 0.75f, 0.5f},    // a quarter turn east
        {{0, 0, -1}, 0.25f, 0.5f},   // a quarter turn west
        {{0, 1, 0}, 0.5f, 0.0f},     // the north pole: the top row
        {{0, -1, 0}, 0.5f, 1.0f},    // the south pole: the bottom row
        {{h, h, 0}, 0.5f, 0.25f},    // 45 degrees north
        {{-h, 0, -h}, 0.125f, 0.5f}, // 135 degrees west
    };
    for (const auto &c : cases) {
        const MapPoint p = mapPoint(c.body.as<float>());
        EXPECT_NEAR(p.u, c.u, 1e-5) << c.body.x << "," << c.body.y << "," << c.body.z;
        EXPECT_NEAR(p.v, c.v, 1e-5) << c.body.x << "," << c.body.y << "," << c.body.z;
    }
    // The antimeridian is the map's edge, where u wraps from 1 to 0.
    EXPECT_NEAR(std::fmod(mapPoint({-1, 0, 1e-7f}).u, 1.0f), 0, 1e-5);
}

// A level of maps of the test's own, whose texels tell where they are, in files of their
// planes as the planet renderer writes them.
class MapLookup : public ::testing::Test {
protected:
    static constexpr int kWidth = maps::kLevelWidths[0], kHeight = kWidth / 2;
    void SetUp() override {
        ASSERT_TRUE(write(maps::groundFile(kWidth), [](int x, int y) {
            return qRgba(x % 256, y, x / 256 * 200, x % 2 ? 0 : 255);
        }));
        ASSERT_TRUE(write(maps::reliefFile(kWidth),
                          [](int x, int y) { return qRgba(255 - y, x % 256, 7, (x + y) % 256); }));
    }
    bool write(const std::string &name, const std::function<QRgb(int, int)> &texel) const {
        QImage planes(kWidth, kHeight * 4, QImage::Format_Grayscale8);
        for (int plane = 0; plane < 4; ++plane) {
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x)
                    planes.scanLine(plane * kHeight + y)[x] =
                        uchar(texel(x, y) >> maps::kPlaneShifts[plane]);
            }
        }
        return planes.save(path(name));
    }
    QString path(const std::string &name) const {
        return dir.path() + u'/' + QString::fromStdString(name);
    }
    QTemporaryDir dir;
};

TEST_F(MapLookup, ATexelsCentreGivesItselfAndBetweenThemTheyMix) {
    const auto maps = SurfaceMaps::load(dir.path(), kWidth);
    const auto centre = [](int x, int y) {
        return std::pair{(x + 0.5f) / kWidth, (y + 0.5f) / kHeight};
    };
    const auto at = [&](std::pair<float, float> uv) {
        return SurfaceMaps::Spot(*maps, uv.first, uv.second);
    };
    const struct {
        const char *name;
        std::pair<float, float> uv;
        QRgb ground, relief;
    } cases[] = {
        {"centre", centre(10, 20), qRgba(10, 20, 0, 255), qRgba(235, 10, 7, 30)},
        {"odd texel, alpha 0", centre(301, 100), qRgba(45, 100, 200, 0), qRgba(155, 45, 7, 145)},
        {"halfway across",
         {11.0f / kWidth, 20.5f / kHeight},
         qRgba(10, 20, 0, 127),
         qRgba(235, 10, 7, 30)},
        {"halfway down",
         {10.5f / kWidth, 21.0f / kHeight},
         qRgba(10, 20, 0, 255),
         qRgba(234, 10, 7, 30)},
        // Across the antimeridian the last column mixes with the first.
        {"wrapping", {0.0f, 20.5f / kHeight}, qRgba(127, 20, 100, 127), qRgba(235, 127, 7, 19)},
        {"a turn on",
         {1 + 10.5f / kWidth, 20.5f / kHeight},
         qRgba(10, 20, 0, 255),
         qRgba(235, 10, 7, 30)},
        // Past a pole the row at the pole stands.
        {"above the north pole",
         {10.5f / kWidth, -0.01f},
         qRgba(10, 0, 0, 255),
         qRgba(255, 10, 7, 10)},
        {"below the south pole",
         {10.5f / kWidth, 1.01f},
         qRgba(10, 255, 0, 255),
         qRgba(0, 10, 7, 9)},
    };
    for (const auto &c : cases) {
        const SurfaceMaps::Texel texel = maps->at(at(c.uv));
        EXPECT_EQ(texel.ground, c.ground) << c.name << std::hex << " " << texel.ground;
        EXPECT_EQ(texel.relief, c.relief) << c.name << std::hex << " " << texel.relief;
    }
    // Four points at a time find what one at a time finds, in whichever lane they stand.
    constexpr int kCases = int(std::size(cases));
    for (int first = 0; first < kCases; ++first) {
        float u[4], v[4];
        for (int k = 0; k < 4; ++k)
            std::tie(u[k], v[k]) = cases[(first + k) % kCases].uv;
        std::uint32_t ground[4], relief[4], cloud[4];
        const SurfaceMaps::Spots spots(*maps, u, v);
        maps->at(spots, ground, relief);
        maps->cloud(spots, cloud);
        for (int k = 0; k < 4; ++k) {
            const auto &c = cases[(first + k) % kCases];
            EXPECT_EQ(ground[k], c.ground) << c.name << " in lane " << k;
            EXPECT_EQ(relief[k], c.relief) << c.name << " in lane " << k;
            EXPECT_EQ(int(cloud[k]), maps->cloud(at(c.uv))) << c.name << " in lane " << k;
        }
    }
}

TEST_F(MapLookup, AMissingOrWrongFileIsAnError) {
    const struct {
        const char *name;
        std::function<void()> spoil;
        int error;
    } cases[] = {
        {"missing", [&] { QFile::remove(path(maps::reliefFile(kWidth))); },
         AppError::kFileNotFound},
        {"one plane, not four",
         [&] {
             QImage(kWidth, kHeight, QImage::Format_Grayscale8)
                 .save(path(maps::groundFile(kWidth)));
         },
         AppError::kInvalidPicture},
        {"not a picture",
         [&] {
             QFile f(path(maps::groundFile(kWidth)));
             f.open(QIODevice::WriteOnly);
             f.write("no picture");
         },
         AppError::kInvalidPicture},
    };
    for (const auto &c : cases) {
        SetUp();
        c.spoil();
        try {
            SurfaceMaps::load(dir.path(), kWidth);
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const AppError &e) {
            EXPECT_EQ(e.number(), c.error) << c.name;
        }
    }
}

TEST(SurfaceMapsTest, EachSizeReadsTheNarrowestLevelThatHoldsItsPixels) {
    const struct {
        double diameter;
        int level;
    } cases[] = {{20, 512},   {125, 512},  {162, 512},   {163, 1024},
                 {325, 1024}, {599, 2048}, {1197, 4096}, {3000, 4096}};
    for (const auto &c : cases)
        EXPECT_EQ(maps::levelFor(c.diameter), c.level) << c.diameter;
}

// --- The rendered picture ------------------------------------------------------------------

// At noon the living planet is the still picture: the same continents, palette, light and edge.
TEST(LivingRender, AtNoonItLooksAsTheStillPicture) {
    for (const int side : {143, 285}) {
        const QImage still =
            QImage(QStringLiteral(NERITH_STAGE_DIR "/resources/images/nerith-%1.png").arg(side))
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const auto maps =
            SurfaceMaps::load(kMaps, maps::levelFor(side * 2 * kPlanetRadiusFraction));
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
    EXPECT_LE(living.minuteTimer().remainingTime(), 70 * 1000); // a minute, and a few seconds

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
#ifdef Q_OS_WIN
    GTEST_SKIP() << "local time there follows the system's zone, not TZ";
#else
    // Twenty seconds into a minute of local time, well away from its ends.
    const int intoMinute = int(QDateTime::currentSecsSinceEpoch() % 60);
    const int offset = 20 - intoMinute;
    LocalZone zone(offset);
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
    zone.set(offset + 60);
    living.minuteTimer_Timer();
    EXPECT_NE(a.images().scaled(LivingPlanet::pictureKey(), {143, 143}).cacheKey(), first);
    EXPECT_TRUE(waitFor([&] { return living.nextMinuteReady(); })); // and the one after
#endif
}

TEST(LivingPlanetMaps, MissingMapsAreReportedOnceAndTheStillPictureStays) {
    QTemporaryDir programFolder; // no maps in it
    test::FakeSystemServices fake;
    SettingsStore store;
    ImageList images;
    WidgetContext context{fake, store, images, programFolder.path()};
    LivingPlanet living(context, [] {});
    living.setShown(true);
    living.setOn(true);
    EXPECT_TRUE(living.picture({143, 143}).isEmpty());
    ASSERT_TRUE(waitFor([&] { return !fake.messages.empty(); }));
    EXPECT_TRUE(fake.messages[0].text.contains(u"File not found"))
        << fake.messages[0].text.toStdString();
    EXPECT_TRUE(fake.messages[0].text.contains(u"renderLivingPlanet"));
    EXPECT_TRUE(living.picture({143, 143}).isEmpty());
    EXPECT_FALSE(living.minuteTimer().isActive());
    for (QDeadlineTimer settle(300); !settle.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(fake.messages.size(), 1u);
}
