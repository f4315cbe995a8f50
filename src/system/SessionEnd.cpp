#include "system/SessionEnd.h"

#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace nerith {

#ifdef Q_OS_WIN

void SessionEnd::catchSignals() {}

SessionEnd::SessionEnd() = default;

#else

namespace {
// The pipe's two ends; the handler writes, the event loop reads.
int signalPipe[2] = {-1, -1};

extern "C" void onEndSignal(int) {
    // Only what is safe inside a signal handler: one write, errno kept for the code it broke in.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

void SessionEnd::catchSignals() {
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: a second signal finds the default action again. SA_RESTART: the program's
    // own calls go on as if nothing had happened.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

SessionEnd::SessionEnd() {
    if (signalPipe[0] < 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        Q_EMIT ended();
    });
}

#endif

SessionEnd::~SessionEnd() = default;

} // namespace nerith
