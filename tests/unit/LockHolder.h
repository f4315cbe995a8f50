/*
 * Forks a child process that opens a FileLock on the given file, reports over one pipe whether it
 * holds it, then blocks reading a second pipe before exiting. The constructor waits for that
 * report, so holding() is settled once construction returns. release() writes a byte to wake the
 * child and reaps it, and the destructor calls release() before closing all four pipe ends.
 */
#pragma once

#include <QString>

#include <sys/wait.h>
#include <unistd.h>

#include "system/FileLock.h"

namespace nerith::test {

// Another copy of the program, holding the settings lock until it is told to let it go.
class LockHolder {
public:
    explicit LockHolder(const QString &file) {
        if (::pipe(held_) != 0 || ::pipe(release_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            const FileLock lock(file, 0);
            const char ok = lock.state() == FileLock::State::Held ? 'y' : 'n';
            if (::write(held_[1], &ok, 1) != 1)
                _exit(1);
            char c;
            (void)::read(release_[0], &c, 1);
            _exit(0);
        }
        char ok = 0;
        holding_ = ::read(held_[0], &ok, 1) == 1 && ok == 'y';
    }
    ~LockHolder() {
        release();
        for (int fd : {held_[0], held_[1], release_[0], release_[1]})
            ::close(fd);
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;
    bool holding() const { return holding_; }
    void release() {
        if (pid_ <= 0)
            return;
        (void)::write(release_[1], "x", 1);
        // Reaping the child means it has exited before release returns, and setting pid_ to -1
        // makes any later call, such as the destructor's, return at once.
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int held_[2] = {-1, -1}, release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool holding_ = false;
};

} // namespace nerith::test
