#pragma once

#include <QTime>

#include "widget/Vec3.h"

// The living planet at a local time of day. At noon it stands and is lit as the still
// pictures show it; the ground turns once a day about the planet's tilted axis, the clouds a
// little slower, and the sun goes once round: from the front at noon, from behind at midnight,
// from the sides at six in the morning (left) and evening (right), so that the line between
// day and night crosses the face then.
namespace nerith::planet {

// How far the ground has turned since noon, in radians: -pi at midnight before noon, 0 at noon,
// towards pi at midnight after. Turning on, the ground moves from left to right on the face.
double groundTurn(QTime time);
// The clouds lag behind the ground over the day and catch up at midnight, on the night side,
// so that noon always shows the still picture's clouds.
double cloudTurn(QTime time);
inline constexpr double kCloudPace = 0.97;

// The body's axes seen from the viewer at `time` (see PlanetShading.h for the spaces).
Mat3 bodyToViewAt(QTime time);
// The direction towards the sun in view space.
Vec3 sunDirection(QTime time);

} // namespace nerith::planet
