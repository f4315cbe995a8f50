#include "widget/ImageList.h"

#include <QBitmap>
#include <QImageReader>

#include "system/ErrorTrap.h"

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

ImageList::ImageList() = default;

// The entries go first: a decode still running on a worker is waited for before the context
// of its report goes.
ImageList::~ImageList() {
    entries_.clear();
}

void ImageList::clear() {
    entries_.clear();
}

// Decoding reports its failure as data: it may run on a worker thread.
ImageList::Decoded ImageList::decodeFile(const QString &path) {
    try {
        return {readPicture(path).convertToFormat(QImage::Format_ARGB32_Premultiplied), {}, 0};
    } catch (const AppError &e) {
        return {{}, QString::fromStdString(e.what()), e.number()};
    }
}

void ImageList::addFile(const QString &key, const QString &path, const Options &options) {
    QImageReader reader(path);
    if (!reader.canRead())
        throw pictureError(reader, path);
    Entry e;
    e.path = path;
    e.ownSize = reader.size();
    e.sharperPath = sharperTwin(path);
    e.fallback = options.fallback;
    if (options.decodeAhead) {
        e.decoding = std::async(std::launch::async, [path] { return decodeFile(path); }).share();
    }
    entries_.insert(key, e);
}

void ImageList::addImage(const QString &key, const QImage &image) {
    Entry e;
    e.ownSize = image.size();
    e.source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    entries_.insert(key, e);
}

QSize ImageList::size(const QString &key) const {
    auto it = entries_.constFind(key);
    return it == entries_.constEnd() ? QSize() : it->ownSize;
}

void ImageList::queueReport(const Decoded &decoded) {
    // Reported after the paint that found it: a message box inside a paint would be painted
    // over and asked for again.
    QMetaObject::invokeMethod(
        &reports_,
        [this, decoded] {
            if (onDecodeFailure)
                onDecodeFailure(AppError(decoded.errorNumber, decoded.error));
        },
        Qt::QueuedConnection);
}

void ImageList::useDecoded(Entry &e, const Decoded &decoded) {
    if (!decoded.error.isEmpty()) {
        if (!e.failed)
            queueReport(decoded);
        e.failed = true;
        e.source = e.fallback;
        return;
    }
    e.source = decoded.image;
}

ImageList::Entry &ImageList::entry(const QString &key, QSize deviceSize) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        throw AppError(35601, QStringLiteral("Element not found: %1").arg(key));
    Entry &e = *it;
    const bool wantsSharper =
        deviceSize.width() > e.ownSize.width() || deviceSize.height() > e.ownSize.height();
    if (wantsSharper && !e.sharperPath.isEmpty() && !e.sharperLoaded && !e.failed) {
        e.sharperLoaded = true;
        const Decoded sharper = decodeFile(e.sharperPath);
        // A damaged sharper twin leaves the plain picture in use.
        if (sharper.error.isEmpty()) {
            e.source = sharper.image;
            e.scaled = QImage();
        } else {
            queueReport(sharper);
        }
    }
    if (e.source.isNull() && !e.failed) {
        if (e.decoding.valid()) {
            const Decoded decoded = e.decoding.get();
            e.decoding = {};
            useDecoded(e, decoded);
        } else {
            useDecoded(e, decodeFile(e.path));
        }
    }
    if (e.scaled.size() != deviceSize && !e.source.isNull()) {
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
        e.opaque = e.scaled.isNull() ? QRegion() : QRegion(QBitmap::fromImage(mask));
        e.opaqueKnown = true;
    }
    return e.opaque;
}

} // namespace nerith
