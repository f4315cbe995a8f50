#include <QHideEvent>
#include <QMoveEvent>
#include <QShowEvent>

#include "placement/Placement.h"
#include "prefs/PrefsBinder.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

// The window's place on the screen, kept in the settings in twips so that it reopens where the
// user left it.

namespace nerith {

int planetPrefs::Left() const {
    return frameGeometry().x() * twips_.twipsPerPixelX();
}

int planetPrefs::Top() const {
    return frameGeometry().y() * twips_.twipsPerPixelY();
}

int planetPrefs::Width() const {
    return frameGeometry().width() * twips_.twipsPerPixelX();
}

int planetPrefs::Height() const {
    return frameGeometry().height() * twips_.twipsPerPixelY();
}

void planetPrefs::setLeft(int twips) {
    move(twips_.pixelsX(twips), frameGeometry().y());
}

void planetPrefs::setTop(int twips) {
    move(frameGeometry().x(), twips_.pixelsY(twips));
}

void planetPrefs::readPrefsPosition() {
    step("readPrefsPosition", [&] {
        SettingsStore &store = context_.store;
        store.setValue(&Settings::formXPos, store.read(&Settings::formXPos));
        store.setValue(&Settings::formYPos, store.read(&Settings::formYPos));
        const Settings &s = store.settings();
        if (!s.formXPos.isEmpty())
            setLeft(prefs::controlNumber(s.formXPos));
        if (!s.formYPos.isEmpty())
            setTop(prefs::controlNumber(s.formYPos));
        // Without a saved place the window stands in the middle of the primary screen.
        centredX_ = s.formXPos.isEmpty();
        centredY_ = s.formYPos.isEmpty();
        centre(centredX_, centredY_);
    });
}

void planetPrefs::centre(bool across, bool down) {
    const QList<QRect> screens = context_.services.screenGeometries();
    const QPoint origin = screens.isEmpty() ? QPoint() : screens.first().topLeft();
    if (across) {
        setLeft(origin.x() * twips_.twipsPerPixelX() + placement_.screen().screenWidthTwips / 2 -
                Width() / 2);
    }
    if (down) {
        const int screenHeightTwips =
            context_.services.primaryScreenSize().height() * twips_.twipsPerPixelY();
        setTop(origin.y() * twips_.twipsPerPixelY() + screenHeightTwips / 2 - Height() / 2);
    }
}

// A window shown for the first time gets its frame at once on some systems, and from the
// window manager a moment later (its first move) on others; a centred one is centred again with
// it.
void planetPrefs::centreOnceFramed() {
    if (!(centredX_ || centredY_) || !isVisible() || frameGeometry() == geometry())
        return;
    const bool across = centredX_, down = centredY_;
    centredX_ = centredY_ = false;
    centre(across, down);
}

void planetPrefs::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    centreOnceFramed();
    // Only the first move after showing can be the window manager's framing.
    if (isVisible())
        centredX_ = centredY_ = false;
}

// A hidden window does not move, and the widget idles without waking up for it.
void planetPrefs::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (prefsLoaded_)
        positionTimer.start();
}

void planetPrefs::hideEvent(QHideEvent *event) {
    positionTimer.stop();
    QWidget::hideEvent(event);
}

void planetPrefs::writePrefsPosition() {
    step("writePrefsPosition", [&] {
        if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        const QString x = QString::number(Left()), y = QString::number(Top());
        SettingsStore &store = context_.store;
        store.setValue(&Settings::formXPos, x);
        store.setValue(&Settings::formYPos, y);
        // The timer asks every ten seconds; the file is written only when the place changed.
        if (x == writtenX_ && y == writtenY_ && prefsLoaded_)
            return;
        if (store.set({{&Settings::formXPos, x}, {&Settings::formYPos, y}})) {
            writtenX_ = x;
            writtenY_ = y;
        }
    });
}

} // namespace nerith
