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
// them in order; a single setting written later (by a menu command, say) applies the rows that
// read it.

namespace nerith {

struct App::Control {
    std::initializer_list<SettingField> fields;
    void (App::*apply)();
};

std::span<const App::Control> App::controls() {
    static const Control kControls[] = {
        {{&Settings::gaugeSize}, &App::applyZoom},
        {{&Settings::scrollWheelDirection}, &App::applyZoomDirection},
        {{&Settings::opacity}, &App::applyOpacity},
        {{&Settings::gaugeFunctions}, &App::applyFunctionsChecks},
        {{&Settings::debug, &Settings::defaultEditor}, &App::applyEditEntry},
        {{&Settings::preventDragging}, &App::applyLock},
        {{&Settings::showTaskbar}, &App::applyTaskbarButton},
        {{&Settings::windowLevel}, &App::applyStackingLevel},
        {{&Settings::enableTooltips, &Settings::prefsFont, &Settings::prefsFontSize},
         &App::applyTooltips},
        {{&Settings::hidingTime}, &App::applyHidingTime},
        {{&Settings::livingPlanet}, &App::applyLivingPlanet},
    };
    return kControls;
}

void App::adjustMainControls() {
    store_.validate();
    for (const Control &c : controls())
        (this->*c.apply)();
}

void App::applySetting(const SettingKey &key) {
    for (const Control &c : controls()) {
        if (std::find(c.fields.begin(), c.fields.end(), key.field) != c.fields.end())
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
    if (cwPlanet *planet = planetWidget()) {
        planet->setLocked(locked);
        planet->onContextMenu = [this] { menuForm().popUp(); };
    }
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
}

void App::applyHidingTime() {
    placement_.setHidingTime();
    if (placement_.minutesToHide() > 0)
        menuForm().setHideMinutes(placement_.minutesToHide());
}

} // namespace nerith
