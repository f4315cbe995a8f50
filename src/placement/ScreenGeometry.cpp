#include "placement/ScreenGeometry.h"

#include <cmath>

#include "app/App.h"
#include "settings/NumericValue.h"
#include "system/SystemServices.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"

namespace nerith {

namespace {
constexpr float kTwipsPerInch = 20 * 72;
// What the platform assumes when the screen reports no resolution: 96 dots per inch.
constexpr float kPlatformTwipsPerPixel = 15;

float twipsPerPixel(double dotsPerInch) {
    return dotsPerInch > 0 ? kTwipsPerInch / float(dotsPerInch) : kPlatformTwipsPerPixel;
}
} // namespace

float fTwipsPerPixelX(SystemServices &services) {
    return twipsPerPixel(services.logicalDotsPerInch().x());
}

float fTwipsPerPixelY(SystemServices &services) {
    return twipsPerPixel(services.logicalDotsPerInch().y());
}

void determineScreenDimensions(App &app) {
    ErrorTrap trap(app.services(), {"determineScreenDimensions", ModuleKind::Module, "modMain"});
    trap.step([&] {
        ScreenMeasures &s = app.screen;
        // nearbyint rounds halves to even, as the whole-number conversion there does.
        s.twipsPerPixelX = int(std::nearbyint(fTwipsPerPixelX(app.services())));
        s.twipsPerPixelY = int(std::nearbyint(fTwipsPerPixelY(app.services())));
        const QSize size = app.services().primaryScreenSize();
        s.screenHeightPixels = size.height();
        s.screenWidthPixels = size.width();
        s.screenHeightTwips = s.screenHeightPixels * s.twipsPerPixelY;
        s.screenWidthTwips = s.screenWidthPixels * s.twipsPerPixelX;
        s.oldScreenHeightPixels = s.screenHeightPixels;
        s.oldScreenWidthPixels = s.screenWidthPixels;
        s.oldScreens = app.services().screenGeometries();
    });
}

void makeVisibleFormElements(App &app) {
    ErrorTrap trap(app.services(), {"makeVisibleFormElements", ModuleKind::Module, "modMain"});
    WidgetForm *form = app.widgetWindows() ? app.widgetWindows()->planetForm() : nullptr;
    if (!form)
        return;
    trap.step([&] {
        form->Move(wholeNumber(numericValue(app.readSetting(QStringLiteral("maximiseFormX")))),
                   form->Top());
    });
    trap.step([&] {
        form->Move(form->Left(),
                   wholeNumber(numericValue(app.readSetting(QStringLiteral("maximiseFormY")))));
    });
    trap.step([&] { form->show(); });
}

void centreOnScreen(const App &app, QWidget &window) {
    window.move(app.screen.screenWidthPixels / 2 - window.width() / 2,
                app.screen.screenHeightPixels / 2 - window.height() / 2);
}

void restoreIfMinimised(QWidget &window) {
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

} // namespace nerith
