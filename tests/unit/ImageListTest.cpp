#include <functional>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "WaitFor.h"
#include "system/ErrorTrap.h"
#include "widget/ImageList.h"

using namespace nerith;
using nerith::test::waitFor;

namespace {

const QString kStage = QStringLiteral(NERITH_STAGE_DIR "/resources/images/");

QImage fileImage(const QString &name) {
    return QImage(kStage + name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The planet's files in a folder of the test's own, the large one damaged after its header, so
// that decoding it shows.
class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *name : {"nerith-143.png", "nerith-285.png", "nerith@2x.png"})
            QFile::copy(kStage + QLatin1String(name), path(name));
        QFile good(kStage + QStringLiteral("nerith.png"));
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        QFile damaged(path("nerith.png"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(good.read(200));
        damaged.close();
        QObject::connect(&images, &ImageList::decodeFailed,
                         [this](int, const QString &description) { failures << description; });
        QObject::connect(&images, &ImageList::pictureReady,
                         [this](const QString &key) { ready << key; });
        images.addFile("planet", path("nerith.png"),
                       {.otherSizes = {path("nerith-143.png"), path("nerith-285.png"),
                                       path("nerith@2x.png"), path("absent.png")},
                        .fallback = {}});
    }
    QString path(const char *name) const { return dir.path() + u'/' + QLatin1String(name); }
    QTemporaryDir dir;
    ImageList images;
    QStringList failures, ready;
};

TEST_F(ImageListTest, AtTheDefaultZoomOnlyTheSmallFileIsDecoded) {
    EXPECT_EQ(images.size("planet"), QSize(720, 720)); // the picture's own size
    EXPECT_EQ(images.scaled("planet", QSize(143, 143)), fileImage("nerith-143.png"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(failures.isEmpty()) << "the large file was decoded";
    EXPECT_TRUE(ready.isEmpty());
}

// A larger size than any decoded file has: the small one stands in at once, the larger file is
// decoded on a worker, and the widgets are told to paint again when it can be drawn.
TEST_F(ImageListTest, ALargerFileIsDecodedAsideWhileTheSmallerStandsIn) {
    images.scaled("planet", QSize(143, 143));
    const QImage standIn = images.scaled("planet", QSize(200, 200));
    EXPECT_EQ(standIn, fileImage("nerith-143.png")
                           .scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    waitFor([this] { return !ready.isEmpty(); });
    EXPECT_EQ(ready, QStringList{"planet"});
    EXPECT_EQ(images.scaled("planet", QSize(200, 200)),
              fileImage("nerith-285.png")
                  .scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A damaged file is told once, and the next file that holds the pixels is drawn instead.
TEST_F(ImageListTest, ADamagedFileIsReportedOnceAndTheNextServes) {
    images.scaled("planet", QSize(700, 700)); // nothing decoded yet: the first drawing waits
    for (int i = 0; i < 3; ++i) {
        images.scaled("planet", QSize(700, 700));
        QCoreApplication::processEvents();
    }
    // The report comes after the drawing that found it; any second one would be queued with it.
    waitFor([this] { return !failures.isEmpty(); });
    QCoreApplication::processEvents();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(u"Invalid picture")) << failures[0].toStdString();
    EXPECT_EQ(images.scaled("planet", QSize(700, 700)),
              fileImage("nerith@2x.png")
                  .scaled(700, 700, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// A picture made in memory and replaced under its key, as the living planet's every minute: the
// part that catches the mouse is always the new picture's own.
TEST(ImageListRegions, AReplacedPictureHasTheRegionOfItsOwnShape) {
    const QSize side(20, 20);
    const auto disc = [side](int radius, QColor colour) {
        QImage image(side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QPoint(10, 10), radius, radius);
        return image;
    };
    const auto regionOf = [side](const QImage &image) {
        ImageList alone;
        alone.addImage("picture", image);
        return alone.scaledOpaqueRegion("picture", side);
    };
    ImageList images;
    images.addImage("living", disc(5, Qt::red));
    const QRegion small = images.scaledOpaqueRegion("living", side);
    ASSERT_EQ(small, regionOf(disc(5, Qt::blue)));
    const struct {
        const char *change;
        QImage image;
        QRegion region;
    } cases[] = {
        {"the same shape in other colours", disc(5, Qt::blue), small},
        {"a larger shape", disc(8, Qt::blue), regionOf(disc(8, Qt::green))},
        {"the smaller shape again", disc(5, Qt::green), small},
    };
    for (const auto &c : cases) {
        images.addImage("living", c.image);
        EXPECT_EQ(images.scaledOpaqueRegion("living", side), c.region) << c.change;
    }
    // The same shape keeps the region it had rather than making another alike.
    const QRegion before = images.scaledOpaqueRegion("living", side);
    images.addImage("living", disc(5, Qt::yellow));
    EXPECT_EQ(images.scaledOpaqueRegion("living", side).begin(), before.begin());
    EXPECT_NE(regionOf(disc(8, Qt::green)), small);
}

} // namespace
