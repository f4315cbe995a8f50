#include "placement/TimerHost.h"

namespace nerith {

TimerHost::TimerHost() {
    static constexpr struct {
        QTimer TimerHost::*timer;
        int interval;
    } kRows[] = {
        {&TimerHost::revealWidgetTimer, 5000},
        {&TimerHost::rotationTimer, 2500},
        {&TimerHost::settingsTimer, 6000},
    };
    for (const auto &row : kRows) {
        (this->*row.timer).setInterval(row.interval);
        // None of them needs precision, and coarse timers wake the machine less.
        (this->*row.timer).setTimerType(Qt::CoarseTimer);
    }
    // A timed hide wakes once, when it ends.
    revealWidgetTimer.setSingleShot(true);
}

void TimerHost::unload() {
    for (QTimer *t : {&revealWidgetTimer, &rotationTimer, &settingsTimer})
        t->stop();
    const QObjectList watching = watches.children();
    qDeleteAll(watching);
}

} // namespace nerith
