/*
 * Paints the About card into an image whose device pixel ratio is `scale`, so every drawing step
 * uses the card's 350 × 600 logical coordinates whatever the pixel count. The painting runs from
 * back to front: background with halo and stars, version plate, back half of the orbit, the
 * planet, then the front half of the orbit with its moon, and finally the text. The ratio is reset
 * to 1 and the image converted to non-premultiplied ARGB32 before it is returned.
 */
#include "AboutPicture.h"

#include "Style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr int kWidth = 350;
constexpr int kHeight = 600;
// x 175 is half of kWidth, so the planet is centred across the card.
const QPointF kPlanetCentre(175, 228);
constexpr double kPlanetRadius = 132;

void drawCard(QPainter &p, const QPainterPath &card) {
    // The gradient runs vertically across the card's full height.
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, style::kSkyTop);
    sky.setColorAt(1, style::kSkyBottom);
    p.fillPath(card, sky);

    p.save();
    // Clipping to the rounded card keeps the halo and the stars out of its transparent corners.
    p.setClipPath(card);
    // A faint teal halo, as if the planet lit the dust around it.
    QRadialGradient halo(kPlanetCentre, kPlanetRadius * 1.9);
    halo.setColorAt(0, QColor(90, 190, 190, 46));
    halo.setColorAt(1, QColor(90, 190, 190, 0));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), halo);
    // Sparser where the text goes, so that no star sits on a letter's shoulder.
    style::drawStars(p, QRectF(8, 48, kWidth - 16, 340), 110, 0xAB0);
    style::drawStars(p, QRectF(8, 388, kWidth - 16, 200), 20, 0xAB1);
    p.restore();

    // The outline is drawn after restore(), so it is not clipped. Its 1 px pen falls on the path's
    // half-pixel coordinates.
    p.setPen(QPen(QColor(150, 220, 214, 70), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(card);
}

// The empty plate where the program puts "version …" in black.
void drawVersionPlate(QPainter &p) {
    const QRectF plate(150, 10, 190, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(style::kPlate);
    // A corner radius of 15 is half the plate's 30 px height, so the plate's ends are fully round.
    p.drawRoundedRect(plate, 15, 15);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    p.setBrush(Qt::NoBrush);
    // Insetting by half a pixel and cutting the radius by the same amount keeps the 1 px highlight
    // concentric and inside the plate.
    p.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), 14.5, 14.5);

    p.setFont(style::sans(10, QFont::DemiBold));
    p.setPen(style::kAccent);
    QFont font = p.font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    // The font is read back from the painter so that letter spacing is added to the sans face just
    // chosen.
    p.setFont(font);
    // The label's box ends at x 144, just left of the plate, which starts at 150.
    p.drawText(QRectF(24, 10, 120, 30), Qt::AlignLeft | Qt::AlignVCenter, "ABOUT");
}

// A hairline orbit with a small moon: the back of the ellipse goes behind the planet, the
// front across it.
void drawOrbit(QPainter &p, bool front) {
    QTransform frame;
    frame.translate(kPlanetCentre.x(), kPlanetCentre.y());
    // The frame puts the origin at the planet's centre and tilts the orbit by 14 degrees.
    frame.rotate(-14);
    p.save();
    p.setTransform(frame);
    p.setPen(QPen(QColor(180, 230, 226, front ? 110 : 55), 1.0));
    p.setBrush(Qt::NoBrush);
    // Angles in sixteenths of a degree, counterclockwise from three o'clock.
    p.drawArc(QRectF(-162, -30, 324, 60), front ? 180 * 16 : 0, 180 * 16);
    p.restore();
    if (!front)
        return;

    // Lit from the same side as the planet.
    const QPointF moon = frame.map(QPointF(152, 10.3));
    // Moving the gradient's centre up and left puts the moon's bright spot on that side.
    QRadialGradient shade(moon + QPointF(-2.5, -2.5), 8);
    shade.setColorAt(0, QColor(236, 232, 222));
    shade.setColorAt(0.6, QColor(150, 150, 150));
    shade.setColorAt(1, QColor(50, 58, 64));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawEllipse(moon, 5.5, 5.5);
}

void drawTitle(QPainter &p) {
    QFont title = style::sans(46, QFont::ExtraLight);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 7);
    p.setFont(title);
    p.setPen(style::kInk);
    // Letter spacing also follows the last letter; shift by half of it to stay centred.
    p.drawText(QRectF(3.5, 392, kWidth, 60), Qt::AlignHCenter | Qt::AlignVCenter, "Nerith");

    p.setFont(style::serifItalic(16));
    p.setPen(style::kAccent);
    p.drawText(QRectF(0, 448, kWidth, 24), Qt::AlignHCenter | Qt::AlignVCenter,
               "a planet for your desktop");

    // The rule fades from clear at both ends to alpha 150 in the middle. It spans x 95 to 255,
    // centred on 175.
    QLinearGradient rule(95, 0, 255, 0);
    rule.setColorAt(0, QColor(120, 208, 198, 0));
    rule.setColorAt(0.5, QColor(120, 208, 198, 150));
    rule.setColorAt(1, QColor(120, 208, 198, 0));
    p.setPen(QPen(QBrush(rule), 1));
    // The half-pixel y keeps the 1 px line on a single pixel row.
    p.drawLine(QPointF(95, 492.5), QPointF(255, 492.5));

    p.setFont(style::sans(12));
    p.setPen(style::kMutedInk);
    p.drawText(QRectF(0, 506, kWidth, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               "Drag it anywhere \u00b7 Ctrl + wheel to resize");
    p.drawText(QRectF(0, 524, kWidth, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               "Right-click for everything else");

    QFont hint = style::sans(10);
    hint.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(hint);
    p.setPen(style::kFaintInk);
    p.drawText(QRectF(0, 566, kWidth, 18), Qt::AlignHCenter | Qt::AlignVCenter, "click to close");
}

} // namespace

QImage renderAboutPicture(const QImage &planet, int scale) {
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter's coordinates are logical, so one set of drawing code serves
    // every scale.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);

    QPainterPath card;
    // Offsetting by half a pixel and shrinking by one keeps the card's 1 px outline inside the
    // image.
    card.addRoundedRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1), 24, 24);
    drawCard(p, card);
    drawVersionPlate(p);

    drawOrbit(p, false);
    const QImage big = style::planetOfRadius(planet, kPlanetRadius, scale);
    const QSizeF bigSize = big.deviceIndependentSize();
    // deviceIndependentSize gives the planet's logical size, so the centring is right at any
    // scale.
    p.drawImage(kPlanetCentre - QPointF(bigSize.width() / 2, bigSize.height() / 2), big);
    drawOrbit(p, true);

    drawTitle(p);
    p.end();
    // Resetting the ratio hands the caller plain pixels, with no density attached.
    image.setDevicePixelRatio(1);
    return image.convertToFormat(QImage::Format_ARGB32);
}
