#pragma once

#include <QHash>

#include "prefs/PrefsControls.h"

class QWidget;

namespace nerith::prefs {

// The controls' places in twips, as the window's design gives them, shown at the nearest pixels.
// Positions are kept in twips so that sums of them stay exact where sums of rounded pixels
// would drift; each edge is rounded on its own, so neighbours never overlap or part.
class TwipsGeometry {
public:
    void setScale(int twipsPerPixelX, int twipsPerPixelY);
    int twipsPerPixelX() const { return tppX_; }
    int twipsPerPixelY() const { return tppY_; }

    void place(QWidget *widget, TwipsRect rect);
    bool isPlaced(const QWidget *widget) const { return rects_.contains(widget); }
    // Where `widget` was placed last; a widget never placed reads as its pixels in twips.
    TwipsRect rect(const QWidget *widget) const;
    void setTop(QWidget *widget, int top);
    void setLeft(QWidget *widget, int left);

    int pixelsX(int twips) const;
    int pixelsY(int twips) const;

private:
    QHash<const QWidget *, TwipsRect> rects_;
    int tppX_ = 15, tppY_ = 15;
};

} // namespace nerith::prefs
