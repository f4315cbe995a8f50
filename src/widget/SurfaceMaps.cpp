#include "widget/SurfaceMaps.h"

#include <QImageReader>

#include "system/ErrorTrap.h"
#include "widget/SurfaceMapFormat.h"

namespace nerith {

namespace {

// The map of `width` from a file of its planes (see SurfaceMapFormat.h), as 32-bit texels.
QImage readMap(const QString &path, int width) {
    QImageReader reader(path);
    const QImage planes = reader.read().convertToFormat(QImage::Format_Grayscale8);
    if (planes.isNull()) {
        if (reader.error() == QImageReader::FileNotFoundError)
            throw AppError(AppError::kFileNotFound, QStringLiteral("File not found: %1").arg(path));
        throw AppError(AppError::kInvalidPicture, QStringLiteral("Invalid picture: %1").arg(path));
    }
    const int height = width / 2;
    const int count = int(std::size(planet::maps::kPlaneShifts));
    if (planes.size() != QSize(width, height * count))
        throw AppError(AppError::kInvalidPicture, QStringLiteral("Invalid picture: %1").arg(path));
    // Rows of 32-bit texels follow each other without a gap.
    QImage texels(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<std::uint32_t *>(texels.scanLine(y));
        std::fill(line, line + width, 0u);
        for (int plane = 0; plane < count; ++plane) {
            const uchar *from = planes.constScanLine(plane * height + y);
            const int shift = planet::maps::kPlaneShifts[plane];
            for (int x = 0; x < width; ++x)
                line[x] |= std::uint32_t(from[x]) << shift;
        }
    }
    return texels;
}

} // namespace

SurfaceMaps::SurfaceMaps(QImage ground, QImage relief)
    : ground_(std::move(ground))
    , relief_(std::move(relief))
    , groundTexels_(reinterpret_cast<const std::uint32_t *>(ground_.constBits()))
    , reliefTexels_(reinterpret_cast<const std::uint32_t *>(relief_.constBits()))
    , clouds_(std::size_t(relief_.width()) * std::size_t(relief_.height()))
    , width_(ground_.width())
    , height_(ground_.height()) {
    for (std::size_t i = 0; i < clouds_.size(); ++i)
        clouds_[i] = std::uint8_t(qAlpha(reliefTexels_[i]));
}

std::shared_ptr<const SurfaceMaps> SurfaceMaps::load(const QString &folder, int width) {
    const auto path = [&](const std::string &name) {
        return folder + u'/' + QString::fromStdString(name);
    };
    return std::shared_ptr<const SurfaceMaps>(
        new SurfaceMaps(readMap(path(planet::maps::groundFile(width)), width),
                        readMap(path(planet::maps::reliefFile(width)), width)));
}

} // namespace nerith
