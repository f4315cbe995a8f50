#include "prefs/PrefsPosition.h"

#include <algorithm>

#include "placement/Placement.h"
#include "prefs/PrefsBinder.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

namespace nerith::prefs {

namespace {
// A window dragged by its title bar moves many times; its place is written once it rests.
constexpr int kSettledMs = 1000;

// The frame the window manager last gave the window: a window about to show has none yet, and
// will most likely get the same.
QMargins lastFrameMargins;

long long squaredDistance(QPoint p, const QRect &r) {
    const long long dx = std::max({r.left() - p.x(), 0, p.x() - r.right()});
    const long long dy = std::max({r.top() - p.y(), 0, p.y() - r.bottom()});
    return dx * dx + dy * dy;
}

long long overlap(const QRect &a, const QRect &b) {
    const QRect both = a & b;
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

// The area that holds most of the frame, or the nearest; `areas` is not empty.
QRect areaOf(const QRect &frame, const QList<QRect> &areas) {
    return *std::min_element(areas.begin(), areas.end(), [&](const QRect &a, const QRect &b) {
        const long long inA = overlap(frame, a), inB = overlap(frame, b);
        if (inA != inB)
            return inA > inB;
        return squaredDistance(frame.topLeft(), a) < squaredDistance(frame.topLeft(), b);
    });
}
} // namespace

QPoint keptInArea(const QRect &frame, const QList<QRect> &areas) {
    if (areas.isEmpty())
        return frame.topLeft();
    const QRect area = areaOf(frame, areas);
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

PrefsPosition::PrefsPosition(planetPrefs &window, WidgetContext &context, Placement &placement)
    : window_(window)
    , context_(context)
    , placement_(placement) {
    positionTimer_.setInterval(kSettledMs);
    positionTimer_.setSingleShot(true);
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
    return outerFrame().width() * window_.twips().twipsPerPixelX();
}

int PrefsPosition::Height() const {
    return outerFrame().height() * window_.twips().twipsPerPixelY();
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
        leftOf_.reset();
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

void PrefsPosition::standLeftOf(int twips, int gap) {
    leftOf_ = {twips, gap};
    setLeft(twips - gap - Width());
}

bool PrefsPosition::framed() const {
    return window_.frameGeometry() != window_.geometry();
}

// Until the window manager has framed the window, the frame it gave last is the best guess.
QMargins PrefsPosition::frameMargins() const {
    if (!framed())
        return lastFrameMargins;
    const QRect frame = window_.frameGeometry(), inside = window_.geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(),
            frame.right() - inside.right(), frame.bottom() - inside.bottom()};
}

QRect PrefsPosition::outerFrame() const {
    return window_.geometry().marginsAdded(frameMargins());
}

QRect PrefsPosition::workArea() const {
    const QList<QRect> areas = context_.services.workAreas();
    return areas.isEmpty() ? QRect() : areaOf(outerFrame(), areas);
}

int PrefsPosition::clientHeightRoom() const {
    const QRect area = workArea();
    const QMargins m = frameMargins();
    return area.isEmpty() ? 0 : area.height() - m.top() - m.bottom();
}

void PrefsPosition::keepOnScreen() {
    if (window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect frame = outerFrame();
    const QPoint kept = keptInArea(frame, context_.services.workAreas());
    if (kept != frame.topLeft())
        window_.move(kept);
}

void PrefsPosition::shown() {
    awaitingFrame_ = true;
    placeOnceFramed();
    if (awaitingFrame_)
        keepOnScreen();
}

// A window shown for the first time gets its frame at once on some systems, and from the
// window manager a moment later (its first move) on others: centred, or beside the widget, it
// is placed again with it, and kept on the screen with its real size.
void PrefsPosition::placeOnceFramed() {
    if (!awaitingFrame_ || !window_.isVisible() || !framed())
        return;
    awaitingFrame_ = false;
    lastFrameMargins = frameMargins();
    centre(centredX_, centredY_);
    if (leftOf_)
        standLeftOf(leftOf_->first, leftOf_->second);
    window_.fitToWorkArea();
}

void PrefsPosition::moved() {
    placeOnceFramed();
    startTimerIfShown();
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
        // Shown again, or moved back where it was, the window's place is written only when
        // it changed.
        if (x == writtenX_ && y == writtenY_ && window_.prefsLoaded())
            return;
        if (store.set({{&Settings::formXPos, x}, {&Settings::formYPos, y}})) {
            writtenX_ = x;
            writtenY_ = y;
        }
    });
}

} // namespace nerith::prefs
