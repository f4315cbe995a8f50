#pragma once

#include <future>

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QString>

namespace nerith {

// Reads a picture file; throws AppError (file not found, or invalid picture) when it cannot.
QImage readPicture(const QString &path);
// The "@2x" twin of a picture file (name@2x.png beside name.png), or empty when there is none.
QString sharperTwin(const QString &path);

// The pictures the widgets draw, by key. A picture is checked when it is added and decoded
// when it is first drawn; a sharper "@2x" file beside it is decoded only when a drawing needs
// more pixels than the plain file has. Drawing at a new size scales the source once and keeps
// that copy, so repaints at an unchanged zoom never resample.
class ImageList {
public:
    // Adds a picture at its own size; throws AppError when the file is missing or unreadable.
    // With `decodeAhead` the picture is decoded on a worker thread at once, so that the first
    // paint does not wait for it.
    void addFile(const QString &key, const QString &path, bool decodeAhead = false);
    bool contains(const QString &key) const { return entries_.contains(key); }
    QSize size(const QString &key) const;

    // The picture scaled to `deviceSize` pixels, and the part of it that is not fully
    // transparent (in the same pixels).
    const QImage &scaled(const QString &key, QSize deviceSize);
    const QRegion &scaledOpaqueRegion(const QString &key, QSize deviceSize);

    void clear() { entries_.clear(); }

private:
    struct Entry {
        QString path, sharperPath;
        QSize ownSize;
        QImage source;
        std::shared_future<QImage> decoding;
        bool sharperLoaded = false;
        QImage scaled;
        QRegion opaque;
        bool opaqueKnown = false;
    };
    Entry &entry(const QString &key, QSize deviceSize);
    QHash<QString, Entry> entries_;
};

} // namespace nerith
