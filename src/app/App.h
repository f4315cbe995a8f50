#pragma once

#include <memory>
#include <span>

#include <QString>

#include "placement/Placement.h"
#include "prefs/Preferences.h"
#include "settings/SettingsStore.h"
#include "widget/ImageList.h"
#include "widget/WidgetContext.h"

namespace nerith {

class SystemServices;
class cfMain;
class cwPlanet;
class cwAbout;
class MenuForm;
class HelpForm;

// The program's one application object: it owns the settings, the pictures and the forms,
// wires the layers together and runs start-up, reload and quit. Main makes one; tests make
// their own with a temporary settings folder and the fake services.
class App {
public:
    struct Options {
        QString programFolder; // where the installation files are
        bool runEventLoop = true;
    };
    App(SystemServices &services, Options options);
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    // Start-up: brings the widget up from nothing; at the first start it also runs the event
    // loop until the program ends. Returns the program's exit code.
    int main_routine();
    void initialiseGlobalVars();
    void adjustMainControls();
    void checkFirstTime();
    void configureTimers();

    // A copy started as `nerith unhide` asks the running copies to show their widget: it writes
    // the request into the settings file under `appDataFolder` and ends, without a window or a
    // display. Returns the program's exit code.
    static int handleUnhideMode(const QString &appDataFolder);

    // Reload and quit. The quit is also how the session's end is met (a signal, the session
    // manager, the event loop ended by the system): the widget's place, the preferences' place
    // and every key still pending reach the file.
    void reloadWidget();
    void Form_Unload();
    void unloadAllForms(bool endProgram);
    // Writes what is pending without ending, for a session that may end at any moment: the
    // session manager asks first, and a display that went away leaves no time for more.
    void commitData();

    SystemServices &services() { return services_; }
    SettingsStore &store() { return store_; }
    Placement &placement() { return placement_; }
    ImageList &images() { return images_; }
    const QString &programFolder() const { return options_.programFolder; }
    bool ended() const { return ended_; }

    cfMain *widgetWindows() const { return widgetWindows_.get(); }
    cwPlanet *planetWidget() const;
    cwAbout *aboutWidget() const;
    TimerHost *frmTimer() const { return placement_.frmTimerIfLoaded(); }
    // The menu host and the help window, created on first use.
    MenuForm &menuForm();
    HelpForm &helpForm();
    Preferences &preferences() { return preferences_; }

private:
    struct Control;
    static std::span<const Control> controls();
    void addImagesToImageList();
    void followSessionManager();
    // The widget's place, unless another copy wrote a newer one.
    void savePlace();
    void createFormOnCurrentDisplay();
    // Applies the settings that depend on `key` to the widget and its menu (MainControls.cpp).
    void applySetting(const SettingKey &key);
    void applyZoom();
    void applyZoomDirection();
    void applyOpacity();
    void applyFunctionsChecks();
    void applyEditEntry();
    void applyLock();
    void applyTaskbarButton();
    void applyStackingLevel();
    void applyTooltips();
    void applyHidingTime();
    void applyLivingPlanet();

    // These forms may be unloaded from one of their own handlers (Reload, Close), so they
    // are deleted once the handler has returned.
    struct DeleteLater {
        template <typename T> void operator()(T *form) const { form->deleteLater(); }
    };

    SystemServices &services_;
    Options options_;
    SettingsStore store_;
    ImageList images_;
    WidgetContext context_;
    Placement placement_;
    Preferences preferences_;
    std::unique_ptr<cfMain, DeleteLater> widgetWindows_;
    std::unique_ptr<MenuForm, DeleteLater> menuForm_;
    std::unique_ptr<HelpForm, DeleteLater> helpForm_;
    bool loopRunning_ = false;
    bool applyingAll_ = false;
    bool ended_ = false;
};

} // namespace nerith
