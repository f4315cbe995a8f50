/*
 * Supplies the fonts, the star field and the planet scaling that the help page and the About card
 * share. Fonts are built from an ordered list of family names with a style hint for when none of
 * them is installed. Stars come from a seeded generator, so a given seed draws the same sky each
 * time.
 */
#include "Style.h"

#include "Noise.h"
#include "PlanetRenderer.h"

#include <QPainter>
#include <cmath>

namespace style {

namespace {

// The families are tried in order; the style hint picks a face of the right kind when none of them
// is present.
QFont makeFont(const QStringList &families, int pixelSize, QFont::Weight weight) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont sans(int pixelSize, QFont::Weight weight) {
    return makeFont({"DejaVu Sans", "Noto Sans", "Liberation Sans", "Arial"}, pixelSize, weight);
}

QFont serifItalic(int pixelSize) {
    QFont font = makeFont({"DejaVu Serif", "Noto Serif", "Liberation Serif", "Georgia"}, pixelSize,
                          QFont::Normal);
    // makeFont set the SansSerif hint, so it is replaced here for the serif list's fallback.
    font.setStyleHint(QFont::Serif);
    font.setItalic(true);
    return font;
}

void drawStars(QPainter &painter, const QRectF &area, int count, std::uint64_t seed) {
    Random random(seed);
    // save and restore leave the caller's pen and brush as they were.
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(random.uniform(area.left(), area.right()),
                         random.uniform(area.top(), area.bottom()));
        // Mostly faint pinpricks, a few brighter ones.
        const double brightness = std::pow(random.uniform(), 3.0);
        // Cubing skews brightness towards zero: a draw of 0.5 gives 0.125, a radius of about 0.56
        // and an alpha of about 0.34; the brightest stars reach radius 1.35 and alpha 0.95.
        const double radius = 0.45 + 0.9 * brightness;
        QColor colour = random.uniform() < 0.3 ? QColor(200, 230, 255) : QColor(255, 246, 226);
        colour.setAlphaF(static_cast<float>(0.25 + 0.7 * brightness));
        painter.setBrush(colour);
        painter.drawEllipse(at, radius, radius);
    }
    painter.restore();
}

QImage planetOfRadius(const QImage &planet, double radius, int scale) {
    // renderPlanet makes the planet's radius kPlanetRadiusFraction of the side. A side of radius ×
    // scale / fraction therefore gives a planet radius × scale device pixels across its radius,
    // which the pixel ratio below turns back into radius logical pixels.
    const int side = static_cast<int>(std::lround(radius * scale / kPlanetRadiusFraction));
    QImage scaled = planet.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(scale);
    return scaled;
}

} // namespace style
