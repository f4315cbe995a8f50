#include "widget/SurfaceMaps.h"

#include <QImageReader>

#include "system/ErrorTrap.h"
#include "widget/SurfaceMapFormat.h"

namespace nerith {

namespace {

QImage readMap(const QString &path, int width) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        if (reader.error() == QImageReader::FileNotFoundError)
            throw AppError(AppError::kFileNotFound, QStringLiteral("File not found: %1").arg(path));
        throw AppError(AppError::kInvalidPicture, QStringLiteral("Invalid picture: %1").arg(path));
    }
    if (image.size() != QSize(width, width / 2))
        throw AppError(AppError::kInvalidPicture, QStringLiteral("Invalid picture: %1").arg(path));
    // Straight alpha, as written: the alpha channel is data. Rows of 32-bit texels follow each
    // other without a gap.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

SurfaceMaps::SurfaceMaps(QImage ground, QImage relief)
    : ground_(std::move(ground))
    , relief_(std::move(relief))
    , groundTexels_(reinterpret_cast<const std::uint32_t *>(ground_.constBits()))
    , reliefTexels_(reinterpret_cast<const std::uint32_t *>(relief_.constBits()))
    , width_(ground_.width())
    , height_(ground_.height()) {}

std::shared_ptr<const SurfaceMaps> SurfaceMaps::load(const QString &folder, int width) {
    const auto path = [&](const std::string &name) {
        return folder + u'/' + QString::fromStdString(name);
    };
    return std::shared_ptr<const SurfaceMaps>(
        new SurfaceMaps(readMap(path(planet::maps::groundFile(width)), width),
                        readMap(path(planet::maps::reliefFile(width)), width)));
}

} // namespace nerith
