#pragma once

#include <QFont>
#include <QPainter>
#include <QRegion>

namespace nerith {

class ImageList;

// The drawing context handed to a widget's paint event: a painter with an origin and a scale,
// and the image list. Pictures are drawn from the image list's scaled copies at device
// resolution, so a zoomed widget stays sharp and a repaint never resamples.
class DrawingContext {
public:
    DrawingContext(QPainter &painter, ImageList &images)
        : painter_(painter)
        , images_(images) {}

    void save() { painter_.save(); }
    void restore() { painter_.restore(); }
    void translate(double dx, double dy) { painter_.translate(dx, dy); }
    void scale(double sx, double sy) { painter_.scale(sx, sy); }

    // Draws the picture `key` into the rectangle (x, y, width, height) of the current
    // coordinates; a width and height of 0 mean the picture's own size. `alpha` is 0 to 1.
    void drawImage(const QString &key, double x, double y, double width, double height,
                   double alpha);

    // How many device pixels the rectangle (x, y, width, height) of the current coordinates
    // covers: the size a picture drawn there is scaled to.
    QSize deviceSize(double x, double y, double width, double height) const;

    // Draws one line of text at the top of a box; `alignment` 0 left, 1 centre, 2 right.
    void drawText(const QRectF &box, const QString &text, int alignment, double alpha);
    void setFont(const QFont &font, const QColor &colour);

    // The parts of the window, in its pixels, that the pictures drawn so far cover with any
    // alpha: the widget's share of the window's input region.
    const QRegion &coveredRegion() const { return covered_; }

private:
    QPainter &painter_;
    ImageList &images_;
    QRegion covered_;
};

} // namespace nerith
