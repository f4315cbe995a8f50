#include "widget/cwPlanet.h"

#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "settings/NumericValue.h"
#include "widget/DrawingContext.h"

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::ClassModule, "cwPlanet"};
}
} // namespace

cwPlanet::cwPlanet(App &app)
    : app_(app)
    , W(*this) {
    W.BackColor = QColor(68, 68, 68);
    W.ImplicitAlpha = true;
    zoom_ = 0.1;
}

void cwPlanet::setZoom(double newValue) {
    ErrorTrap(app_.services(), site("Zoom")).step([&] {
        if (newValue == zoom_)
            return;
        zoom_ = std::isnan(newValue) ? kMinZoom : std::clamp(newValue, kMinZoom, kMaxZoom);
        W.Refresh();
    });
}

void cwPlanet::setZoomDirection(const QString &newValue) {
    if (newValue == zoomDirection_)
        return;
    zoomDirection_ = newValue;
    W.Refresh();
}

void cwPlanet::setOpacity(double newValue) {
    if (newValue != opacity_)
        opacity_ = newValue;
}

void cwPlanet::setHidden(bool newValue) {
    ErrorTrap(app_.services(), site("Hidden")).step([&] {
        if (newValue == hidden_)
            return;
        hidden_ = newValue;
        opacity_ = hidden_ ? 0.0 : numericValue(app_.settings.opacity) / 100;
        W.Refresh();
    });
}

void cwPlanet::Draw(DrawingContext &CC, double dx, double dy, double mOpacity) {
    (void)dx;
    (void)dy;
    ErrorTrap(app_.services(), site("Draw")).step([&] {
        CC.translate(0, 0);
        CC.scale(zoom_, zoom_);
        CC.save();
        CC.drawImage(QStringLiteral("planet"), imageLeft, imageTop, 570, 570, mOpacity);
        CC.restore();
    });
}

void cwPlanet::W_Paint(DrawingContext &CC, double, double, double dx_Aligned, double dy_Aligned) {
    Draw(CC, dx_Aligned, dy_Aligned, opacity_);
}

void cwPlanet::W_MouseDown(int Button, int) {
    if (Button == kRightButton && onContextMenu)
        onContextMenu();
}

void cwPlanet::W_MouseWheel(int MouseKeys, int, int LineOffset, double, double) {
    ErrorTrap(app_.services(), site("W_MouseWheel")).step([&] {
        if (app_.settings.ignoreMouse == u"1")
            return;
        if (MouseKeys != kMkControl)
            return;
        if (zoomDirection_ == u"up")
            setZoom(zoom_ - LineOffset * 0.02);
        else
            setZoom(zoom_ + LineOffset * 0.02);
        app_.settings.gaugeSize = numberText(zoom_ * 100);
        app_.writeSetting(QStringLiteral("gaugeSize"), app_.settings.gaugeSize);
    });
}

QString numberText(double value) {
    // Fifteen significant digits hide the binary noise of sums such as 0.25 + 0.02.
    return QString::number(value, 'g', 15);
}

} // namespace nerith
