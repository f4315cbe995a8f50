/*
 * Paints a widget's pictures and text through a borrowed painter. Each picture comes from the
 * image list's copy scaled to the device pixels its rectangle covers, and is drawn with the
 * painter's transform reset, so the copy is placed pixel for pixel and not resampled again. Each
 * drawn picture also adds its opaque region, moved to where it landed, to the covered region.
 */
#include "widget/DrawingContext.h"

#include <cmath>

#include "widget/ImageList.h"

namespace nerith {

void DrawingContext::drawImage(const QString &key, double x, double y, double width, double height,
                               double alpha) {
    // A picture that failed to load was reported when it was loaded; painting goes on without it.
    if (!images_.contains(key))
        return;
    // Only 0 by 0 takes the picture's own size; a single 0 stays, and deviceSize then makes that
    // side at least one device pixel.
    if (width == 0 && height == 0) {
        const QSize own = images_.size(key);
        width = own.width();
        height = own.height();
    }
    if (alpha <= 0)
        return;
    // Where the rectangle lands in the widget's pixels, and how many device pixels that is.
    const QRectF target = painter_.transform().mapRect(QRectF(x, y, width, height));
    const qreal dpr = painter_.device()->devicePixelRatioF();
    // For example, a 100 by 50 rectangle under a scale of 2 on a screen with ratio 1.5 gives 300
    // by 150 device pixels.
    const QSize deviceSize = this->deviceSize(x, y, width, height);
    QImage picture = images_.scaled(key, deviceSize);
    if (picture.isNull())
        return;
    picture.setDevicePixelRatio(dpr);
    painter_.save();
    // The copy's device pixel ratio makes it cover the target's logical size once the transform is
    // gone.
    painter_.resetTransform();
    painter_.setOpacity(painter_.opacity() * qMin(alpha, 1.0));
    painter_.drawImage(target.topLeft(), picture);
    painter_.restore();

    QRegion opaque = images_.scaledOpaqueRegion(key, deviceSize);
    // The region is in the copy's device pixels; dividing by the ratio brings it back to the
    // widget's pixels before it moves to the target's corner, rounded to whole pixels.
    if (dpr != 1.0) {
        QTransform toLogical = QTransform::fromScale(1 / dpr, 1 / dpr);
        opaque = toLogical.map(opaque);
    }
    covered_ += opaque.translated(target.topLeft().toPoint());
}

QSize DrawingContext::deviceSize(double x, double y, double width, double height) const {
    const QRectF target = painter_.transform().mapRect(QRectF(x, y, width, height));
    const qreal dpr = painter_.device()->devicePixelRatioF();
    return {qMax(1, int(std::lround(target.width() * dpr))),
            qMax(1, int(std::lround(target.height() * dpr)))};
}

void DrawingContext::setFont(const QFont &font, const QColor &colour) {
    painter_.setFont(font);
    painter_.setPen(colour);
}

void DrawingContext::drawText(const QRectF &box, const QString &text, int alignment, double alpha) {
    static constexpr Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                                    Qt::AlignRight};
    // An alignment outside 0 to 2 is clamped: -1 is left, 5 is right.
    const Qt::Alignment horizontal = kHorizontal[qBound(0, alignment, 2)];
    painter_.save();
    painter_.setOpacity(painter_.opacity() * qBound(0.0, alpha, 1.0));
    painter_.drawText(box, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), text);
    painter_.restore();
}

} // namespace nerith
