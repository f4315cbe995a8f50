#include "widget/ImageList.h"

#include <QBitmap>
#include <QImageReader>

#include "app/ErrorReport.h"

namespace nerith {

void ImageList::addFile(const QString &key, const QString &path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        throw AppError(reader.error() == QImageReader::FileNotFoundError
                           ? AppError::kFileNotFound
                           : AppError::kInvalidPicture,
                       reader.error() == QImageReader::FileNotFoundError
                           ? QStringLiteral("File not found: %1").arg(path)
                           : QStringLiteral("Invalid picture: %1").arg(path));
    }
    entries_.insert(key, Entry{image.convertToFormat(QImage::Format_ARGB32_Premultiplied), {}, {},
                               false});
}

QSize ImageList::size(const QString &key) const {
    auto it = entries_.constFind(key);
    return it == entries_.constEnd() ? QSize() : it->source.size();
}

ImageList::Entry &ImageList::entry(const QString &key, QSize deviceSize) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        throw AppError(35601, QStringLiteral("Element not found: %1").arg(key));
    Entry &e = *it;
    if (e.scaled.size() != deviceSize) {
        e.scaled = deviceSize == e.source.size()
                       ? e.source
                       : e.source.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        e.opaqueKnown = false;
    }
    return e;
}

const QImage &ImageList::scaled(const QString &key, QSize deviceSize) {
    return entry(key, deviceSize).scaled;
}

const QRegion &ImageList::scaledOpaqueRegion(const QString &key, QSize deviceSize) {
    Entry &e = entry(key, deviceSize);
    if (!e.opaqueKnown) {
        // A bitmap of the pixels with any alpha at all: those are the ones that catch the mouse.
        QImage mask(e.scaled.size(), QImage::Format_MonoLSB);
        mask.setColorCount(2);
        mask.setColor(0, qRgb(255, 255, 255));
        mask.setColor(1, qRgb(0, 0, 0));
        mask.fill(0);
        for (int y = 0; y < e.scaled.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(e.scaled.constScanLine(y));
            uchar *bits = mask.scanLine(y);
            for (int x = 0; x < e.scaled.width(); ++x) {
                if (qAlpha(row[x]) != 0)
                    bits[x >> 3] |= uchar(1u << (x & 7));
            }
        }
        e.opaque = QRegion(QBitmap::fromImage(mask));
        e.opaqueKnown = true;
    }
    return e.opaque;
}

} // namespace nerith
