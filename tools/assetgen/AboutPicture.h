#pragma once

#include <QImage>

// The About card, 350 × 600: Nerith on a dark rounded card with its name and a short line.
// The pale plate along the top right is left empty: the program writes its version there in
// black at run time.
// `scale` 2 gives the same picture with twice the pixels, for screens of twice the density.
QImage renderAboutPicture(const QImage &planet, int scale);
