#pragma once

#include <QObject>
#include <QTimer>

namespace nerith {

// The invisible host of the widget's three timers, and of the system's watches that stand in
// for two of them: word of the screens and of the settings file. The timers are created stopped;
// the rotation and settings timers run only where the system gives no word. Everything here ends
// with the host.
class TimerHost {
public:
    TimerHost();
    // Stops every timer and ends the watches; the host is then destroyed with the rest of the
    // forms.
    void unload();

    QTimer revealWidgetTimer;
    QTimer rotationTimer;
    QTimer settingsTimer;
    QObject watches;
};

} // namespace nerith
