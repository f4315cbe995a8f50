#include "prefs/Preferences.h"

#include <QWindow>

#include "placement/Placement.h"
#include "prefs/PrefsLive.h"
#include "prefs/PrefsPosition.h"
#include "system/ErrorTrap.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/WindowPlacement.h"
#include "widget/cfMain.h"

namespace nerith {

namespace {
// Twips between the window and the widget it stands beside.
constexpr int kBesideWidget = 200;
} // namespace

void Preferences::DeleteLater::operator()(planetPrefs *window) const {
    window->deleteLater();
}

Preferences::Preferences(WidgetContext &context, Placement &placement)
    : context_(context)
    , placement_(placement) {}

// No handler of the window runs while its owner goes: it is deleted at once, and with it its
// timers.
Preferences::~Preferences() {
    delete window_.release();
}

void Preferences::loadWithoutWindow() {
    if (!window_)
        prefs::PrefsLive::applyFillingWithoutWindow(context_, placement_);
}

planetPrefs &Preferences::load() {
    if (!window_) {
        window_.reset(new planetPrefs(context_, placement_, lastButtonFaceColour_));
        connect(window_.get(), &planetPrefs::closeRequested, this, &Preferences::unload);
        connect(window_.get(), &planetPrefs::reloadRequested, this, &Preferences::reload);
        connect(window_.get(), &planetPrefs::saved, this, &Preferences::saved);
        // Given back once the window is deleted, later than its unloading: only then is it free.
        connect(
            window_.get(), &QObject::destroyed, this, [this] { context_.services.releaseMemory(); },
            Qt::QueuedConnection);
        window_->Form_Load();
    }
    return *window_;
}

void Preferences::unload() {
    if (!window_)
        return;
    window_->Form_Unload();
    window_.reset();
}

void Preferences::writePosition() {
    if (window_)
        window_->position().writePrefsPosition();
}

void Preferences::reload() {
    const bool showing = IsVisible();
    unload();
    if (showing)
        makeProgramPreferencesAvailable();
    else
        load();
}

void Preferences::makeProgramPreferencesAvailable() {
    ErrorTrap(context_.services, kPrefsModule.site("makeProgramPreferencesAvailable")).step([&] {
        if (IsVisible())
            return;
        planetPrefs &w = load();
        restoreIfMinimised(w);
        if (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        prefs::PrefsPosition &place = w.position();
        place.readPrefsPosition();
        const ScreenMeasures &m = placement_.screen();
        const cfMain *windows = placement_.windows();
        const WidgetForm *widget = windows ? windows->planetForm() : nullptr;
        // Never moved: beside the widget, on its left where the right has no room.
        if (place.Left() == 0 && widget) {
            const int rightEdge =
                (widget->Left() + widget->frameSize().width()) * m.twipsPerPixelX + kBesideWidget +
                place.Width();
            if (rightEdge > m.screenWidthTwips)
                place.standLeftOf(widget->Left() * m.twipsPerPixelX, kBesideWidget);
        }
        w.fitToWorkArea();
        w.show();
        place.shown();
        w.raise();
        // A window on its way to the screen is focused by the window manager as it maps it. Asked
        // for now, the focus would be asked for again once the map is reported, and that may come
        // after the user has moved on: a close meant for the widget then closed this window.
        if (w.windowHandle() && w.windowHandle()->isExposed())
            w.activateWindow();
    });
}

} // namespace nerith
