#include "prefs/PrefsPosition.h"

#include "placement/Placement.h"
#include "prefs/PrefsBinder.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

namespace nerith::prefs {

namespace {
constexpr int kPositionIntervalMs = 10000;
} // namespace

PrefsPosition::PrefsPosition(planetPrefs &window, WidgetContext &context, Placement &placement)
    : window_(window)
    , context_(context)
    , placement_(placement) {
    positionTimer_.setInterval(kPositionIntervalMs);
    positionTimer_.setTimerType(Qt::CoarseTimer);
    connect(&positionTimer_, &QTimer::timeout, this, &PrefsPosition::writePrefsPosition);
}

int PrefsPosition::Left() const {
    return window_.frameGeometry().x() * window_.twips().twipsPerPixelX();
}

int PrefsPosition::Top() const {
    return window_.frameGeometry().y() * window_.twips().twipsPerPixelY();
}

int PrefsPosition::Width() const {
    return window_.frameGeometry().width() * window_.twips().twipsPerPixelX();
}

int PrefsPosition::Height() const {
    return window_.frameGeometry().height() * window_.twips().twipsPerPixelY();
}

void PrefsPosition::setLeft(int twips) {
    window_.move(window_.twips().pixelsX(twips), window_.frameGeometry().y());
}

void PrefsPosition::setTop(int twips) {
    window_.move(window_.frameGeometry().x(), window_.twips().pixelsY(twips));
}

void PrefsPosition::readPrefsPosition() {
    window_.step("readPrefsPosition", [&] {
        SettingsStore &store = context_.store;
        const QStringList place = store.read({&Settings::formXPos, &Settings::formYPos});
        store.setValue(&Settings::formXPos, place[0]);
        store.setValue(&Settings::formYPos, place[1]);
        const Settings &s = store.settings();
        if (!s.formXPos.isEmpty())
            setLeft(controlNumber(s.formXPos));
        if (!s.formYPos.isEmpty())
            setTop(controlNumber(s.formYPos));
        // Without a saved place the window stands in the middle of the primary screen.
        centredX_ = s.formXPos.isEmpty();
        centredY_ = s.formYPos.isEmpty();
        centre(centredX_, centredY_);
    });
}

void PrefsPosition::centre(bool across, bool down) {
    const QList<QRect> screens = context_.services.screenGeometries();
    const QPoint origin = screens.isEmpty() ? QPoint() : screens.first().topLeft();
    const TwipsGeometry &twips = window_.twips();
    if (across) {
        setLeft(origin.x() * twips.twipsPerPixelX() + placement_.screen().screenWidthTwips / 2 -
                Width() / 2);
    }
    if (down) {
        const int screenHeightTwips =
            context_.services.primaryScreenSize().height() * twips.twipsPerPixelY();
        setTop(origin.y() * twips.twipsPerPixelY() + screenHeightTwips / 2 - Height() / 2);
    }
}

// A window shown for the first time gets its frame at once on some systems, and from the
// window manager a moment later (its first move) on others; a centred one is centred again with
// it.
void PrefsPosition::centreOnceFramed() {
    if (!(centredX_ || centredY_) || !window_.isVisible() ||
        window_.frameGeometry() == window_.geometry())
        return;
    const bool across = centredX_, down = centredY_;
    centredX_ = centredY_ = false;
    centre(across, down);
}

void PrefsPosition::moved() {
    centreOnceFramed();
    // Only the first move after showing can be the window manager's framing.
    if (window_.isVisible())
        centredX_ = centredY_ = false;
}

// A hidden window does not move, and the widget idles without waking up for it.
void PrefsPosition::startTimerIfShown() {
    if (window_.prefsLoaded() && window_.isVisible())
        positionTimer_.start();
}

void PrefsPosition::forgetWritten() {
    writtenX_.clear();
    writtenY_.clear();
}

void PrefsPosition::writePrefsPosition() {
    window_.step("writePrefsPosition", [&] {
        if (window_.windowState() &
            (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        const QString x = QString::number(Left()), y = QString::number(Top());
        SettingsStore &store = context_.store;
        store.setValue(&Settings::formXPos, x);
        store.setValue(&Settings::formYPos, y);
        // The timer asks every ten seconds; the file is written only when the place changed.
        if (x == writtenX_ && y == writtenY_ && window_.prefsLoaded())
            return;
        if (store.set({{&Settings::formXPos, x}, {&Settings::formYPos, y}})) {
            writtenX_ = x;
            writtenY_ = y;
        }
    });
}

} // namespace nerith::prefs
