#pragma once

#include <QObject>

class QSocketNotifier;

namespace nerith {

// The end of the user's session as the system tells it to a program without a window: on Linux
// the signals of a logout, a shutdown or a closed terminal (SIGTERM, SIGHUP, SIGINT). Their
// handler only writes a byte to a pipe; the event loop reads it and tells `ended`, so that the
// program quits in order and nothing pending is lost. The first signal resets its handling: a
// second one, should the orderly quit hang, ends the process as it always did. On Windows the
// session's end comes as window messages, which Qt turns into the application's own signals.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on, before the event loop exists: one caught meanwhile is
    // told once a SessionEnd is made. Call once, first thing in main.
    static void catchSignals();

    // Needs the application object's event loop.
    SessionEnd();
    ~SessionEnd() override;

Q_SIGNALS:
    void ended();

private:
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace nerith
