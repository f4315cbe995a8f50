/*
 * Sets up the widget's three timers from one table: each gets its interval in milliseconds, coarse
 * timing and a tick function that takes the App; none is started here.
 */
#include "app/TimerHost.h"

#include "placement/Hiding.h"
#include "placement/Orientation.h"
#include "settings/UnhideRequest.h"

namespace nerith {

TimerHost::TimerHost(App &app) {
    struct Row {
        QTimer *timer;
        int interval;
        void (*tick)(App &);
    };
    const Row rows[] = {
        {&revealWidgetTimer, 5000, &revealWidgetTimer_Timer},
        {&rotationTimer, 2500, &rotationTimer_Timer},
        {&settingsTimer, 6000, &settingsTimer_Timer},
    };
    for (const Row &row : rows) {
        row.timer->setInterval(row.interval);
        row.timer->setTimerType(Qt::CoarseTimer);
        // Each tick reaches the App through this captured reference, so the App must outlive these
        // timers.
        QObject::connect(row.timer, &QTimer::timeout, [&app, tick = row.tick] { tick(app); });
    }
}

void TimerHost::unload() {
    for (QTimer *t : {&revealWidgetTimer, &rotationTimer, &settingsTimer})
        t->stop();
}

} // namespace nerith
