#pragma once

#include <QList>
#include <QRect>

namespace nerith {

class SystemServices;

// The screen as measured at start-up, and at the last placement for change detection.
struct ScreenMeasures {
    int twipsPerPixelX = 0, twipsPerPixelY = 0;
    int screenWidthPixels = 0, screenHeightPixels = 0;
    int screenWidthTwips = 0, screenHeightTwips = 0;
    int oldScreenWidthPixels = 0, oldScreenHeightPixels = 0;
    // The whole desktop at the last placement, so that a monitor plugged in or out is noticed.
    QList<QRect> oldScreens;
};

// Twips (1/1440 inch) per screen pixel: 1440 divided by the logical dots per inch.
float fTwipsPerPixelX(SystemServices &services);
float fTwipsPerPixelY(SystemServices &services);

} // namespace nerith
