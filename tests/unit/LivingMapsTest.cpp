/*
 * Tests of the surface maps behind the living planet. They cover where a point of the sphere lands
 * on the maps, how texels are sampled and mixed, which files are refused, which level each size
 * reads, how a map file is read back band by band, a stopped load, and how LivingPlanet reports a
 * failed load. The MapLookup fixture writes its own narrowest level into a temporary folder, with
 * texels whose channels encode their own column and row, so each expected sample can be worked out
 * by hand. The other tests load the installed maps from kMaps, or copies of them.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <thread>

#include "FakeSystemServices.h"
#include "WaitFor.h"
#include "settings/SettingsStore.h"
#include "widget/ImageList.h"
#include "widget/LivingPlanet.h"
#include "widget/LivingRenderer.h"
#include "widget/SurfaceMapFile.h"
#include "widget/SurfaceMapFormat.h"
#include "widget/SurfaceMaps.h"
#include "widget/WidgetContext.h"

using namespace nerith;
using namespace nerith::planet;
using nerith::test::waitFor;

namespace {
// The installed maps, which the stop test loads and the stderr test copies from.
const QString kMaps = QStringLiteral(NERITH_STAGE_DIR "/resources/") + QLatin1String(maps::kFolder);
} // namespace

// The cases fix the projection: u is 0.5 at +x and grows eastward, a whole turn per 1, so 135
// degrees west is 0.5 - 135/360 = 0.125; v runs from 0 at the north pole to 1 at the south, so 45
// degrees north is 0.25.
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
    // Maps are twice as wide as they are tall, one texel row per band of latitude.
    static constexpr int kWidth = maps::kLevelWidths[0], kHeight = kWidth / 2;
    void SetUp() override {
        // Ground texel: red is x mod 256, green is y, blue is 200 from column 256 on, alpha 0 on
        // odd columns. Column 301 gives red 45, blue 200 and alpha 0, as in the "odd texel" case.
        ASSERT_TRUE(write(maps::groundFile(kWidth), [](int x, int y) {
            return qRgba(x % 256, y, x / 256 * 200, x % 2 ? 0 : 255);
        }));
        // Relief texel: red is 255 - y, green is x mod 256, blue is 7, alpha is (x + y) mod 256.
        // At (10, 20) that is 235, 10, 7, 30.
        ASSERT_TRUE(write(maps::reliefFile(kWidth),
                          [](int x, int y) { return qRgba(255 - y, x % 256, 7, (x + y) % 256); }));
    }
    // Builds the texels row by row, top row first, and writes them encoded as the renderer's map
    // files; false if the file cannot be opened or nothing is written.
    bool write(const std::string &name, const std::function<QRgb(int, int)> &texel) const {
        std::vector<std::uint32_t> texels;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                texels.push_back(texel(x, y));
        }
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) &&
               file.write(maps::encodeMapFile(texels, kWidth, kHeight)) > 0;
    }
    QString path(const std::string &name) const {
        return dir.path() + u'/' + QString::fromStdString(name);
    }
    QTemporaryDir dir;
};

TEST_F(MapLookup, ATexelsCentreGivesItselfAndBetweenThemTheyMix) {
    const auto loading = SurfaceMaps::load(dir.path(), kWidth);
    ASSERT_EQ(loading.outcome, SurfaceMaps::Outcome::Loaded);
    const auto &maps = loading.maps;
    // The centre of texel (x, y) in map coordinates, where a sample returns that texel unmixed.
    const auto centre = [](int x, int y) {
        return std::pair{(x + 0.5f) / kWidth, (y + 0.5f) / kHeight};
    };
    const auto at = [&](std::pair<float, float> uv) {
        return SurfaceMaps::Spot(*maps, uv.first, uv.second);
    };
    // In these expectations a mix that falls halfway is rounded down: relief red 235 and 234 give
    // 234, and ground alpha 255 and 0 gives 127.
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
    // Each case one spot at a time, first through Spot and at().
    for (const auto &c : cases) {
        const SurfaceMaps::Texel texel = maps->at(at(c.uv));
        EXPECT_EQ(texel.ground, c.ground) << c.name << std::hex << " " << texel.ground;
        EXPECT_EQ(texel.relief, c.relief) << c.name << std::hex << " " << texel.relief;
    }
    // Four points at a time find what one at a time finds, in whichever lane they stand.
    constexpr int kCases = int(std::size(cases));
    // Rotates the cases through the four lanes, so that each case is checked in every lane of the
    // four-at-once lookup, and the clouds are checked too.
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
            // Clouds have no expected value of their own, so the lane's cloud must equal what the
            // single-spot lookup gives.
            EXPECT_EQ(int(cloud[k]), maps->cloud(at(c.uv))) << c.name << " in lane " << k;
        }
    }
}

// Whatever is wrong with a file, the maps are refused whole, and the file is named.
TEST_F(MapLookup, AMissingOrDamagedFileIsRefused) {
    // The paths of the fixture's two files, which the cases spoil and expect to see named.
    const QString ground = path(maps::groundFile(kWidth)), relief = path(maps::reliefFile(kWidth));
    // Reads the whole file, applies the change, then empties the file and writes the result back
    // from its start.
    const auto rewrite = [](const QString &file, const std::function<void(QByteArray &)> &change) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        change(bytes);
        // Resizing to zero and seeking to the start make the write replace the old bytes rather
        // than add to them.
        f.resize(0);
        f.seek(0);
        f.write(bytes);
    };
    using Outcome = SurfaceMaps::Outcome;
    const struct {
        const char *name;
        std::function<void()> spoil;
        Outcome outcome;
        QString file;
    } cases[] = {
        {"missing", [&] { QFile::remove(relief); }, Outcome::Missing, relief},
        {"cut short", [&] { rewrite(ground, [](QByteArray &b) { b.chop(b.size() / 2); }); },
         Outcome::Damaged, ground},
        {"of another magic word", [&] { rewrite(relief, [](QByteArray &b) { b[1] = 'X'; }); },
         Outcome::Damaged, relief},
        {"of another version", [&] { rewrite(ground, [](QByteArray &b) { b[8] = 2; }); },
         Outcome::Damaged, ground},
        {"a byte changed in a band",
         [&] { rewrite(relief, [](QByteArray &b) { b[b.size() / 2] = char(~b[b.size() / 2]); }); },
         Outcome::Damaged, relief},
        {"another level's",
         [&] {
             // A whole, well-formed file of half the width and height, so only its size is wrong
             // for the level being loaded.
             QFile f(ground);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(maps::encodeMapFile(std::vector<std::uint32_t>(kWidth * kHeight / 4),
                                         kWidth / 2, kHeight / 2));
         },
         Outcome::Damaged, ground},
        {"a picture, as the maps once were",
         [&] { QImage(kWidth, kHeight * 4, QImage::Format_Grayscale8).save(ground, "PNG"); },
         Outcome::Damaged, ground},
    };
    // SetUp rewrites both good files before each case, so each case spoils intact maps; this also
    // recreates the relief file that the "missing" case removed.
    for (const auto &c : cases) {
        SetUp();
        c.spoil();
        const SurfaceMaps::Loading loading = SurfaceMaps::load(dir.path(), kWidth);
        EXPECT_EQ(loading.outcome, c.outcome) << c.name;
        // Whatever the fault, no maps are handed out, and the loading names the spoiled file.
        EXPECT_EQ(loading.maps, nullptr) << c.name;
        EXPECT_EQ(loading.file, c.file) << c.name;
    }
}

// Between 162 and 163 the expected level moves from 512 to 1024: the largest diameter that each
// level still covers.
TEST(SurfaceMapsTest, EachSizeReadsTheNarrowestLevelThatHoldsItsPixels) {
    const struct {
        double diameter;
        int level;
    } cases[] = {{20, 512},   {125, 512},  {162, 512},   {163, 1024},
                 {325, 1024}, {599, 2048}, {1197, 4096}, {3000, 4096}};
    for (const auto &c : cases)
        EXPECT_EQ(maps::levelFor(c.diameter), c.level) << c.diameter;
}
// Each filter is chosen somewhere in noise beside smooth ramps, and bands end at any row.
TEST(MapFile, WhatIsWrittenIsReadBackBandByBand) {
    // Two whole bands and a short last band of 5 rows, so that a band can end on a row that is not
    // a band boundary; hence the three bands expected below.
    constexpr int kWidth = 100, kHeight = 2 * maps::kBandRows + 5;
    // A fixed seed keeps the noise the same from run to run.
    std::mt19937 noise(7);
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            texels.push_back(qRgba(x + y, x < 50 ? int(noise() % 256) : 3 * y, (x * y) % 256,
                                   y % 7 ? 200 : int(noise() % 256)));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("map"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(maps::encodeMapFile(texels, kWidth, kHeight));
    }
    // next() reads one band at a time; firstRow and rows give where that band lies in the map.
    maps::MapFileReader reader(file, kWidth, kHeight);
    int rows = 0, bands = 0;
    while (reader.next()) {
        ASSERT_EQ(reader.firstRow(), rows);
        for (int p = 0; p < maps::kPlanes; ++p) {
            for (int r = 0; r < reader.rows(); ++r) {
                for (int x = 0; x < kWidth; ++x) {
                    const std::uint32_t texel = texels[std::size_t((rows + r) * kWidth + x)];
                    // Each plane holds one byte of each texel, the one at that plane's shift.
                    ASSERT_EQ(reader.plane(p)[r * kWidth + x],
                              std::uint8_t(texel >> maps::kPlaneShifts[p]))
                        << "plane " << p << " at " << x << "," << rows + r;
                }
            }
        }
        rows += reader.rows();
        ++bands;
    }
    // A file read to its end leaves no fault.
    EXPECT_EQ(reader.fault(), maps::MapFileReader::Fault::None);
    EXPECT_EQ(rows, kHeight);
    EXPECT_EQ(bands, 3);
}

// Nothing half loaded is handed out: a stop while the largest level loads leaves no maps.
TEST(SurfaceMapsTest, AStopWhileLoadingLeavesNoMaps) {
    std::atomic<bool> stop = false;
    // Filled on the loader thread and read only after the join.
    std::optional<SurfaceMaps::Loading> loading;
    std::thread loader([&] { loading = SurfaceMaps::load(kMaps, maps::kLevelWidths[3], &stop); });
    // The stop is raised as soon as the thread starts, while the largest level is expected to be
    // still loading.
    stop = true;
    loader.join();
    EXPECT_EQ(loading->outcome, SurfaceMaps::Outcome::Stopped);
    EXPECT_EQ(loading->maps, nullptr);
}

// Said once on standard error, in words a user can act on, and never in a message box; the
// still picture stays.
TEST(LivingPlanetMaps, AMissingOrDamagedMapIsSaidOnceAndTheStillPictureStays) {
    const struct {
        const char *name;
        bool cut;
        const char *said;
    } cases[] = {{"no maps", false, "missing"}, {"a map cut short", true, "damaged"}};
    for (const auto &c : cases) {
        QTemporaryDir programFolder;
        // The program folder the context is given; it stays empty of maps in the "no maps" case.
        const QString folder = programFolder.filePath(QStringLiteral("resources/maps"));
        QDir().mkpath(folder);
        const QString ground = folder + u'/' + QString::fromStdString(maps::groundFile(512));
        // In the other case, both files of the 512 level are copied in and the ground file is cut
        // 100 bytes short.
        if (c.cut) {
            for (const auto &name : {maps::groundFile(512), maps::reliefFile(512)}) {
                QFile::copy(kMaps + u'/' + QString::fromStdString(name),
                            folder + u'/' + QString::fromStdString(name));
            }
            QFile f(ground);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.resize(f.size() - 100);
        }
        test::FakeSystemServices fake;
        SettingsStore store;
        ImageList images;
        WidgetContext context{fake, store, images, programFolder.path()};
        LivingPlanet living(context, [] {});
        // Captures everything written to standard error from here until GetCapturedStderr.
        testing::internal::CaptureStderr();
        living.setShown(true);
        living.setOn(true);
        // The first paint finds no living picture, so the still one is drawn.
        EXPECT_TRUE(living.picture({143, 143}).isEmpty());
        // Once it has failed, a paint neither shows a living picture nor starts the tick.
        const bool failed = waitFor([&] {
            return living.picture({143, 143}).isEmpty() && !living.minuteTimer().isActive();
        });
        // Keeps handling events for 300 ms after the failure, so that any repeated report, paint
        // or tick would show up before the capture ends.
        for (QDeadlineTimer settle(300); !settle.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_TRUE(failed) << c.name;
        // The expected report, naming the 512 ground file in the platform's native separators.
        const QString line = QStringLiteral("the living planet's maps are %1: %2; reinstall Nerith")
                                 .arg(QLatin1String(c.said), QDir::toNativeSeparators(ground));
        EXPECT_EQ(said.count(line), 1) << c.name << ": " << said.toStdString();
        // One newline in all: the report is the only thing written to standard error.
        EXPECT_EQ(said.count(u'\n'), 1) << said.toStdString();
        // Nothing went to the fake's message list, so no message box was shown.
        EXPECT_TRUE(fake.messages.empty()) << c.name;
        EXPECT_FALSE(images.contains(LivingPlanet::pictureKey()));
    }
}
