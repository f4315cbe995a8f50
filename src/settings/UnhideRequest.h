#pragma once

namespace nerith {

class App;

// Every 6 s: takes an unhide request left in the settings file by a second copy and shows the
// planet again.
void settingsTimer_Timer(App &app);

} // namespace nerith
