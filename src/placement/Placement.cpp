/*
 * Gives Placement its start-up state, its lookups of the widget windows through the attached
 * cfMain, and its timer host. The timer host is made on first use, and its three timers are wired
 * to the placement's handlers at that moment. watchScreensAndSettings asks the system services to
 * report screen and settings-file changes, and starts the polling timers where they cannot. It
 * then reads the settings once. unloadTimers stops everything and drops the host, so a later
 * frmTimer call builds and wires a new one.
 */
#include "placement/Placement.h"

#include <cstdio>
#include <utility>

#include <QDir>

#include "settings/SettingsStore.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"
#include "widget/cfMain.h"

namespace nerith {

Placement::Placement(WidgetContext &context)
    : context_(context) {}

Placement::~Placement() = default;

void Placement::reset() {
    screen_ = ScreenMeasures{};
    aspectRatio_.clear();
    minutesToHide_ = 0;
    revealWidgetTimerCount_ = 0;
    // Forgets the stamp of the settings file as last seen without a request to unhide.
    settingsWithoutRequest_.reset();
}

WidgetForm *Placement::form() const {
    return windows_ ? windows_->planetForm() : nullptr;
}

cwPlanet *Placement::planet() const {
    return windows_ ? windows_->planetWidget() : nullptr;
}

TimerHost &Placement::frmTimer() {
    if (!frmTimer_) {
        frmTimer_ = std::make_unique<TimerHost>();
        // The connections are made only here, when the host is built. The lambdas capture this,
        // and the host is owned by this object, so it goes with it.
        QObject::connect(&frmTimer_->revealWidgetTimer, &QTimer::timeout,
                         [this] { revealWidgetTimer_Timer(); });
        QObject::connect(&frmTimer_->rotationTimer, &QTimer::timeout,
                         [this] { rotationTimer_Timer(); });
        QObject::connect(&frmTimer_->settingsTimer, &QTimer::timeout,
                         [this] { settingsTimer_Timer(); });
    }
    return *frmTimer_;
}

void Placement::watchScreensAndSettings() {
    SystemServices &services = context_.services;
    TimerHost &host = frmTimer();
    // A false return means the system cannot report screen changes, so the rotation timer polls
    // them every 2.5 s instead.
    if (!services.watchScreens(host.watches, [this] { rotationTimer_Timer(); }))
        host.rotationTimer.start();
    const QString why = services.watchFile(
        host.watches, context_.store.file(), [this] { settingsTimer_Timer(); },
        [this](const QString &lost) { lookAtSettingsEvery6s(lost); });
    // A non-empty reason means the file cannot be watched, so it is polled instead.
    if (!why.isEmpty())
        lookAtSettingsEvery6s(why);
    // A request read while its writer still held the lock is taken once the lock is let go.
    QObject::connect(&context_.store, &SettingsStore::lockLetGo, &host.watches,
                     [this] { settingsTimer_Timer(); });
    // What another copy wrote before the watch began is read now.
    settingsTimer_Timer();
}

void Placement::lookAtSettingsEvery6s(const QString &why) {
    // Static, so the notice is printed once per process, even across later hosts; the timer is
    // still started on every call.
    static bool said = false;
    if (!std::exchange(said, true)) {
        std::fprintf(stderr,
                     "nerith: the system cannot tell of changes to %s (%s); it is looked at "
                     "every 6 seconds instead\n",
                     qUtf8Printable(QDir::toNativeSeparators(context_.store.file())),
                     qUtf8Printable(why));
    }
    frmTimer().settingsTimer.start();
}

void Placement::unloadTimers() {
    if (frmTimer_)
        frmTimer_->unload();
    // After unload the host is dropped; the next frmTimer call makes and connects a new one.
    frmTimer_.reset();
}

} // namespace nerith
