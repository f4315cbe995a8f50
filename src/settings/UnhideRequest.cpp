#include "settings/UnhideRequest.h"

#include "app/App.h"
#include "settings/SettingsFile.h"
#include "widget/cwPlanet.h"

namespace nerith {

void settingsTimer_Timer(App &app) {
    ErrorTrap trap(app.services(), {"settingsTimer_Timer", ModuleKind::Form, "frmTimer"});
    const auto isRequest = [](const QString &value) { return value == u"true"; };
    // A plain read first keeps the idle tick free of the lock. A request is then read again
    // and removed under the file's lock, so that none is lost between the read and the removal
    // and only one running copy takes it.
    trap.step([&] { app.settings.unhide = app.readSetting(QStringLiteral("unhide")); });
    if (!isRequest(app.settings.unhide))
        return;
    trap.step([&] {
        app.settings.unhide = fTakeINISetting(app.settingsSection, QStringLiteral("unhide"),
                                              app.settingsFile, isRequest);
    });
    if (!isRequest(app.settings.unhide))
        return;
    trap.step([&] {
        if (cwPlanet *planet = app.planetWidget())
            planet->setHidden(false);
    });
}

} // namespace nerith
