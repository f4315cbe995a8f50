#pragma once

#include <future>

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRegion>
#include <QString>
#include <QStringList>

namespace nerith {

// Reads a picture file; throws AppError (file not found, or invalid picture) when it cannot.
QImage readPicture(const QString &path);
// The "@2x" twin of a picture file (name@2x.png beside name.png), or empty when there is none.
QString sharperTwin(const QString &path);

// The pictures the widgets draw, by key. A picture may come in files of several sizes; a
// drawing decodes the smallest that has the pixels it needs, and only then: a planet shown
// small never decodes the large file. When a larger file is needed after a smaller one has
// been shown, it is decoded on a worker thread while the smaller one stands in, and the
// widgets are told to paint again. Drawing at a new size scales the source once and keeps that
// copy, so repaints at an unchanged size never resample. A file that cannot be decoded is
// reported, once for its picture however many of its files fail, never from inside a paint, and
// the next best file, the fallback, or nothing is drawn.
class ImageList : public QObject {
    Q_OBJECT
public:
    ImageList();
    ~ImageList() override;
    ImageList(const ImageList &) = delete;
    ImageList &operator=(const ImageList &) = delete;

    struct Options {
        QStringList otherSizes; // the same picture in other files; missing ones are skipped
        QImage fallback;        // drawn when no file can be decoded
    };
    // Adds a picture whose own size is that of `path`; throws AppError when that file is
    // missing or cannot be read as a picture.
    void addFile(const QString &key, const QString &path, const Options &options = {});
    // Adds a picture made in memory.
    void addImage(const QString &key, const QImage &image);
    bool contains(const QString &key) const { return entries_.contains(key); }
    void remove(const QString &key) { entries_.remove(key); }
    QSize size(const QString &key) const;

    // The picture scaled to `deviceSize` pixels (null when nothing can be drawn), and the part
    // of it that is not fully transparent, in the same pixels.
    const QImage &scaled(const QString &key, QSize deviceSize);
    const QRegion &scaledOpaqueRegion(const QString &key, QSize deviceSize);

    void clear();

Q_SIGNALS:
    // A file could not be decoded: told once, after the paint that found it.
    void decodeFailed(int errorNumber, const QString &description);
    // A larger file decoded in the background can now be drawn.
    void pictureReady(const QString &key);

private:
    struct Decoded {
        QImage image;
        QString error; // empty when decoded
        int errorNumber = 0;
    };
    struct Source {
        QString path;
        QSize size;
        QImage image;
        std::shared_future<Decoded> decoding;
        bool failed = false;
    };
    struct Entry {
        QSize ownSize;
        QList<Source> sources; // smallest first
        QImage fallback;
        QImage scaled;
        qsizetype scaledFrom = -1; // the source of `scaled`; -1: the fallback
        QRegion opaque;
        QImage opaqueMask; // the pixels of `opaque`, one bit each
        bool opaqueKnown = false;
        bool failureReported = false;
    };
    static Decoded decodeFile(const QString &path);
    Entry &entry(const QString &key, QSize deviceSize);
    qsizetype sourceFor(Entry &e, const QString &key, QSize deviceSize);
    void take(Entry &e, Source &s, Decoded decoded);
    void queueReport(const Decoded &decoded);

    QHash<QString, Entry> entries_;
};

} // namespace nerith
