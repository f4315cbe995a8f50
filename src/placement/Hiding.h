#pragma once

namespace nerith {

class App;

// The minutes of a timed hide for each choice of the hiding-time setting, "0" to "5".
inline constexpr int kHidingMinutes[] = {1, 5, 10, 20, 30, 60};

// Sets the minutes of a timed hide from the setting; an unknown choice leaves them as they are.
void setHidingTime(App &app);

// Makes the planet fully transparent and starts counting towards its return.
void hideWidget(App &app);

// Every 5 s during a hide: brings the planet back once the minutes are up.
void revealWidgetTimer_Timer(App &app);

} // namespace nerith
