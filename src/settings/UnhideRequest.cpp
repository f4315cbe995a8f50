#include "settings/UnhideRequest.h"

#include "app/App.h"
#include "widget/cwPlanet.h"

namespace nerith {

void settingsTimer_Timer(App &app) {
    ErrorTrap trap(app.services(), {"settingsTimer_Timer", ModuleKind::Form, "frmTimer"});
    trap.step([&] { app.settings.unhide = app.readSetting(QStringLiteral("unhide")); });
    if (app.settings.unhide != u"true")
        return;
    trap.step([&] {
        if (cwPlanet *planet = app.planetWidget())
            planet->setHidden(false);
    });
    trap.step([&] { app.writeSetting(QStringLiteral("unhide"), std::nullopt); });
}

} // namespace nerith
