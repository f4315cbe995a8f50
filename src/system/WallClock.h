#pragma once

#include <QDateTime>
#include <QObject>

namespace nerith {

// The user's local time, and word of its jumps. The time is read where it is needed; `stepped`
// tells that the clock was set (by the user, by time synchronisation) or that the system woke
// from sleep, so that whatever follows the clock reads it again at once rather than at its next
// timer, whose countdown knew nothing of the jump. A change of daylight saving time is no step:
// the clock runs on and only the local time moves.
class WallClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QDateTime now() const = 0;

Q_SIGNALS:
    void stepped();
};

} // namespace nerith
