#pragma once

#include <QObject>
#include <QString>

namespace nerith {

// Word from the system that a file may have changed: written in place, replaced, removed. Its
// folder is watched, since a file replaced by a rename is another file. The watch costs nothing
// while nothing happens: no timer, no poll.
class FileWatch : public QObject {
    Q_OBJECT
public:
    explicit FileWatch(const QString &path, QObject *parent = nullptr);
    ~FileWatch() override;
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    // Sets the watch; the reason when the system refuses it (no such folder, a watch limit
    // reached, a file system that tells nothing), else empty text.
    QString start();

Q_SIGNALS:
    void changed();
    // The folder itself went (removed, moved away, its file system unmounted): no more word
    // comes.
    void lost(const QString &why);

private:
    void readEvents();

    QString path_;
    struct Native;
    Native *native_ = nullptr;
};

} // namespace nerith
