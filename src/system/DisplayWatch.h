#pragma once

#include <functional>

#include <QString>
#include <QtGlobal>

namespace nerith {

// Qt tells of a display it cannot reach in several lines and then aborts, leaving a core dump.
// While the application object connects to the display, this holds Qt's messages back: should
// the connection fail, the program says so in one line on standard error and ends with exit
// code 1; once connected, the messages held back go out as usual. Made before the program
// changes the environment for Qt, so that the line names what the user set.
//
// Once connected, the display may still go away: its server ends with the session (or fails).
// Qt then says so in one warning and ends the process at once with exit code 1, before any of
// the program's own handlers could run. The watch sees that warning first: `lost` runs on the
// UI thread (the program writes what is pending), the program says so in one line and ends
// with exit code 0, as at any other end of the session.
class DisplayWatch {
public:
    DisplayWatch();
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch &) = delete;
    DisplayWatch &operator=(const DisplayWatch &) = delete;

    // The application object is connected: Qt's messages go their usual way again.
    void connected();
    // From now until the watch goes, the display's loss runs `lost` first.
    void whenLost(std::function<void()> lost);

private:
    QtMessageHandler previous_ = nullptr;
    bool holding_ = true, watchingLoss_ = false;
};

// The line that says why no display could be used, from the environment's display variables.
QString noDisplayLine(const std::function<QString(const char *name)> &environment);
// The line that says that the display went away.
QString lostDisplayLine(const std::function<QString(const char *name)> &environment);

} // namespace nerith
