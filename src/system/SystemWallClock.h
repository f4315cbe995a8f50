#pragma once

#include <memory>

#include "system/WallClock.h"

namespace nerith {

// The system's clock. It learns of a step from the system without ever waking by itself: on
// Linux from a timer set at a far time that the kernel cancels when the clock is set or the
// system resumes, on Windows from the time-change and resume messages sent to top-level windows.
class SystemWallClock : public WallClock {
public:
    SystemWallClock();
    ~SystemWallClock() override;

    QDateTime now() const override { return QDateTime::currentDateTime(); }

private:
    class Watch;
    std::unique_ptr<Watch> watch_;
};

} // namespace nerith
