#include "widget/ImageList.h"

#include <algorithm>
#include <cstring>

#include <QBitmap>
#include <QFileInfo>
#include <QImageReader>

#include "system/ErrorTrap.h"

namespace nerith {

namespace {
AppError pictureError(bool found, const QString &path) {
    if (!found)
        return AppError(AppError::kFileNotFound, QStringLiteral("File not found: %1").arg(path));
    return AppError(AppError::kInvalidPicture, QStringLiteral("Invalid picture: %1").arg(path));
}

bool holds(QSize have, QSize want) {
    return have.width() >= want.width() && have.height() >= want.height();
}

// Reads a file as the kind its name says; false when there is no such file. Left to guess, Qt
// would load every image plugin it has at the program's start to ask each, though the
// program's own pictures are PNG, which Qt reads without a plugin.
bool readAsNamed(QImageReader &reader, const QString &path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    reader.setFileName(path);
    reader.setFormat(file.suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return true;
}

// Two masks made alike, the padding of their rows cleared: byte for byte, where QImage compares
// pixel by pixel.
bool sameMask(const QImage &a, const QImage &b) {
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return a.isNull() && b.isNull();
    return std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}
} // namespace

QImage readPicture(const QString &path) {
    QImageReader reader;
    const bool found = readAsNamed(reader, path);
    QImage image = found ? reader.read() : QImage();
    if (image.isNull())
        throw pictureError(found, path);
    return image;
}

QString sharperTwin(const QString &path) {
    const int dot = path.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    const QString twin = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
    QImageReader reader;
    return readAsNamed(reader, twin) && reader.canRead() ? twin : QString();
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
    QImageReader reader;
    const bool found = readAsNamed(reader, path);
    if (!found || !reader.canRead())
        throw pictureError(found, path);
    Entry e;
    e.ownSize = reader.size();
    e.fallback = options.fallback;
    e.sources.append({path, e.ownSize, {}, {}, false});
    for (const QString &other : options.otherSizes) {
        QImageReader otherReader;
        if (readAsNamed(otherReader, other) && otherReader.canRead())
            e.sources.append({other, otherReader.size(), {}, {}, false});
    }
    std::sort(e.sources.begin(), e.sources.end(),
              [](const Source &a, const Source &b) { return a.size.width() < b.size.width(); });
    entries_.insert(key, e);
}

void ImageList::addImage(const QString &key, const QImage &image) {
    Entry e;
    e.ownSize = image.size();
    e.fallback = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The picture it replaces may have had the same shape: its region is kept for the comparison.
    if (const auto old = entries_.constFind(key); old != entries_.constEnd()) {
        e.opaque = old->opaque;
        e.opaqueMask = old->opaqueMask;
    }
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
        this, [this, decoded] { Q_EMIT decodeFailed(decoded.errorNumber, decoded.error); },
        Qt::QueuedConnection);
}

void ImageList::take(Entry &e, Source &s, Decoded decoded) {
    // By value: the result may live in the decoding's shared state, which goes here.
    s.decoding = {};
    if (decoded.error.isEmpty()) {
        s.image = decoded.image;
        return;
    }
    s.failed = true;
    // Files removed under the running program fail one after the other as the zoom reaches
    // them: the picture is reported once, not once per file.
    if (!e.failureReported) {
        e.failureReported = true;
        queueReport(decoded);
    }
}

// The source to draw for `deviceSize`: the smallest whole one that has enough pixels, else the
// largest. While that one is not decoded yet, a smaller decoded one stands in.
qsizetype ImageList::sourceFor(Entry &e, const QString &key, QSize deviceSize) {
    for (;;) {
        qsizetype want = -1;
        for (qsizetype i = 0; i < e.sources.size(); ++i) {
            if (e.sources[i].failed)
                continue;
            want = i;
            if (holds(e.sources[i].size, deviceSize))
                break;
        }
        if (want < 0)
            return -1;
        Source &s = e.sources[want];
        if (s.decoding.valid() &&
            s.decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            take(e, s, s.decoding.get());
        if (!s.image.isNull())
            return want;
        const auto standIn = std::find_if(e.sources.crbegin(), e.sources.crend(),
                                          [](const Source &o) { return !o.image.isNull(); });
        if (standIn == e.sources.crend()) {
            // Nothing to show yet: this is the first drawing of the picture, which waits.
            take(e, s, s.decoding.valid() ? s.decoding.get() : decodeFile(s.path));
            continue;
        }
        if (!s.decoding.valid()) {
            const QString path = s.path;
            s.decoding =
                std::async(std::launch::async, [this, path, key] {
                    Decoded decoded = decodeFile(path);
                    QMetaObject::invokeMethod(
                        this, [this, key] { Q_EMIT pictureReady(key); }, Qt::QueuedConnection);
                    return decoded;
                }).share();
        }
        return e.sources.size() - 1 - (standIn - e.sources.crbegin());
    }
}

ImageList::Entry &ImageList::entry(const QString &key, QSize deviceSize) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        throw AppError(35601, QStringLiteral("Element not found: %1").arg(key));
    Entry &e = *it;
    const qsizetype from = sourceFor(e, key, deviceSize);
    const QImage &source = from < 0 ? e.fallback : e.sources[from].image;
    if (from != e.scaledFrom || e.scaled.size() != deviceSize) {
        e.scaledFrom = from;
        e.scaled = source.isNull() || deviceSize == source.size()
                       ? source
                       : source.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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
        // fill() would leave the padding at the end of each row as the allocation found it.
        if (!mask.isNull())
            std::memset(mask.bits(), 0, size_t(mask.sizeInBytes()));
        for (int y = 0; y < e.scaled.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(e.scaled.constScanLine(y));
            uchar *bits = mask.scanLine(y);
            for (int x = 0; x < e.scaled.width(); ++x) {
                if (qAlpha(row[x]) != 0)
                    bits[x >> 3] |= uchar(1u << (x & 7));
            }
        }
        // Making a region of a bitmap costs far more than comparing two: a picture replaced by
        // one of the same shape, as the living planet's of each minute, keeps its region.
        if (!sameMask(mask, e.opaqueMask)) {
            e.opaque = e.scaled.isNull() ? QRegion() : QRegion(QBitmap::fromImage(mask));
            e.opaqueMask = mask;
        }
        e.opaqueKnown = true;
    }
    return e.opaque;
}

} // namespace nerith
