#pragma once

#include <QTimer>

namespace nerith {

class App;

// The invisible host of the widget's three timers. They are created stopped; start-up starts
// the rotation and settings timers, the Hide command the reveal timer.
class TimerHost {
public:
    explicit TimerHost(App &app);
    // Stops every timer; the host is then destroyed with the rest of the forms.
    void unload();

    QTimer revealWidgetTimer;
    QTimer rotationTimer;
    QTimer settingsTimer;
};

} // namespace nerith
