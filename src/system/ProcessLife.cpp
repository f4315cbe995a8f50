#include "system/ProcessLife.h"

#include <limits>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <QByteArray>
#include <QFile>
#include <QList>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <unistd.h>
#endif

namespace nerith::process {

namespace {
// The wall clock may be set a little between a start and a write: a file written this little
// before a process started may still be its own.
constexpr qint64 kClockSlackMs = 2000;

bool writtenBefore(qint64 writtenMs, qint64 startMs) {
    return writtenMs < startMs - kClockSlackMs;
}
} // namespace

#ifdef Q_OS_WIN

bool endedSince(qint64 pid, qint64 writtenMs) {
    if (pid <= 0 || pid > qint64(std::numeric_limits<DWORD>::max()))
        return false;
    const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    // Any other failure, such as a process of another user's that may not be asked, leaves the
    // process running as far as this one knows.
    if (!h)
        return GetLastError() == ERROR_INVALID_PARAMETER;
    // A process that has ended stays while another holds a handle to it.
    DWORD code = 0;
    bool ended = GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    FILETIME created, exited, kernel, user;
    if (!ended && GetProcessTimes(h, &created, &exited, &kernel, &user)) {
        // File times count 100 ns from 1601.
        constexpr qint64 kFrom1601 = 116444736000000000;
        const auto since1601 =
            qint64((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime);
        ended = writtenBefore(writtenMs, (since1601 - kFrom1601) / 10'000);
    }
    CloseHandle(h);
    return ended;
}

#else

namespace {
struct Seen {
    bool known = false;
    bool ended = false; // a zombie, which runs no more
    qint64 startMs = 0;
};

#ifdef Q_OS_LINUX
qint64 msOf(const timespec &t) {
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
}

// What /proc tells of a process: its state and when it started.
Seen seen(pid_t pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The process's name comes in parentheses and may hold spaces and parentheses itself.
    const QByteArray line = file.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    // After the name: the state first, and the start, in clock ticks since boot, twentieth.
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    if (fields.size() < 20 || fields[0].isEmpty())
        return {};
    bool ok = false;
    const qint64 ticks = fields[19].toLongLong(&ok);
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec now{}, sinceBoot{};
    if (!ok || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_REALTIME, &now) != 0 ||
        ::clock_gettime(CLOCK_BOOTTIME, &sinceBoot) != 0)
        return {};
    const qint64 startedAgoMs = msOf(sinceBoot) - ticks * 1000 / ticksPerSecond;
    const char state = fields[0].front();
    return {true, state == 'Z' || state == 'X', msOf(now) - startedAgoMs};
}
#else
// Where no /proc tells when a process started, an id that is taken is taken to be running.
Seen seen(pid_t) {
    return {};
}
#endif
} // namespace

bool endedSince(qint64 pid, qint64 writtenMs) {
    if (pid <= 0 || pid > qint64(std::numeric_limits<pid_t>::max()))
        return false;
    // A process of another user's cannot be signalled but is there all the same.
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    const Seen s = seen(pid_t(pid));
    return s.known && (s.ended || writtenBefore(writtenMs, s.startMs));
}

#endif

} // namespace nerith::process
