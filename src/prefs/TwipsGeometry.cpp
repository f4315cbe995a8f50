/*
 * Converts rectangles in twips to pixel geometry with a separate scale for each axis, and
 * remembers each widget's last twip rectangle. Later moves through setTop and setLeft therefore
 * start from exact twips, not from rounded pixels. setScale falls back to 15 twips per pixel for
 * any scale that is zero or negative.
 */
#include "prefs/TwipsGeometry.h"

#include <cmath>

#include <QWidget>

namespace nerith::prefs {

namespace {
// What a screen without a resolution of its own is taken to have: 96 dots per inch.
constexpr int kDefaultTwipsPerPixel = 15;

int pixels(int twips, int perPixel) {
    // Rounds to the nearest pixel: 7 twips at 15 per pixel is 0.47, giving 0; 8 twips is 0.53,
    // giving 1.
    return int(std::lround(double(twips) / perPixel));
}
} // namespace

void TwipsGeometry::setScale(int twipsPerPixelX, int twipsPerPixelY) {
    tppX_ = twipsPerPixelX > 0 ? twipsPerPixelX : kDefaultTwipsPerPixel;
    tppY_ = twipsPerPixelY > 0 ? twipsPerPixelY : kDefaultTwipsPerPixel;
}

int TwipsGeometry::pixelsX(int twips) const {
    return pixels(twips, tppX_);
}

int TwipsGeometry::pixelsY(int twips) const {
    return pixels(twips, tppY_);
}

void TwipsGeometry::place(QWidget *widget, TwipsRect rect) {
    rects_.insert(widget, rect);
    const int left = pixelsX(rect.left), top = pixelsY(rect.top);
    // Width and height come from rounding the right and bottom edges, not from rounding the
    // widths: left 10 and width 20 at 15 per pixel give edges 1 and 2, so the width is 1.
    widget->setGeometry(left, top, pixelsX(rect.right()) - left, pixelsY(rect.bottom()) - top);
}

TwipsRect TwipsGeometry::rect(const QWidget *widget) const {
    if (const auto found = rects_.constFind(widget); found != rects_.cend())
        return *found;
    const QRect g = widget->geometry();
    // A widget that was never placed is converted back by multiplying, and reading it stores
    // nothing.
    return {g.x() * tppX_, g.y() * tppY_, g.width() * tppX_, g.height() * tppY_};
}

void TwipsGeometry::setTop(QWidget *widget, int top) {
    TwipsRect r = rect(widget);
    r.top = top;
    place(widget, r);
}

void TwipsGeometry::setLeft(QWidget *widget, int left) {
    TwipsRect r = rect(widget);
    r.left = left;
    place(widget, r);
}

} // namespace nerith::prefs
