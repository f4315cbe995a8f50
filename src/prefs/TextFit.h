#pragma once

#include <array>
#include <vector>

#include <QSize>

#include "prefs/PrefsControls.h"

class QWidget;

namespace nerith {
class planetPrefs;
}

namespace nerith::prefs {

// A box of the fixed layout: where the design puts it, and the size its text needs there,
// never less than the design's.
struct FitBox {
    TwipsRect designed;
    int width = 0, height = 0;
    // Grows to the left and keeps its right edge: one of a row of buttons lined up on the right.
    bool keepsRight = false;
};

// Places grown boxes as the design places them, with room for what grew: a box that grows wider
// pushes the boxes after it on its line to the right (those that keep their right edge push the
// ones before them to the left), and a box that grows taller moves everything below it down by
// as much. The rectangles come in the order of `boxes`.
std::vector<TwipsRect> flowBoxes(const std::vector<FitBox> &boxes);

// How much lower the bottom of the placed boxes lies than that of the design: what their
// container grows by.
int growthBelow(const std::vector<FitBox> &boxes, const std::vector<TwipsRect> &placed);

// How many pixels wider and taller than `shown` a control has to be for its text in the font it
// has (none or less: it fits). A caption or a link too long for one line is made to wrap.
QSize textOverflow(Kind kind, QWidget *control, QSize shown);

// Room for the text in the window's font. The fixed layout starts again from the design each
// time, so a smaller font gives back what a larger one took: where a text does not fit its box,
// the box grows (or the text wraps and the box grows taller) and what follows moves. The tab
// buttons, the controls of each tab and the row of buttons under them are fitted; the captioned
// frames, and with them the window, take the heights that fitting gives. Corner resizing scales
// what fitting placed and is left alone: fitting waits until the fixed layout is back.
class TextFit {
public:
    explicit TextFit(planetPrefs &window);

    // Lays the fixed layout out for the font the controls have now.
    void fit();
    // Fits again after the user chose a font, keeping the tab that shows.
    void refit();

    // A tab's captioned frame in the fixed layout: the design's height, or more for its text.
    int frameHeight(Tab tab) const { return frameHeights_[std::size_t(tab)]; }
    // Where the inner frames begin: under the frames' captions.
    int innerTop() const { return innerTop_; }
    // How much taller than the design the row of buttons under the content is.
    int bottomRowGrowth() const { return bottomRowGrowth_; }
    // How much wider than the design the row of tab buttons, and with it the window, is.
    int widthGrowth() const { return widthGrowth_; }

private:
    int fitControls(Tab tab, Ctl parent, int shiftDown);
    void fitTabButtons();
    int captionGrowth() const;

    planetPrefs &window_;
    std::array<int, std::size_t(Tab::None)> frameHeights_;
    int innerTop_ = kInnerTop;
    int bottomRowGrowth_ = 0;
    int widthGrowth_ = 0;
};

} // namespace nerith::prefs
