#pragma once

#include <QImage>

// The one-page help, 681 × 520, opaque: a title and eight small illustrated panels, one for
// each thing the user can do with the widget.
// `scale` 2 gives the same picture with twice the pixels, for screens of twice the density.
QImage renderHelpPicture(const QImage &planet, int scale);
