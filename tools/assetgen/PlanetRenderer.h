#pragma once

#include <QImage>

#include "widget/PlanetShading.h"

// Nerith as the widget shows it (see PlanetSurface.h and widget/PlanetShading.h), lit from the
// upper left, with a thin glow of atmosphere that fades to nothing just outside the limb.
// `size` is the side of the square picture; the same seeds always give the same planet.
QImage renderPlanet(int size);

using nerith::planet::kGlowWidthFraction;
using nerith::planet::kPlanetRadiusFraction;
