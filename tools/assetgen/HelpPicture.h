#pragma once

#include <QImage>

// The one-page help, 681 × 520, opaque: a title and eight small illustrated panels, one for
// each thing the user can do with the widget.
QImage renderHelpPicture(const QImage &planet);
