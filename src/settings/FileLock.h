#pragma once

#include <QString>

namespace nerith {

// An exclusive lock shared by every process, held on a companion file of the one it guards
// (its path followed by ".lock") for the lifetime of this object. The kernel drops it when the
// process dies, so a crash never leaves a stale lock. When the companion file cannot be
// created (a read-only folder), the object holds no lock and callers go on without it.
class FileLock {
public:
    explicit FileLock(const QString &guardedPath);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool isLocked() const { return locked_; }

private:
    bool locked_ = false;
#ifdef Q_OS_WIN
    void *handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

} // namespace nerith
