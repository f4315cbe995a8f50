#pragma once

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

    // Waits at most `timeoutMs` for the lock, so that a copy that holds it cannot freeze the
    // interface of another.
    FileLock(const QString &guardedPath, int timeoutMs);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    State state() const { return state_; }

    static QString lockPathOf(const QString &guardedPath) {
        return guardedPath + QStringLiteral(".lock");
    }

private:
    State state_ = State::Unavailable;
    // A file descriptor, or a Windows handle.
    qintptr handle_ = -1;
};

} // namespace nerith
