#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>

#include "FakeSystemServices.h"
#include "WaitFor.h"
#include "settings/SettingsStore.h"
#include "widget/ImageList.h"
#include "widget/LivingPlanet.h"
#include "widget/LivingRenderer.h"
#include "widget/PlanetShading.h"
#include "widget/SurfaceMapFormat.h"
#include "widget/SurfaceMaps.h"
#include "widget/WidgetContext.h"

using namespace nerith;
using nerith::test::waitFor;

namespace {

constexpr int kSide = 143; // the default zoom
constexpr QSize kSize(kSide, kSide);
constexpr qsizetype kPictureBytes = qsizetype(kSide) * kSide * 4;
constexpr qsizetype kAheadBytes = 10 * kPictureBytes; // ten minutes of small pictures

// The living planet alone over the installation's maps and the fake clock, painted by the test.
struct Planet {
    test::FakeSystemServices fake;
    SettingsStore store;
    ImageList images;
    WidgetContext context{fake, store, images, QStringLiteral(NERITH_STAGE_DIR)};
    LivingPlanet living{context, [] {}};

    // Whether `face` is the living picture, and whether a paint now draws it.
    bool holds(const QImage &face) {
        return images.scaled(LivingPlanet::pictureKey(), kSize) == face;
    }
    bool shows(const QImage &face) {
        return living.picture(kSize) == LivingPlanet::pictureKey() && holds(face);
    }
};

// The face at the minute of `time`, rendered here.
QImage faceAt(const QDateTime &time) {
    static const auto maps =
        SurfaceMaps::load(QStringLiteral(NERITH_STAGE_DIR "/resources/") +
                              QLatin1String(planet::maps::kFolder),
                          planet::maps::levelFor(kSide * 2 * planet::kPlanetRadiusFraction))
            .maps;
    return renderLivingPlanet(*maps, kSide, QTime(time.time().hour(), time.time().minute()));
}

} // namespace

// Whatever moves the local time, the face of its new minute shows without waiting for the
// minute's tick, the tick counts from the new time, and the pictures rendered ahead stay those of
// the next few minutes: no pile of them for minutes that now lie far ahead, and no more than a
// render or two a minute for the hour after.
TEST(LivingClock, AJumpOfTheLocalTimeShowsItsMinuteAndLeavesNoPileOfPictures) {
    const struct {
        const char *name;
        int seconds;
        bool step; // the clock is set; otherwise only the local time moves, as at winter time
    } cases[] = {
        {"set back an hour", -3570, true},
        {"set forward an hour", 3630, true},
        {"set back two minutes", -120, true},
        {"winter time begins", -3600, false},
    };
    for (const auto &c : cases) {
        Planet p;
        LivingPlanet &living = p.living;
        living.setShown(true);
        living.setOn(true);
        const QDateTime start = p.fake.clock.time;
        ASSERT_TRUE(waitFor([&] {
            return p.shows(faceAt(start)) && living.aheadBytes() == kAheadBytes;
        })) << c.name;
        const quint64 rendersBefore = living.renders();

        const QDateTime moved = start.addSecs(c.seconds);
        if (c.step) {
            p.fake.clock.step(moved);
        } else {
            p.fake.clock.time = moved;
            living.minuteTimer_Timer();
        }
        // Rendered and put in place without a paint to ask for it.
        EXPECT_TRUE(waitFor([&] { return p.holds(faceAt(moved)); })) << c.name;
        EXPECT_TRUE(p.shows(faceAt(moved))) << c.name;
        EXPECT_LE(living.minuteTimer().remainingTime(), (60 - moved.time().second()) * 1000)
            << c.name;

        qsizetype most = 0;
        for (int minute = 1; minute <= 60; ++minute) {
            ASSERT_TRUE(waitFor([&] { return living.nextMinuteReady(); })) << c.name << minute;
            p.fake.clock.time = moved.addSecs(60 * minute);
            living.minuteTimer_Timer();
            ASSERT_TRUE(waitFor([&] { return p.shows(faceAt(p.fake.clock.time)); }))
                << c.name << minute;
            most = std::max(most, living.aheadBytes());
        }
        // Never more than the ten minutes after the one shown, so well within a megabyte of
        // what was held before the jump.
        EXPECT_LE(most, kAheadBytes) << c.name;
        EXPECT_LE(living.renders() - rendersBefore, 2u * 61) << c.name;
    }
}
