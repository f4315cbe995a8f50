#include "widget/cwPlanet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QPainter>

#include "settings/NumericValue.h"
#include "settings/SettingsStore.h"
#include "system/SystemServices.h"
#include "widget/DrawingContext.h"
#include "widget/PlanetGeometry.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/WindowPlacement.h"

namespace nerith {

namespace {
// A wheel turned line by line writes the file once, when it stops.
constexpr int kZoomSaveDelayMs = 250;
} // namespace

cwPlanet::cwPlanet(const WidgetContext &context)
    : store_(context.store)
    , services_(context.services)
    , W(*this)
    , living_(context, [this] { W.Refresh(); }) {
    W.setPaintedArea(planet::paintedRect(zoom_));
    zoomSave_.setSingleShot(true);
    zoomSave_.setInterval(kZoomSaveDelayMs);
    connect(&zoomSave_, &QTimer::timeout, this, [this] { flushZoom(); });
}

cwPlanet::~cwPlanet() {
    flushZoom();
}

void cwPlanet::flushZoom() {
    if (!zoomPending_)
        return;
    zoomSave_.stop();
    zoomPending_ = false;
    zoomCentre_.reset();
    QList<SettingsStore::Change> changes{{&Settings::gaugeSize, numberText(zoom_ * 100)}};
    if (const std::optional<QPoint> frame = std::exchange(zoomFrame_, std::nullopt)) {
        changes.append({&Settings::maximiseFormX, positionText(frame->x())});
        changes.append({&Settings::maximiseFormY, positionText(frame->y())});
    }
    store_.set(changes);
}

void cwPlanet::setZoom(double newValue) {
    if (newValue == zoom_)
        return;
    zoom_ = std::isnan(newValue) ? planet::kMinZoom
                                 : std::clamp(newValue, planet::kMinZoom, planet::kMaxZoom);
    W.setPaintedArea(planet::paintedRect(zoom_));
    W.Refresh();
}

void cwPlanet::setZoomDirection(const QString &newValue) {
    if (newValue == zoomDirection_)
        return;
    zoomDirection_ = newValue;
    W.Refresh();
}

void cwPlanet::setOpacity(double newValue) {
    opacity_ = newValue;
    living_.setShown(opacity_ > 0);
}

void cwPlanet::setHidden(bool newValue) {
    if (newValue == hidden_)
        return;
    hidden_ = newValue;
    setOpacity(hidden_ ? 0.0 : shownOpacity(store_));
    W.Refresh();
}

void cwPlanet::Draw(DrawingContext &CC, double mOpacity) {
    CC.scale(zoom_, zoom_);
    const double x = planet::kPictureOffset.x(), y = planet::kPictureOffset.y();
    const double side = planet::kPictureSide;
    // Only a planet that shows asks for a living picture.
    const QString living =
        mOpacity > 0 ? living_.picture(CC.deviceSize(x, y, side, side)) : QString();
    CC.drawImage(living.isEmpty() ? QStringLiteral("planet") : living, x, y, side, side, mOpacity);
}

void cwPlanet::W_Paint(DrawingContext &CC, double, double, double, double) {
    Draw(CC, opacity_);
}

void cwPlanet::W_MouseDown(int Button, int) {
    // The menu may reload or close the widget, or open the preferences; another button may
    // start a drag, whose release saves the frame's place.
    flushZoom();
    if (Button == kRightButton)
        Q_EMIT menuRequested();
}

double cwPlanet::shownOpacity(const SettingsStore &store) {
    constexpr double kLowestOpacity = 0.2;
    return std::max(store.number(&Settings::opacity) / 100, kLowestOpacity);
}

void cwPlanet::W_MouseWheel(int MouseKeys, int, int LineOffset, double, double) {
    if (store_.isOn(&Settings::ignoreMouse) || MouseKeys != kMkControl)
        return;
    const double step = LineOffset * planet::kZoomStep;
    // Whole percents: sums of the step would otherwise store values such as 49.9999999999999.
    const double zoom = zoomDirection_ == u"up" ? zoom_ - step : zoom_ + step;
    // The planet grows and shrinks about its middle, which stays under the pointer; a locked
    // widget keeps its frame, and grows from the frame's corner.
    WidgetForm *form = locked_ ? nullptr : W.form();
    if (form && (!zoomCentre_ || form->framePosition() != zoomFrame_))
        zoomCentre_ =
            QPointF(form->framePosition() + W.geometry().topLeft()) + planet::centre(zoom_);
    setZoom(std::round(zoom * 100) / 100);
    if (form)
        keepCentre(*form);
    zoomPending_ = true;
    zoomSave_.start();
}

void cwPlanet::keepCentre(WidgetForm &form) {
    const QPointF offset(W.geometry().topLeft());
    const QPoint asked = (*zoomCentre_ - offset - planet::centre(zoom_)).toPoint();
    const QPoint kept = keptOnScreen(asked, services_.screenGeometries());
    form.Move(kept.x(), kept.y());
    zoomFrame_ = kept;
    // Brought back onto the screen, the middle stays where it now stands for the next lines.
    if (kept != asked)
        zoomCentre_ = QPointF(kept) + offset + planet::centre(zoom_);
}

QImage cwPlanet::plainPicture() {
    constexpr int kSide = 256;
    QImage disc(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(96, 112, 136));
    painter.drawEllipse(QRectF(0, 0, kSide, kSide).adjusted(1, 1, -1, -1));
    return disc;
}

} // namespace nerith
