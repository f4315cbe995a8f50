#pragma once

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
// The outer width the fixed layout takes: its own when the window is wider, or narrower than
// the floor; a width in between is left as it is.
int fixedModeWidth(int outerWidth);
// The size class of the tab pictures for a window of an outer width.
int iconResolutionFor(int outerWidth);

} // namespace nerith::prefs
