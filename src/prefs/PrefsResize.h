#pragma once

#include <QHash>

#include "prefs/PrefsControls.h"

class QWidget;

namespace nerith {
class planetPrefs;
}

// The sizes of the preferences window: fixed, or scaled by its corner.
namespace nerith::prefs {

// The window's design, outside, in twips: 9090 wide and 11055 high.
inline constexpr int kFixedOuterWidth = 9090;
inline constexpr int kDesignOuterHeight = 11055;
// Below this outer width the fixed layout is put back to its own.
inline constexpr int kFixedWidthFloor = 9085;
// The frame of the design round its inside: what the outer width has beyond the inner one.
inline constexpr int kDesignFrameWidth = 120;

// The outer width that keeps the design's ratio at an outer height.
int cornerWidth(int outerHeight);
// The outer width the fixed layout takes: its own (the design's, or wider for its text) when the
// window is wider, or narrower than the floor below it; a width in between is left as it is.
int fixedModeWidth(int outerWidth, int fixedWidth = kFixedOuterWidth);
// The size class of the tab pictures for a window of an outer width.
int iconResolutionFor(int outerWidth);
// The smallest size class whose pictures have `devicePixels` on a side, or the largest.
int iconResolutionForPixels(double devicePixels);

// Corner resizing: the window keeps its design's ratio while the user drags its corner, and
// every control scales with it: position, size and font. Fixed, the window keeps the size its
// tab gives it.
class CornerResize {
public:
    explicit CornerResize(planetPrefs &window);

    // Every loading of the window starts fixed.
    void reset() { resizingEnabled_ = false; }
    bool resizingEnabled() const { return resizingEnabled_; }

    void chkEnableResizing_Click();
    // The window's size changed.
    void Form_Resize();
    // Records the geometry of every control, which scaling starts from.
    void SaveSizes();
    void ResizeControls();

private:
    void setClientWidth(int twips);
    void showCurrentFontSize();

    planetPrefs &window_;
    bool resizingEnabled_ = false;
    bool adjustingSize_ = false;
    // The geometry of every control when corner resizing began, and the window's inside then.
    struct Recorded {
        TwipsRect rect;
        double fontSize;
    };
    QHash<QWidget *, Recorded> controlPositions_;
    double savedScaleWidth_ = 0, savedScaleHeight_ = 0;
};

} // namespace nerith::prefs
