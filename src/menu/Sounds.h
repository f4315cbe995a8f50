#pragma once

#include <QString>

namespace nerith {

class App;

// Plays one of the program's sounds ("lock.wav", "till.wav", "ting.wav") without waiting,
// when sounds are enabled and the file is installed; a missing file is not an error.
void playSoundIfEnabled(App &app, const QString &name);

} // namespace nerith
