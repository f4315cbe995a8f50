#include <algorithm>
#include <initializer_list>
#include <span>

#include "app/App.h"
#include "menu/MenuForm.h"
#include "settings/NumericValue.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

// How the settings show on the running widget and its menu. adjustMainControls applies all of
// them in order, at start-up, reload and Save. The rows marked live also follow their settings
// whenever the store changes them (the wheel, the menu, the preferences' controls marked with an
// asterisk); the others wait for the next Save, as the taskbar button does.

namespace nerith {

struct App::Control {
    std::initializer_list<SettingField> fields;
    void (App::*apply)();
    bool live;
};

std::span<const App::Control> App::controls() {
    static const Control kControls[] = {
        {{&Settings::gaugeSize}, &App::applyZoom, true},
        {{&Settings::scrollWheelDirection}, &App::applyZoomDirection, false},
        {{&Settings::opacity}, &App::applyOpacity, true},
        {{&Settings::gaugeFunctions}, &App::applyFunctionsChecks, true},
        {{&Settings::debug, &Settings::defaultEditor}, &App::applyEditEntry, false},
        {{&Settings::preventDragging}, &App::applyLock, true},
        {{&Settings::showTaskbar}, &App::applyTaskbarButton, false},
        {{&Settings::windowLevel}, &App::applyStackingLevel, false},
        {{&Settings::enableTooltips, &Settings::prefsFont, &Settings::prefsFontSize},
         &App::applyTooltips,
         false},
        {{&Settings::hidingTime}, &App::applyHidingTime, false},
        {{&Settings::livingPlanet}, &App::applyLivingPlanet, true},
    };
    return kControls;
}

void App::adjustMainControls() {
    // Every row follows below: the defaults filled in need not be applied one by one.
    applyingAll_ = true;
    store_.validate();
    applyingAll_ = false;
    for (const Control &c : controls())
        (this->*c.apply)();
}

void App::applySetting(const SettingKey &key) {
    if (applyingAll_)
        return;
    for (const Control &c : controls()) {
        if (c.live && std::find(c.fields.begin(), c.fields.end(), key.field) != c.fields.end())
            (this->*c.apply)();
    }
}

void App::applyZoom() {
    if (cwPlanet *planet = planetWidget())
        planet->setZoom(store_.number(&Settings::gaugeSize) / 100);
}

void App::applyZoomDirection() {
    // The stored index of the preferences' list: "0" is its entry "up".
    if (cwPlanet *planet = planetWidget())
        planet->setZoomDirection(store_.isOff(&Settings::scrollWheelDirection)
                                     ? QStringLiteral("up")
                                     : QStringLiteral("down"));
}

void App::applyOpacity() {
    // A hidden widget keeps its opacity until it shows again.
    cwPlanet *planet = planetWidget();
    if (!planet || planet->Hidden())
        return;
    planet->setOpacity(cwPlanet::shownOpacity(store_));
    planet->Widget().Refresh();
}

void App::applyFunctionsChecks() {
    menuForm().setFunctionsChecks(store_.isOn(&Settings::gaugeFunctions));
}

void App::applyEditEntry() {
    const QString &editor = store_.value(&Settings::defaultEditor);
    menuForm().setEditEntry(store_.isOn(&Settings::debug) && !editor.isEmpty(), editor);
}

void App::applyLock() {
    const bool locked = !store_.isOff(&Settings::preventDragging);
    if (cwPlanet *planet = planetWidget())
        planet->setLocked(locked);
    menuForm().setLockCheck(locked);
}

void App::applyTaskbarButton() {
    if (WidgetForm *form = widgetWindows_ ? widgetWindows_->planetForm() : nullptr)
        form->setTaskbarButton(!store_.isOff(&Settings::showTaskbar));
}

void App::applyStackingLevel() {
    if (widgetWindows_)
        widgetWindows_->setWindowZordering();
}

void App::applyTooltips() {
    if (widgetWindows_)
        widgetWindows_->setMainTooltips();
}

void App::applyLivingPlanet() {
    if (cwPlanet *planet = planetWidget())
        planet->living().setOn(store_.isOn(&Settings::livingPlanet));
    menuForm().setLivingCheck(store_.isOn(&Settings::livingPlanet));
}

void App::applyHidingTime() {
    placement_.setHidingTime();
    if (placement_.minutesToHide() > 0)
        menuForm().setHideMinutes(placement_.minutesToHide());
}

} // namespace nerith
