#include "system/FileWatch.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QDir>
#include <QWinEventNotifier>
#include <qt_windows.h>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace nerith {

namespace {
// A file written through a link is the file it names; that one's folder is watched.
QFileInfo watchedFile(const QString &path) {
    const QFileInfo file(path);
    const QString target = file.isSymLink() ? file.canonicalFilePath() : QString();
    return target.isEmpty() ? file : QFileInfo(target);
}
} // namespace

FileWatch::FileWatch(const QString &path, QObject *parent)
    : QObject(parent)
    , path_(path) {}

#ifdef Q_OS_WIN

struct FileWatch::Native {
    HANDLE handle;
    QWinEventNotifier *notifier;
};

FileWatch::~FileWatch() {
    if (native_)
        FindCloseChangeNotification(native_->handle);
    delete native_;
}

QString FileWatch::start() {
    const QString folder = QDir::toNativeSeparators(watchedFile(path_).absolutePath());
    // The folder's entries come and go, and their data is written: the notice does not say
    // which entry, so every one wakes the watch, the program's own writes included.
    const HANDLE handle = FindFirstChangeNotificationW(
        reinterpret_cast<LPCWSTR>(folder.utf16()), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE);
    if (handle == INVALID_HANDLE_VALUE)
        return qt_error_string(int(GetLastError()));
    native_ = new Native{handle, new QWinEventNotifier(handle, this)};
    connect(native_->notifier, &QWinEventNotifier::activated, this, &FileWatch::readEvents);
    return {};
}

void FileWatch::readEvents() {
    if (!FindNextChangeNotification(native_->handle)) {
        native_->notifier->setEnabled(false);
        Q_EMIT lost(qt_error_string(int(GetLastError())));
        return;
    }
    Q_EMIT changed();
}

#else

struct FileWatch::Native {
    int fd;
    QSocketNotifier *notifier;
    QByteArray name; // the file's name in its folder
};

FileWatch::~FileWatch() {
    if (native_)
        ::close(native_->fd);
    delete native_;
}

QString FileWatch::start() {
    const QFileInfo file = watchedFile(path_);
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return qt_error_string(errno);
    // Written in place and closed, replaced by a rename, made, removed, its rights changed; and
    // the folder itself going.
    constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                 IN_DELETE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_ONLYDIR | IN_EXCL_UNLINK;
    if (::inotify_add_watch(fd, QFile::encodeName(file.absolutePath()).constData(), kEvents) < 0) {
        const QString why = qt_error_string(errno);
        ::close(fd);
        return why;
    }
    native_ = new Native{fd, new QSocketNotifier(fd, QSocketNotifier::Read, this),
                         QFile::encodeName(file.fileName())};
    connect(native_->notifier, &QSocketNotifier::activated, this, &FileWatch::readEvents);
    return {};
}

void FileWatch::readEvents() {
    bool touched = false;
    QString gone;
    alignas(inotify_event) char buffer[4096];
    ssize_t size;
    while ((size = ::read(native_->fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < size;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW)
                touched = true; // notices were lost: the file may have been among them
            else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED))
                gone = QStringLiteral("the folder was removed or moved");
            else if (event->len > 0 && native_->name == event->name)
                touched = true;
        }
    }
    if (touched)
        Q_EMIT changed();
    if (!gone.isEmpty()) {
        native_->notifier->setEnabled(false);
        Q_EMIT lost(gone);
    }
}

#endif

} // namespace nerith
