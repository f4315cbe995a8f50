#include "placement/ScreenGeometry.h"

#include <cmath>

#include "placement/Placement.h"
#include "settings/NumericValue.h"
#include "settings/SettingsStore.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"

namespace nerith {

namespace {
constexpr float kTwipsPerInch = 20 * 72;
// What the platform assumes when the screen reports no resolution: 96 dots per inch.
constexpr float kPlatformTwipsPerPixel = 15;

float twipsPerPixel(double dotsPerInch) {
    return dotsPerInch > 0 ? kTwipsPerInch / float(dotsPerInch) : kPlatformTwipsPerPixel;
}

// nearbyint rounds halves to even, as the whole-number conversion of twips does.
int wholeTwips(float twips) {
    return int(std::nearbyint(twips));
}
} // namespace

float fTwipsPerPixelX(SystemServices &services) {
    return twipsPerPixel(services.logicalDotsPerInch().x());
}

float fTwipsPerPixelY(SystemServices &services) {
    return twipsPerPixel(services.logicalDotsPerInch().y());
}

void Placement::determineScreenDimensions() {
    SystemServices &services = context_.services;
    ScreenMeasures &s = screen_;
    s.twipsPerPixelX = wholeTwips(fTwipsPerPixelX(services));
    s.twipsPerPixelY = wholeTwips(fTwipsPerPixelY(services));
    const QSize size = services.primaryScreenSize();
    s.screenHeightPixels = size.height();
    s.screenWidthPixels = size.width();
    s.screenHeightTwips = s.screenHeightPixels * s.twipsPerPixelY;
    s.screenWidthTwips = s.screenWidthPixels * s.twipsPerPixelX;
    s.oldScreenHeightPixels = s.screenHeightPixels;
    s.oldScreenWidthPixels = s.screenWidthPixels;
    s.oldScreens = services.screenGeometries();
}

void Placement::makeVisibleFormElements() {
    WidgetForm *planetForm = form();
    if (!planetForm)
        return;
    // Read from the file at this moment: another copy may have moved the widget meanwhile.
    const QStringList saved =
        context_.store.read({&Settings::maximiseFormX, &Settings::maximiseFormY});
    planetForm->Move(wholeNumber(numericValue(saved[0])), wholeNumber(numericValue(saved[1])));
    planetForm->show();
}

} // namespace nerith
