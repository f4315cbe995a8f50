/*
 * Takes an exclusive lock that every process shares on the guarded file's ".lock" companion. It
 * uses LockFileEx on Windows and flock elsewhere. The constructor opens or creates the companion
 * and waits until the lock is granted, and the destructor gives it up.
 */
#include "settings/FileLock.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace nerith {

namespace {
QString lockPathOf(const QString &guardedPath) {
    return guardedPath + QStringLiteral(".lock");
}
} // namespace

#ifdef Q_OS_WIN

FileLock::FileLock(const QString &guardedPath) {
    const QString path = QDir::toNativeSeparators(lockPathOf(guardedPath));
    // OPEN_ALWAYS creates the companion when it is absent, and the share flags let other processes
    // open it too, so that they wait on the lock instead of failing to open the file.
    HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    handle_ = h;
    OVERLAPPED whole = {};
    // MAXDWORD as both the low and the high length covers every byte. Without
    // LOCKFILE_FAIL_IMMEDIATELY the call blocks until the lock is granted.
    locked_ = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

FileLock::~FileLock() {
    if (!handle_)
        return;
    // Only a granted lock is unlocked, but the open handle is closed in either case.
    if (locked_) {
        OVERLAPPED whole = {};
        UnlockFileEx(handle_, 0, MAXDWORD, MAXDWORD, &whole);
    }
    CloseHandle(handle_);
}

#else

FileLock::FileLock(const QString &guardedPath) {
    const QByteArray path = QFile::encodeName(lockPathOf(guardedPath));
    // Close on exec: a program started while the lock is held must not inherit it.
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return;
    int rc;
    // A signal can interrupt the wait with EINTR, and retrying keeps waiting instead of reporting
    // no lock.
    do {
        rc = ::flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
}

FileLock::~FileLock() {
    // Closing the last descriptor releases the lock.
    if (fd_ >= 0)
        ::close(fd_);
}

#endif

} // namespace nerith
