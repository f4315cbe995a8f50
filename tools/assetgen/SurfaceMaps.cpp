#include "SurfaceMaps.h"

#include "PlanetSurface.h"
#include "widget/Parallel.h"
#include "widget/SurfaceMapFile.h"
#include "widget/SurfaceMapFormat.h"

#include <QFile>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>
#include <zlib.h>

using namespace nerith::planet;
using planetsurface::kSeaLevel;

namespace {

constexpr double kPi = std::numbers::pi;

std::uint8_t unitByte(double v) {
    return static_cast<std::uint8_t>(std::lround(255.0 * clamp01(v)));
}

// Albedo is kept as plain sRGB: no shoulder, it is a colour, not light.
std::uint8_t srgbFromLinear(double linear) {
    return unitByte(std::pow(clamp01(linear), 1.0 / 2.2));
}

double linearFromByte(int byte) {
    return std::pow(byte / 255.0, 2.2);
}

// One level: the two maps as 0xAARRGGBB texels, row by row from the north pole.
struct Level {
    int width = 0, height = 0;
    std::vector<QRgb> ground, relief;

    Level(int w, int h)
        : width(w)
        , height(h)
        , ground(std::size_t(w) * std::size_t(h))
        , relief(std::size_t(w) * std::size_t(h)) {}
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(width) + x; }
};

// The top level, sampled from the noise. Relief comes from the heights of the neighbours, so
// it needs all heights first.
Level bakeTop(int width) {
    const int height = width / 2;
    Level level(width, height);
    std::vector<float> heights(level.ground.size());
    const planetsurface::Planet planet;
    forEachRow(height, [&](int y) {
        const double lat = kPi / 2 - (y + 0.5) * kPi / height;
        for (int x = 0; x < width; ++x) {
            const double lon = -kPi + (x + 0.5) * 2 * kPi / width;
            const Vec3 p{std::cos(lat) * std::cos(lon), std::sin(lat),
                         std::cos(lat) * std::sin(lon)};
            const planetsurface::Surface s = planet.sample(p);
            const SurfaceLook look = planetsurface::lookOf(s);
            const std::size_t i = level.index(x, y);
            heights[i] = std::max(s.height, float(kSeaLevel));
            level.ground[i] = qRgba(srgbFromLinear(look.albedo.x), srgbFromLinear(look.albedo.y),
                                    srgbFromLinear(look.albedo.z), maps::encodeGlint(look.glint));
            // Relief is filled in below; only land has any.
            level.relief[i] = qRgba(128, 128, unitByte(look.city), unitByte(look.cloud));
        }
    });

    const double step = 2 * kPi / width; // radians between texels, across and down
    forEachRow(height, [&](int y) {
        const double lat = kPi / 2 - (y + 0.5) * kPi / height;
        const double across = 2 * step * std::max(std::cos(lat), 1e-3);
        const auto h = [&](int x, int row) {
            return double(
                heights[level.index((x + width) % width, std::clamp(row, 0, height - 1))]);
        };
        for (int x = 0; x < width; ++x) {
            const std::size_t i = level.index(x, y);
            if (heights[i] <= kSeaLevel)
                continue;
            const double east = (h(x + 1, y) - h(x - 1, y)) / across;
            const double north = (h(x, y - 1) - h(x, y + 1)) / (2 * step);
            // The normal leans away from the uphill side.
            const QRgb t = level.relief[i];
            level.relief[i] =
                qRgba(maps::encodeTilt(-maps::kReliefStrength * east),
                      maps::encodeTilt(-maps::kReliefStrength * north), qBlue(t), qAlpha(t));
        }
    });
    return level;
}

// The level below: each texel the mean of the 2 x 2 above it, colours and tilts averaged as
// what they stand for rather than as bytes.
Level halved(const Level &above) {
    Level level(above.width / 2, above.height / 2);
    forEachRow(level.height, [&](int y) {
        for (int x = 0; x < level.width; ++x) {
            static constexpr std::pair<int, int> kQuad[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            double g[4] = {}, r[4] = {};
            for (const auto &[dx, dy] : kQuad) {
                const std::size_t i = above.index(2 * x + dx, 2 * y + dy);
                const QRgb a = above.ground[i], b = above.relief[i];
                g[0] += linearFromByte(qRed(a)), g[1] += linearFromByte(qGreen(a));
                g[2] += linearFromByte(qBlue(a)), g[3] += maps::decodeGlint(qAlpha(a));
                r[0] += maps::decodeTilt(qRed(b)), r[1] += maps::decodeTilt(qGreen(b));
                r[2] += qBlue(b), r[3] += qAlpha(b);
            }
            const std::size_t i = level.index(x, y);
            level.ground[i] = qRgba(srgbFromLinear(g[0] / 4), srgbFromLinear(g[1] / 4),
                                    srgbFromLinear(g[2] / 4), maps::encodeGlint(g[3] / 4));
            level.relief[i] = qRgba(maps::encodeTilt(r[0] / 4), maps::encodeTilt(r[1] / 4),
                                    int(std::lround(r[2] / 4)), int(std::lround(r[3] / 4)));
        }
    });
    return level;
}

// A stream as qCompress packs it, with zlib's strategy for filtered rows, as PNG's packer takes
// it: the maps come out a twentieth smaller than with qCompress's own.
QByteArray deflateFiltered(const QByteArray &rows) {
    QByteArray packed(4 + qsizetype(compressBound(uLong(rows.size()))), Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        packed[i] = char(rows.size() >> (24 - 8 * i));
    z_stream stream{};
    // Short of memory, Qt's packing will do.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS, MAX_MEM_LEVEL,
                     Z_FILTERED) != Z_OK)
        return qCompress(rows, 9);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(rows.constData()));
    stream.avail_in = uInt(rows.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data() + 4);
    stream.avail_out = uInt(packed.size() - 4);
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.resize(4 + qsizetype(stream.total_out));
    deflateEnd(&stream);
    return done ? packed : qCompress(rows, 9);
}

bool writeMap(const std::vector<QRgb> &texels, int width, int height, const QString &path) {
    QFile file(path);
    const QByteArray bytes = maps::encodeMapFile(texels, width, height, deflateFiltered);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    std::fprintf(stderr, "assetgen: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(file.errorString()));
    return false;
}

} // namespace

bool writeSurfaceMaps(const QDir &folder) {
    // The maps were pictures once: a folder that an earlier build made would install them too.
    for (const QString &old : folder.entryList({QStringLiteral("surface-*.png")}, QDir::Files))
        QFile::remove(folder.filePath(old));
    const auto widest = std::rbegin(maps::kLevelWidths);
    Level level = bakeTop(*widest);
    for (auto width = widest; width != std::rend(maps::kLevelWidths); ++width) {
        if (level.width != *width)
            level = halved(level);
        const auto path = [&](const std::string &name) {
            return folder.filePath(QString::fromStdString(name));
        };
        if (!writeMap(level.ground, level.width, level.height, path(maps::groundFile(*width))) ||
            !writeMap(level.relief, level.width, level.height, path(maps::reliefFile(*width))))
            return false;
    }
    return true;
}
