#include <QCoreApplication>

#include "system/Autostart.h"
#include "system/QtSystemServices.h"

namespace nerith {

// The entry names the file that runs now, whatever the caller's idea of it: a copy that was
// renamed or moved gets an entry that starts it, not a file of the usual name beside it.
bool QtSystemServices::savestring(const QString &name, const QString &, bool on) {
    return autostart::write(name, QCoreApplication::applicationFilePath(), on);
}

} // namespace nerith
