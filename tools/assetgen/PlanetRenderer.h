#pragma once

#include <QImage>

// Nerith as the widget shows it: teal seas, ochre and olive lands, ice caps and banded clouds,
// lit from the upper left, with a thin glow of atmosphere that fades to nothing just outside
// the limb. `size` is the side of the square picture; the same seeds always give the same
// planet.
QImage renderPlanet(int size);

// The planet's radius as a fraction of the picture's side, and how far its glow reaches; beyond
// the glow every pixel is fully transparent.
constexpr double kPlanetRadiusFraction = 0.4375;
constexpr double kGlowWidthFraction = 0.05; // of the radius
