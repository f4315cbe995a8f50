#include "prefs/Preferences.h"

#include <algorithm>
#include <limits>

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
// How much of the title bar must stay on the screen: enough width to grab, and its height.
constexpr int kTitleBarGrip = 100, kTitleBarHeight = 32;

long long squaredDistance(QPoint p, const QRect &r) {
    const long long dx = std::max({r.left() - p.x(), 0, p.x() - r.right()});
    const long long dy = std::max({r.top() - p.y(), 0, p.y() - r.bottom()});
    return dx * dx + dy * dy;
}
} // namespace

QPoint titleBarOnScreen(QPoint topLeft, QSize size, const QList<QRect> &screens) {
    if (screens.isEmpty())
        return topLeft;
    const QRect home =
        *std::min_element(screens.begin(), screens.end(), [&](const QRect &a, const QRect &b) {
            return squaredDistance(topLeft, a) < squaredDistance(topLeft, b);
        });
    QPoint p(std::max(topLeft.x(), home.left()), std::max(topLeft.y(), home.top()));
    const int right = home.left() + home.width(), bottom = home.top() + home.height();
    // Beyond the right or bottom edge the whole window comes back, as far as it fits.
    if (p.x() > right - kTitleBarGrip)
        p.setX(std::max(home.left(), right - size.width()));
    if (p.y() > bottom - kTitleBarHeight)
        p.setY(std::max(home.top(), bottom - size.height()));
    return p;
}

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
                place.setLeft(widget->Left() * m.twipsPerPixelX - (place.Width() + kBesideWidget));
        }
        const QList<QRect> screens = context_.services.screenGeometries();
        const QPoint asked = w.frameGeometry().topLeft();
        const QPoint kept = titleBarOnScreen(asked, w.frameGeometry().size(), screens);
        w.move(kept);
        w.show();
        place.centreOnceFramed();
        // Brought back onto the screen: again once the window's frame is known.
        if (kept != asked)
            w.move(titleBarOnScreen(asked, w.frameGeometry().size(), screens));
        w.raise();
        // A window on its way to the screen is focused by the window manager as it maps it. Asked
        // for now, the focus would be asked for again once the map is reported, and that may come
        // after the user has moved on: a close meant for the widget then closed this window.
        if (w.windowHandle() && w.windowHandle()->isExposed())
            w.activateWindow();
    });
}

} // namespace nerith
