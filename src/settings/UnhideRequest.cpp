#include "settings/UnhideRequest.h"

#include "app/App.h"
#include "settings/SettingsFile.h"
#include "widget/cwPlanet.h"

namespace nerith {

void settingsTimer_Timer(App &app) {
    ErrorTrap trap(app.services(), {"settingsTimer_Timer", ModuleKind::Form, "frmTimer"});
    // The read and the removal happen under the file's lock: a request written by another copy
    // is never lost between the two, and only one running copy takes it.
    trap.step([&] {
        app.settings.unhide =
            fTakeINISetting(app.settingsSection, QStringLiteral("unhide"), app.settingsFile,
                            [](const QString &value) { return value == u"true"; });
    });
    if (app.settings.unhide != u"true")
        return;
    trap.step([&] {
        if (cwPlanet *planet = app.planetWidget())
            planet->setHidden(false);
    });
}

} // namespace nerith
