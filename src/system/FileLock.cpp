#include "system/FileLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace nerith {

namespace {
constexpr int kRetryMs = 10;

// Tries `attempt` until it succeeds or the deadline passes.
template <typename F> bool retryUntil(int timeoutMs, F attempt) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (attempt())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMs);
    }
}
} // namespace

#ifdef Q_OS_WIN

FileLock::FileLock(const QString &guardedPath, int timeoutMs) {
    const QString path = QDir::toNativeSeparators(lockPathOf(guardedPath));
    // A reparse point is opened as itself, not followed to what it names.
    HANDLE h =
        CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    handle_ = reinterpret_cast<qintptr>(h);
    const bool held = retryUntil(timeoutMs, [h] {
        OVERLAPPED whole = {};
        return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                          MAXDWORD, &whole) != 0;
    });
    state_ = held ? State::Held : State::TimedOut;
}

FileLock::~FileLock() {
    if (handle_ == -1)
        return;
    HANDLE h = reinterpret_cast<HANDLE>(handle_);
    if (state_ == State::Held) {
        OVERLAPPED whole = {};
        UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
    }
    CloseHandle(h);
}

#else

FileLock::FileLock(const QString &guardedPath, int timeoutMs) {
    const QByteArray path = QFile::encodeName(lockPathOf(guardedPath));
    // Close on exec: a program started while the lock is held must not inherit it. A planted
    // link is not followed, so it can neither create nor touch what it points at.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    handle_ = fd;
    const bool held = retryUntil(timeoutMs, [fd] {
        int rc;
        do {
            rc = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (rc != 0 && errno == EINTR);
        return rc == 0;
    });
    state_ = held ? State::Held : State::TimedOut;
}

FileLock::~FileLock() {
    // Closing the last descriptor releases the lock.
    if (handle_ >= 0)
        ::close(int(handle_));
}

#endif

} // namespace nerith
