#pragma once

#include <QDir>

// Bakes the living planet's surface maps into `folder`, every level (see
// widget/SurfaceMapFormat.h): the same planet as the still pictures, sampled over the whole
// sphere. Returns false, having said why on standard error, when a file cannot be written.
bool writeSurfaceMaps(const QDir &folder);
