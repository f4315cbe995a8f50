#pragma once

#include <utility>

class QLineEdit;

namespace nerith {

class planetPrefs;
class SettingsStore;
struct WidgetContext;
class Placement;
class cwPlanet;
class WidgetForm;

namespace prefs {

// What the setting controls marked with an asterisk do the moment they change, whether the user
// or the filling of the window changed them. A setting they keep in memory reaches the widget
// and its menu through the settings store; the rest act on the widget directly.
class PrefsLive {
public:
    PrefsLive(planetPrefs &window, WidgetContext &context, Placement &placement);

    void chkShowTaskbar_Click();
    void chkEnableBalloonTooltips_Click();
    void chkIgnoreMouse_Click();
    void chkGaugeFunctions_Click();
    void chkLivingPlanet_Click();
    void cmbScrollWheelDirection_Click();
    void cmbAspectHidden_Click();
    void cmbDebug_Click();
    void cmbWidgetPosition_Click();
    void chkPreventDragging_Click();
    void chkWidgetHidden_Click();
    void sliGaugeSize_Change();
    void sliOpacity_Change();
    void lblGitHub_DblClick();

    // What filling the window does to the widget, done from the settings where the window is
    // not made: a stored choice or size as the control would show it has its handler's effect.
    static void applyFillingWithoutWindow(WidgetContext &context, Placement &placement);

    // The position boxes of the screen's orientation now: left, then top.
    std::pair<QLineEdit *, QLineEdit *> orientationBoxes() const;
    // Puts the widget window's position into those boxes; false without a window.
    bool sampleWidgetPosition();

private:
    cwPlanet *planet() const;
    WidgetForm *widgetForm() const;
    // The effects on the widget of a choice of the aspect list, a size and an opacity as their
    // controls show them.
    static void showAspect(Placement &placement, int choice);
    static void showSize(Placement &placement, int percent);
    static void keepOpacity(SettingsStore &store, int percent);

    planetPrefs &window_;
    WidgetContext &context_;
    Placement &placement_;
};

} // namespace prefs
} // namespace nerith
