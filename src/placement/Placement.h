#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "placement/ScreenGeometry.h"
#include "placement/TimerHost.h"
#include "system/FileStamp.h"

namespace nerith {

struct WidgetContext;
class cfMain;
class WidgetForm;
class cwPlanet;

// Where the widget stands and whether it shows: the screen's measures, the saved position, the
// orientation rules, timed hiding and its reveal, and the timers that watch for all of them.
class Placement {
public:
    explicit Placement(WidgetContext &context);
    ~Placement();
    Placement(const Placement &) = delete;
    Placement &operator=(const Placement &) = delete;

    // The widget windows placed from now on; null while there are none.
    void attach(cfMain *windows) { windows_ = windows; }
    cfMain *windows() const { return windows_; }

    // Start-up and reload: forgets the measures and the hiding state.
    void reset();

    const ScreenMeasures &screen() const { return screen_; }
    const QString &aspectRatio() const { return aspectRatio_; }
    int minutesToHide() const { return minutesToHide_; }
    // The reveal timer's ticks of five seconds since the hide began.
    int revealWidgetTimerCount() const;

    // Screen geometry and the saved position (ScreenGeometry.cpp).
    void determineScreenDimensions();
    void makeVisibleFormElements();

    // Orientation (Orientation.cpp).
    void mainScreen();
    // Whether a choice of the aspect list (aspectHidden) hides the widget in the screen's
    // orientation now.
    bool hidesInOrientation(int aspectChoice) const;
    void rotationTimer_Timer();

    // Hiding and reveal (Hiding.cpp).
    void setHidingTime();
    void hideWidget();
    // Ends a timed hide now, as the reveal timer does when the time is up.
    void revealWidget();
    void revealWidgetTimer_Timer();
    void settingsTimer_Timer();

    // The timer host, made on first use; the reveal timer starts with a hide.
    TimerHost &frmTimer();
    TimerHost *frmTimerIfLoaded() const { return frmTimer_.get(); }
    void unloadTimers();
    // From start-up on, the screens' changes run rotationTimer_Timer and the settings file's
    // run settingsTimer_Timer as the system tells of them; where it cannot, their timers look
    // as often as they always did.
    void watchScreensAndSettings();

private:
    WidgetForm *form() const;
    cwPlanet *planet() const;

    WidgetContext &context_;
    cfMain *windows_ = nullptr;
    ScreenMeasures screen_;
    QString aspectRatio_;
    int minutesToHide_ = 0;
    // The ticks of five seconds counted when the reveal timer was last armed, and how many it
    // was armed for: it wakes once, when they have passed.
    int revealWidgetTimerCount_ = 0;
    int armedTicks_ = 0;
    void armReveal();
    // Where the system cannot tell of the settings file's changes, it is looked at as often as
    // it always was.
    void lookAtSettingsEvery6s(const QString &why);
    // The settings file as it was when it last held no request to unhide.
    std::optional<FileStamp> settingsWithoutRequest_;
    std::unique_ptr<TimerHost> frmTimer_;
};

} // namespace nerith
