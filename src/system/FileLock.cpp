#include "system/FileLock.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#endif

namespace nerith {

#ifdef Q_OS_WIN

FileLock::FileLock(const QString &guardedPath, int timeoutMs) {
    const QString path = QDir::toNativeSeparators(lockPathOf(guardedPath));
    // A reparse point is opened as itself, not followed to what it names. Overlapped, so that
    // the wait for the lock can end after the timeout.
    HANDLE h = CreateFileW(
        reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    handle_ = reinterpret_cast<qintptr>(h);
    OVERLAPPED whole = {};
    whole.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool held = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != 0;
    if (!held && GetLastError() == ERROR_IO_PENDING) {
        if (WaitForSingleObject(whole.hEvent, DWORD(timeoutMs)) != WAIT_OBJECT_0)
            CancelIoEx(h, &whole);
        DWORD unused = 0;
        // After a cancel this tells whether the lock came all the same.
        held = GetOverlappedResult(h, &whole, &unused, TRUE) != 0;
    }
    CloseHandle(whole.hEvent);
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

namespace {

// A blocking wait for the lock on a thread of its own, so that waiters take turns as the
// kernel queues them (polling would let a busy writer take the lock again and again) while
// the caller waits no longer than its timeout. A wait given up releases the lock as soon as it
// comes.
bool lockWithin(int fd, int timeoutMs) {
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false, held = false, abandoned = false;
    };
    const int waitFd = ::dup(fd); // the same open file: a lock taken through it is the caller's
    if (waitFd < 0)
        return false;
    auto wait = std::make_shared<Wait>();
    std::thread([wait, waitFd] {
        int rc;
        do {
            rc = ::flock(waitFd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        std::lock_guard lock(wait->mutex);
        wait->finished = true;
        wait->held = rc == 0;
        if (wait->abandoned && wait->held)
            ::flock(waitFd, LOCK_UN);
        ::close(waitFd);
        wait->done.notify_one();
    }).detach();
    std::unique_lock lock(wait->mutex);
    wait->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return wait->finished; });
    if (!wait->finished)
        wait->abandoned = true;
    return wait->finished && wait->held;
}

} // namespace

FileLock::FileLock(const QString &guardedPath, int timeoutMs) {
    const QByteArray path = QFile::encodeName(lockPathOf(guardedPath));
    // Close on exec: a program started while the lock is held must not inherit it. A planted
    // link is not followed, so it can neither create nor touch what it points at.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    handle_ = fd;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || lockWithin(fd, timeoutMs);
    state_ = held ? State::Held : State::TimedOut;
}

FileLock::~FileLock() {
    // Closing the last descriptor of the open file releases the lock.
    if (handle_ >= 0)
        ::close(int(handle_));
}

#endif

} // namespace nerith
