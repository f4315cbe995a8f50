#include "placement/Placement.h"
#include "settings/NumericValue.h"
#include "settings/SettingsStore.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/WindowPlacement.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
// aspectHidden: the orientation in which the widget hides.
constexpr int kHiddenInPortrait = 1, kHiddenInLandscape = 2;

// The widget at its place as far as the screens allow: kept on them only for as long as they
// are too small, never moved for good.
void standOnScreens(WidgetForm &form, const QList<QRect> &screens) {
    form.standAt(keptOnScreen(form.place(), screens));
}
} // namespace

void Placement::mainScreen() {
    WidgetForm *planetForm = form();
    cwPlanet *planetWidget = planet();
    if (!planetForm || !planetWidget)
        return;
    const SettingsStore &store = context_.store;
    const Settings &s = store.settings();
    const ScreenMeasures &m = screen_;
    aspectRatio_ = m.screenWidthPixels > m.screenHeightPixels ? QStringLiteral("landscape")
                                                              : QStringLiteral("portrait");
    auto offset = [](const QString &text) { return wholeNumber(numericValue(text)); };
    if (aspectRatio_ == u"landscape") {
        if (store.isOn(&Settings::widgetLandscape) && !s.landscapeHoffset.isEmpty())
            planetForm->Move(offset(s.landscapeHoffset), offset(s.landscapeYoffset));
    } else if (store.isOn(&Settings::widgetPortrait)) {
        planetForm->Move(offset(s.portraitHoffset), offset(s.portraitYoffset));
    }
    if (hidesInOrientation(wholeNumber(store.number(&Settings::aspectHidden))))
        planetWidget->setOpacity(0);
    // The orientation rules above follow the primary screen; keeping the window on the screen
    // that holds it lets a widget live on a second monitor.
    standOnScreens(*planetForm, context_.services.screenGeometries());
    planetWidget->Widget().Refresh();
}

bool Placement::hidesInOrientation(int aspectChoice) const {
    return (aspectChoice == kHiddenInPortrait && aspectRatio_ == u"portrait") ||
           (aspectChoice == kHiddenInLandscape && aspectRatio_ == u"landscape");
}

void Placement::rotationTimer_Timer() {
    ScreenMeasures &m = screen_;
    const QSize size = context_.services.primaryScreenSize();
    m.screenHeightPixels = size.height();
    m.screenWidthPixels = size.width();
    const QList<QRect> screens = context_.services.screenGeometries();
    if (m.oldScreenHeightPixels != m.screenHeightPixels ||
        m.oldScreenWidthPixels != m.screenWidthPixels) {
        mainScreen();
        m.oldScreenHeightPixels = m.screenHeightPixels;
        m.oldScreenWidthPixels = m.screenWidthPixels;
    } else if (m.oldScreens != screens) {
        // Another monitor came or went, the primary screen stayed: the orientation rules do
        // not run again, so the widget stands at its place as far as the screens allow, where
        // a window manager may have pushed it from.
        if (WidgetForm *planetForm = form())
            standOnScreens(*planetForm, screens);
    }
    m.oldScreens = screens;
}

} // namespace nerith
