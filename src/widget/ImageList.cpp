#include "widget/ImageList.h"

#include <QBitmap>
#include <QImageReader>

#include "app/ErrorReport.h"

namespace nerith {

namespace {
AppError pictureError(const QImageReader &reader, const QString &path) {
    if (reader.error() == QImageReader::FileNotFoundError)
        return AppError(AppError::kFileNotFound, QStringLiteral("File not found: %1").arg(path));
    return AppError(AppError::kInvalidPicture, QStringLiteral("Invalid picture: %1").arg(path));
}
} // namespace

QImage readPicture(const QString &path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw pictureError(reader, path);
    return image;
}

QString sharperTwin(const QString &path) {
    const int dot = path.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    const QString twin = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
    return QImageReader(twin).canRead() ? twin : QString();
}

namespace {
QImage readForDrawing(const QString &path) {
    return readPicture(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

void ImageList::addFile(const QString &key, const QString &path, bool decodeAhead) {
    QImageReader reader(path);
    if (!reader.canRead())
        throw pictureError(reader, path);
    Entry e;
    e.path = path;
    e.ownSize = reader.size();
    e.sharperPath = sharperTwin(path);
    if (decodeAhead) {
        // A failure there is read again, and reported, when the picture is first drawn.
        e.decoding = std::async(std::launch::async, [path] {
                         try {
                             return readForDrawing(path);
                         } catch (const AppError &) {
                             return QImage();
                         }
                     }).share();
    }
    entries_.insert(key, e);
}

QSize ImageList::size(const QString &key) const {
    auto it = entries_.constFind(key);
    return it == entries_.constEnd() ? QSize() : it->ownSize;
}

ImageList::Entry &ImageList::entry(const QString &key, QSize deviceSize) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        throw AppError(35601, QStringLiteral("Element not found: %1").arg(key));
    Entry &e = *it;
    const bool wantsSharper =
        deviceSize.width() > e.ownSize.width() || deviceSize.height() > e.ownSize.height();
    if (wantsSharper && !e.sharperPath.isEmpty() && !e.sharperLoaded) {
        e.source = readForDrawing(e.sharperPath);
        e.sharperLoaded = true;
        e.scaled = QImage();
    } else if (e.source.isNull()) {
        if (e.decoding.valid()) {
            e.source = e.decoding.get();
            e.decoding = {};
        }
        if (e.source.isNull())
            e.source = readForDrawing(e.path);
    }
    if (e.scaled.size() != deviceSize) {
        e.scaled =
            deviceSize == e.source.size()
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
