#pragma once

#include <QTimer>

namespace nerith {

// The invisible host of the widget's three timers. They are created stopped.
class TimerHost {
public:
    TimerHost();
    // Stops every timer; the host is then destroyed with the rest of the forms.
    void unload();

    QTimer revealWidgetTimer;
    QTimer rotationTimer;
    QTimer settingsTimer;
};

} // namespace nerith
