#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

namespace nerith {

// An exclusive lock shared by every process, held on a companion file of the one it guards
// (its path followed by ".lock") for the lifetime of this object. The kernel drops it when the
// process dies, so a crash never leaves a stale lock.
class FileLock {
public:
    enum class State {
        Held,
        // The companion file cannot be made (a read-only folder, or a planted link that is
        // not followed): callers go on without the lock.
        Unavailable,
        // Another process held the lock for the whole of the wait: callers give up.
        TimedOut,
    };

    // Waits at most `timeoutMs` for the lock (not at all for 0), so that a copy that holds it
    // cannot freeze the interface of another.
    FileLock(const QString &guardedPath, int timeoutMs);
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    FileLock &operator=(FileLock &&) = delete;

    State state() const { return state_; }

    static QString lockPathOf(const QString &guardedPath) {
        return guardedPath + QStringLiteral(".lock");
    }

private:
    friend class LockWaiter;
    // A lock that a wait took, or none.
    FileLock(State state, qintptr handle)
        : state_(state)
        , handle_(handle) {}

    State state_ = State::Unavailable;
    // A file descriptor, or a Windows handle.
    qintptr handle_ = -1;
};

// Waits for a lock that another process holds without keeping the caller waiting: one thread
// blocks until the lock is free, takes it, and hands it over, held, to `acquired` on the thread
// that made this object. At most one wait, with one thread and one open lock file, is under way
// at any time, whatever the number of writes that found the lock taken.
class LockWaiter {
public:
    using Acquired = std::function<void(FileLock &&lock)>;
    explicit LockWaiter(Acquired acquired);
    // A wait still under way is left to its thread, which lets the lock go as soon as it has
    // it; the lock is never handed over after this.
    ~LockWaiter();
    LockWaiter(const LockWaiter &) = delete;
    LockWaiter &operator=(const LockWaiter &) = delete;

    // Starts waiting for the lock of `guardedPath`, unless a wait is already under way.
    void wait(const QString &guardedPath);
    bool waiting() const { return bool(wait_); }

    // For a last write that may wait a little (at quit): waits at most `timeoutMs` for the lock
    // of `guardedPath`, through the wait under way if there is one, and gives it to the caller
    // instead of `acquired`. TimedOut when it did not come in time; the wait then goes on.
    FileLock take(const QString &guardedPath, int timeoutMs);

private:
    friend class FileLock; // its bounded wait is a wait of this kind
    struct Wait;
    void deliver(const std::shared_ptr<Wait> &wait);

    Acquired acquired_;
    std::shared_ptr<Wait> wait_;
    QObject receiver_; // queues the hand-over on this object's thread
};

} // namespace nerith
