#include "placement/Placement.h"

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
        QObject::connect(&frmTimer_->revealWidgetTimer, &QTimer::timeout,
                         [this] { revealWidgetTimer_Timer(); });
        QObject::connect(&frmTimer_->rotationTimer, &QTimer::timeout,
                         [this] { rotationTimer_Timer(); });
        QObject::connect(&frmTimer_->settingsTimer, &QTimer::timeout,
                         [this] { settingsTimer_Timer(); });
    }
    return *frmTimer_;
}

void Placement::unloadTimers() {
    if (frmTimer_)
        frmTimer_->unload();
    frmTimer_.reset();
}

} // namespace nerith
