#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "app/ErrorReport.h"
#include "placement/ScreenGeometry.h"
#include "settings/Settings.h"
#include "widget/ImageList.h"

namespace nerith {

class SystemServices;
class cfMain;
class cwPlanet;
class cwAbout;
class TimerHost;
class MenuForm;
class HelpForm;

// The program's one application object: the global state that every part reads, the forms
// it owns, start-up, reload and quit. Main makes one; tests make their own with a temporary
// settings folder and the fake services.
class App {
public:
    struct Options {
        QString argumentText;  // the command line after the program name, as one string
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
    void handleUnhideMode(const QString &argumentText);

    // Reload and quit.
    void reloadWidget();
    void Form_Unload();
    void unloadAllForms(bool endProgram);

    // Reading and writing one key of the settings file.
    QString readSetting(const QString &key) const;
    void writeSetting(const QString &key, const std::optional<QString> &value);

    SystemServices &services() { return services_; }
    const QString &programFolder() const { return options_.programFolder; }
    bool ended() const { return ended_; }

    cfMain *widgetWindows() const { return widgetWindows_.get(); }
    cwPlanet *planetWidget() const;
    cwAbout *aboutWidget() const;
    TimerHost *frmTimer() const { return frmTimer_.get(); }
    // The menu host and the help window, created on first use.
    MenuForm &menuForm();
    HelpForm &helpForm();

    // The global state.
    Settings settings;
    QString settingsSection;
    QString settingsFolder;
    QString settingsFile;
    ScreenMeasures screen;
    QString aspectRatio;
    int minutesToHide = 0;
    int revealWidgetTimerCount = 0;
    unsigned lastButtonFaceColour = 0;
    bool shiftPressed = false;
    ImageList imageList;

private:
    void addImagesToImageList();
    void createFormOnCurrentDisplay();
    TimerHost &timers();

    SystemServices &services_;
    Options options_;
    std::unique_ptr<cfMain> widgetWindows_;
    std::unique_ptr<TimerHost> frmTimer_;
    // These forms may be unloaded from one of their own handlers (Reload, Close), so they
    // are deleted once the handler has returned.
    struct DeleteLater {
        template <typename T> void operator()(T *form) const { form->deleteLater(); }
    };
    std::unique_ptr<MenuForm, DeleteLater> menuForm_;
    std::unique_ptr<HelpForm, DeleteLater> helpForm_;
    bool loopRunning_ = false;
    bool ended_ = false;
};

} // namespace nerith
