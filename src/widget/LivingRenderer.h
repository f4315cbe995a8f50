#pragma once

#include <atomic>

#include <QImage>
#include <QTime>

#include "widget/Vec3.h"

namespace nerith {

class SurfaceMaps;

// The living planet as it stands at a local time of day, shaded from the baked maps: a
// square picture of `side` device pixels laid out as the still pictures are (the disc and its
// glow at the same place), in premultiplied ARGB32 ready to draw. Once `stop` is set, which is
// looked at between rows, it gives up and returns a null picture.
QImage renderLivingPlanet(const SurfaceMaps &maps, int side, QTime time,
                          const std::atomic<bool> *stop = nullptr);

namespace planet {
// Where a point of the unit sphere in body space lies on the maps: u across, v down, 0..1.
template <typename T> struct BasicMapPoint { T u, v; };
using MapPoint = BasicMapPoint<float>;
MapPoint mapPoint(Vec3f body);
} // namespace planet

} // namespace nerith
