#include "placement/Hiding.h"

#include "app/App.h"
#include "app/TimerHost.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::Module, "modMain"};
}
constexpr int kTicksPerMinute = 12; // the reveal timer ticks every 5 s
} // namespace

void setHidingTime(App &app) {
    ErrorTrap(app.services(), site("setHidingTime")).step([&] {
        for (int choice = 0; choice < int(std::size(kHidingMinutes)); ++choice) {
            if (app.settings.hidingTime == QString::number(choice))
                app.minutesToHide = kHidingMinutes[choice];
        }
    });
}

void hideWidget(App &app) {
    ErrorTrap(app.services(), site("mnuHideWidget_Click")).step([&] {
        if (cwPlanet *planet = app.planetWidget())
            planet->setHidden(true);
        if (TimerHost *timers = app.frmTimer())
            timers->revealWidgetTimer.start();
        app.settings.widgetHidden = QStringLiteral("1");
        app.writeSetting(QStringLiteral("widgetHidden"), app.settings.widgetHidden);
    });
}

void revealWidgetTimer_Timer(App &app) {
    ErrorTrap trap(app.services(), site("revealWidgetTimer_Timer"));
    trap.step([&] { ++app.revealWidgetTimerCount; });
    if (app.revealWidgetTimerCount < app.minutesToHide * kTicksPerMinute)
        return;
    trap.step([&] { app.revealWidgetTimerCount = 0; });
    trap.step([&] {
        if (cwPlanet *planet = app.planetWidget())
            planet->setHidden(false);
    });
    trap.step([&] {
        if (TimerHost *timers = app.frmTimer())
            timers->revealWidgetTimer.stop();
    });
    trap.step([&] {
        app.settings.widgetHidden = QStringLiteral("0");
        app.writeSetting(QStringLiteral("widgetHidden"), app.settings.widgetHidden);
    });
}

} // namespace nerith
