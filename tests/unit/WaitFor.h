#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace nerith::test {

// Runs the event loop until `condition` holds (a timer has fired, a worker's queued report has
// arrived), for `ms` milliseconds at the most; says whether it came to hold.
inline bool waitFor(const std::function<bool()> &condition, int ms = 20000) {
    for (QDeadlineTimer deadline(ms); !condition();) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace nerith::test
