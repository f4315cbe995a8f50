#pragma once

#include <QString>

namespace nerith {

struct WidgetContext;

// Plays one of the program's sounds ("lock.wav", "till.wav", "ting.wav") without waiting,
// when sounds are enabled and the file is installed; a missing file is not an error.
void playSoundIfEnabled(WidgetContext &context, const QString &name);

} // namespace nerith
