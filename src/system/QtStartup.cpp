#include "system/Autostart.h"
#include "system/QtSystemServices.h"

namespace nerith {

bool QtSystemServices::savestring(const QString &name, const QString &program, bool on) {
    return autostart::write(name, program, on);
}

} // namespace nerith
