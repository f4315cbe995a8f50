#pragma once

#include <QPointF>
#include <QRectF>

// Where the planet is drawn on its widget. The picture is painted into a square of fixed side
// at a fixed offset, and the zoom scales both, whatever the picture file's own size.
namespace nerith::planet {

inline constexpr double kPictureSide = 570;
inline constexpr QPointF kPictureOffset{15, 27};

inline constexpr double kMinZoom = 0.05;
inline constexpr double kMaxZoom = 1.2;
// One wheel line changes the zoom by this much.
inline constexpr double kZoomStep = 0.02;

// The square the planet covers in its widget's pixels at `zoom`.
inline QRectF paintedRect(double zoom) {
    return {kPictureOffset.x() * zoom, kPictureOffset.y() * zoom, kPictureSide * zoom,
            kPictureSide * zoom};
}

// The planet's middle in its widget's pixels at `zoom`.
inline QPointF centre(double zoom) {
    return paintedRect(zoom).center();
}

} // namespace nerith::planet
