/*
 * Builds the sound's path under the program folder's resources/sounds and plays it only when
 * fFExists passes and enableSounds is on.
 */
#include "widget/Sounds.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

namespace nerith {

void playSoundIfEnabled(WidgetContext &context, const QString &name) {
    const QString path = context.programFolder + QStringLiteral("/resources/sounds/") + name;
    if (fFExists(path) && context.store.isOn(&Settings::enableSounds))
        context.services.playSound(path);
}

} // namespace nerith
