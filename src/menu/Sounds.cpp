/*
 * Plays a sound from the program's resources/sounds folder only when the file exists and
 * enableSounds is exactly "1".
 */
#include "menu/Sounds.h"

#include "app/App.h"
#include "settings/SettingsFile.h"
#include "system/SystemServices.h"

namespace nerith {

void playSoundIfEnabled(App &app, const QString &name) {
    const QString path = app.programFolder() + QStringLiteral("/resources/sounds/") + name;
    if (fFExists(path) && app.settings.enableSounds == u"1")
        app.services().playSound(path);
}

} // namespace nerith
