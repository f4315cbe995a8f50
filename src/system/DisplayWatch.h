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
class DisplayWatch {
public:
    DisplayWatch();
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch &) = delete;
    DisplayWatch &operator=(const DisplayWatch &) = delete;

    // The application object is connected: Qt's messages go their usual way again.
    void connected();

private:
    QtMessageHandler previous_ = nullptr;
    bool watching_ = true;
};

// The line that says why no display could be used, from the environment's display variables.
QString noDisplayLine(const std::function<QString(const char *name)> &environment);

} // namespace nerith
