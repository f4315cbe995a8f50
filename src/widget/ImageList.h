#pragma once

#include <functional>
#include <future>

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRegion>
#include <QString>

namespace nerith {

class AppError;

// Reads a picture file; throws AppError (file not found, or invalid picture) when it cannot.
QImage readPicture(const QString &path);
// The "@2x" twin of a picture file (name@2x.png beside name.png), or empty when there is none.
QString sharperTwin(const QString &path);

// The pictures the widgets draw, by key. A picture's file is checked when it is added and
// decoded when it is first drawn (or at once on a worker thread); a sharper "@2x" file beside
// it is decoded only when a drawing needs more pixels than the plain file has. Drawing at a new
// size scales the source once and keeps that copy, so repaints at an unchanged zoom never
// resample. A picture that cannot be decoded is reported once, never from inside a paint, and
// draws its fallback, or nothing.
class ImageList {
public:
    ImageList();
    ~ImageList();
    ImageList(const ImageList &) = delete;
    ImageList &operator=(const ImageList &) = delete;

    struct Options {
        bool decodeAhead = false; // decode on a worker thread now, so the first paint need not
        QImage fallback;          // drawn when the file cannot be decoded
    };
    // Adds a picture file at its own size; throws AppError when the file is missing or cannot
    // be read as a picture.
    void addFile(const QString &key, const QString &path, const Options &options);
    void addFile(const QString &key, const QString &path) { addFile(key, path, Options{}); }
    // Adds a picture made in memory.
    void addImage(const QString &key, const QImage &image);
    bool contains(const QString &key) const { return entries_.contains(key); }
    QSize size(const QString &key) const;

    // The picture scaled to `deviceSize` pixels (null when it cannot be decoded and has no
    // fallback), and the part of it that is not fully transparent, in the same pixels.
    const QImage &scaled(const QString &key, QSize deviceSize);
    const QRegion &scaledOpaqueRegion(const QString &key, QSize deviceSize);

    void clear();

    // Told of a picture that could not be decoded, once, after the paint that found it.
    std::function<void(const AppError &)> onDecodeFailure;

private:
    struct Decoded {
        QImage image;
        QString error; // empty when decoded
        int errorNumber = 0;
    };
    struct Entry {
        QString path, sharperPath;
        QSize ownSize;
        QImage source, fallback;
        std::shared_future<Decoded> decoding;
        bool sharperLoaded = false, failed = false;
        QImage scaled;
        QRegion opaque;
        bool opaqueKnown = false;
    };
    static Decoded decodeFile(const QString &path);
    Entry &entry(const QString &key, QSize deviceSize);
    void useDecoded(Entry &e, const Decoded &decoded);
    void queueReport(const Decoded &decoded);

    // The context of queued reports; they are dropped when the list goes.
    QObject reports_;
    QHash<QString, Entry> entries_;
};

} // namespace nerith
