#include "system/FileLock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>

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

constexpr qintptr kNoHandle = -1;

#ifdef Q_OS_WIN

// A reparse point is opened as itself, not followed to what it names. Overlapped, so that a
// wait for the lock can be told apart from an immediate answer.
qintptr openLockFile(const QString &guardedPath) {
    const QString path = QDir::toNativeSeparators(FileLock::lockPathOf(guardedPath));
    HANDLE h = CreateFileW(
        reinterpret_cast<LPCWSTR>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_OVERLAPPED, nullptr);
    return h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<qintptr>(h);
}

bool lockFile(qintptr handle, DWORD flags) {
    HANDLE h = reinterpret_cast<HANDLE>(handle);
    OVERLAPPED whole = {};
    whole.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool held = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, MAXDWORD, MAXDWORD, &whole) != 0;
    if (!held && GetLastError() == ERROR_IO_PENDING) {
        DWORD unused = 0;
        held = GetOverlappedResult(h, &whole, &unused, TRUE) != 0;
    }
    CloseHandle(whole.hEvent);
    return held;
}

bool tryLock(qintptr handle) {
    return lockFile(handle, LOCKFILE_FAIL_IMMEDIATELY);
}

bool lockWhenFree(qintptr handle) {
    return lockFile(handle, 0);
}

void closeLockFile(qintptr handle, bool held) {
    HANDLE h = reinterpret_cast<HANDLE>(handle);
    if (held) {
        OVERLAPPED whole = {};
        UnlockFileEx(h, 0, MAXDWORD, MAXDWORD, &whole);
    }
    CloseHandle(h);
}

#else

// Close on exec: a program started while the lock is held must not inherit it. A planted link
// is not followed, so it can neither create nor touch what it points at.
qintptr openLockFile(const QString &guardedPath) {
    const QByteArray path = QFile::encodeName(FileLock::lockPathOf(guardedPath));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd < 0 ? kNoHandle : fd;
}

bool tryLock(qintptr handle) {
    return ::flock(int(handle), LOCK_EX | LOCK_NB) == 0;
}

// Blocks until the lock is free: waiters take turns as the kernel queues them, where polling
// would let a busy writer take the lock again and again.
bool lockWhenFree(qintptr handle) {
    int rc;
    do {
        rc = ::flock(int(handle), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Closing the last descriptor of the open file releases the lock.
void closeLockFile(qintptr handle, bool) {
    ::close(int(handle));
}

#endif

} // namespace

// A blocking wait for the lock on a thread of its own. Whoever comes last of the thread and
// the owner closes the lock file: the owner by taking the lock or abandoning the wait, the
// thread by finishing.
struct LockWaiter::Wait {
    std::mutex mutex;
    std::condition_variable done;
    qintptr handle = kNoHandle;
    bool finished = false, held = false, abandoned = false;
    // Run by the thread, under the mutex, when the wait ends and the owner still waits.
    std::function<void()> notify;

    static std::shared_ptr<Wait> start(qintptr handle) {
        auto wait = std::make_shared<Wait>();
        wait->handle = handle;
        std::thread([wait] {
            const bool held = lockWhenFree(wait->handle);
            const std::lock_guard lock(wait->mutex);
            wait->finished = true;
            wait->held = held;
            if (wait->abandoned)
                closeLockFile(wait->handle, held);
            else if (wait->notify)
                wait->notify();
            wait->done.notify_all();
        }).detach();
        return wait;
    }

    // Waits at most `timeoutMs` for the thread; then the lock file is the caller's, or, when
    // the wait goes on, nothing (kNoHandle).
    std::pair<FileLock::State, qintptr> takeWithin(int timeoutMs) {
        std::unique_lock lock(mutex);
        done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished; });
        if (!finished)
            return {FileLock::State::TimedOut, kNoHandle};
        abandoned = true;
        return {held ? FileLock::State::Held : FileLock::State::TimedOut, handle};
    }

    void abandon() {
        const std::lock_guard lock(mutex);
        if (abandoned)
            return;
        abandoned = true;
        if (finished)
            closeLockFile(handle, held);
    }
};

FileLock::FileLock(const QString &guardedPath, int timeoutMs) {
    const qintptr handle = openLockFile(guardedPath);
    if (handle == kNoHandle)
        return;
    if (tryLock(handle)) {
        state_ = State::Held;
        handle_ = handle;
        return;
    }
    state_ = State::TimedOut;
    if (timeoutMs <= 0) {
        closeLockFile(handle, false);
        return;
    }
    const auto wait = LockWaiter::Wait::start(handle);
    std::tie(state_, handle_) = wait->takeWithin(timeoutMs);
    if (handle_ == kNoHandle)
        wait->abandon();
}

FileLock::FileLock(FileLock &&other) noexcept
    : state_(other.state_)
    , handle_(std::exchange(other.handle_, kNoHandle)) {}

FileLock::~FileLock() {
    if (handle_ != kNoHandle)
        closeLockFile(handle_, state_ == State::Held);
}

LockWaiter::LockWaiter(Acquired acquired)
    : acquired_(std::move(acquired)) {}

LockWaiter::~LockWaiter() {
    if (wait_)
        wait_->abandon();
}

void LockWaiter::wait(const QString &guardedPath) {
    if (wait_)
        return;
    const qintptr handle = openLockFile(guardedPath);
    if (handle == kNoHandle)
        return;
    wait_ = Wait::start(handle);
    // The thread only posts the hand-over; it runs here, on the owner's thread, for this wait
    // alone (a lock taken meanwhile is not handed over again).
    const std::weak_ptr<Wait> weak = wait_;
    const auto post = [this, weak] {
        QMetaObject::invokeMethod(
            &receiver_, [this, weak] { deliver(weak.lock()); }, Qt::QueuedConnection);
    };
    const std::lock_guard lock(wait_->mutex);
    wait_->notify = post;
    if (wait_->finished)
        post();
}

void LockWaiter::deliver(const std::shared_ptr<Wait> &wait) {
    if (!wait || wait != wait_)
        return;
    wait_.reset();
    const auto [state, handle] = wait->takeWithin(0);
    acquired_(FileLock(state, handle));
}

FileLock LockWaiter::take(const QString &guardedPath, int timeoutMs) {
    if (!wait_) {
        FileLock now(guardedPath, 0);
        if (now.state() != FileLock::State::TimedOut || timeoutMs <= 0)
            return now;
        wait(guardedPath);
        if (!wait_)
            return FileLock(FileLock::State::Unavailable, kNoHandle);
    }
    const auto [state, handle] = wait_->takeWithin(timeoutMs);
    if (handle != kNoHandle)
        wait_.reset();
    return FileLock(state, handle);
}

} // namespace nerith
