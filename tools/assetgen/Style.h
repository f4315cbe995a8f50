#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <cstdint>

class QPainter;

// The look shared by the About card and the help page: the night sky around Nerith, its teal
// for accents, pale ink for text.
namespace style {

inline const QColor kSkyTop{18, 36, 46};
inline const QColor kSkyBottom{9, 19, 26};
inline const QColor kPanel{22, 43, 53};
inline const QColor kAccent{120, 208, 198};
inline const QColor kInk{236, 244, 241};
inline const QColor kMutedInk{170, 190, 194};
inline const QColor kFaintInk{112, 136, 142};
inline const QColor kPlate{231, 239, 234};

// DejaVu Sans where it is installed, else the nearest sans-serif face.
QFont sans(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont serifItalic(int pixelSize);

// A sprinkle of small stars of varying brightness inside `area`, the same on every run.
void drawStars(QPainter &painter, const QRectF &area, int count, std::uint64_t seed);

// The planet picture scaled so that the planet itself, not counting its glow, has `radius`
// (in pixels of a painter on a surface of `scale` times the density).
QImage planetOfRadius(const QImage &planet, double radius, int scale = 1);

} // namespace style
