/*
 * Draws one tab picture. `render` picks colours by shade and pressed state, fills the square with
 * the window colour, and paints a rounded tile with a vertical gradient. It then moves and scales
 * the painter so that a 100 by 100 unit box lands on the tile's middle, and calls the glyph
 * function found by stem. Each glyph draws in ink and accent with a stroke width given in those
 * units, so glyphs need no knowledge of pixel size.
 */
#include "TabIcons.h"

#include "Style.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace tabicons {

namespace {

// Twips per pixel at twice the usual density (96 dots per inch is 15).
constexpr double kTwipsPerPixel = 7.5;

// Field order matters: `palette` fills these positionally, as window, tileTop, tileBottom,
// tileEdge, ink and accent.
struct Palette {
    QColor window; // the window's shade, round the tile's corners
    QColor tileTop, tileBottom, tileEdge;
    QColor ink, accent;
};

// A pressed tile's gradient runs the other way from the unpressed one, darker at the top in the
// dark set and paler at the bottom in the light set, so the tile reads as pushed in.
Palette palette(Shade shade, bool pressed) {
    if (shade == Shade::Dark) {
        return pressed ? Palette{{212, 208, 199}, {40, 47, 58},    {60, 69, 82},
                                 {30, 34, 40},    {214, 226, 222}, {104, 192, 182}}
                       : Palette{{212, 208, 199}, {78, 89, 104},   {46, 54, 66},
                                 {38, 44, 52},    {236, 244, 241}, {120, 208, 198}};
    }
    return pressed ? Palette{{240, 240, 240}, {214, 218, 222}, {230, 233, 236},
                             {150, 156, 162}, {44, 54, 66},    {0, 128, 118}}
                   : Palette{{240, 240, 240}, {255, 255, 255}, {232, 236, 240},
                             {172, 178, 184}, {52, 64, 78},    {0, 140, 130}};
}

// The glyphs, drawn in a box of 100 by 100 units.
void general(QPainter &p, const Palette &c, double w) {
    // A cog with a hub.
    QPainterPath cog;
    // Sixteen segments of pi/8 radians each, alternating tooth tip and gap.
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth * 2; ++i) {
        // Each segment contributes its two edge points, so the flanks between tip and gap radii
        // come out as radial steps; for example, i = 0 spans -pi/16 to pi/16 at radius 38.
        const double a0 = (i - 0.5) * std::numbers::pi / kTeeth;
        const double a1 = (i + 0.5) * std::numbers::pi / kTeeth;
        const double r = i % 2 == 0 ? 38 : 29;
        for (const double a : {a0, a1}) {
            const QPointF pt(50 + r * std::cos(a), 50 + r * std::sin(a));
            // The first point starts the path and every later one extends it, so the outline is
            // one closed polygon.
            if (cog.elementCount() == 0)
                cog.moveTo(pt);
            else
                cog.lineTo(pt);
        }
    }
    cog.closeSubpath();
    p.setPen(QPen(c.ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cog);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(50, 50), 11, 11);
}

void config(QPainter &p, const Palette &c, double w) {
    // Three sliders, their knobs at different places.
    const double knobs[] = {34, 64, 46};
    for (int i = 0; i < 3; ++i) {
        // The rails sit at y = 26, 50 and 74.
        const double y = 26 + i * 24;
        p.setPen(QPen(c.ink, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, y), QPointF(84, y));
        p.setPen(QPen(c.ink, w * 0.8));
        p.setBrush(c.accent);
        p.drawEllipse(QPointF(knobs[i], y), 9, 9);
    }
}

// Text only, so the stroke width plays no part. The bold capital's box (x 4 to 66) overlaps the
// italic's box (x 50 to 96), and the accent letter is drawn over the capital.
void font(QPainter &p, const Palette &c, double) {
    p.setPen(c.ink);
    QFont big = style::sans(62, QFont::Bold);
    p.setFont(big);
    p.drawText(QRectF(4, 8, 62, 84), Qt::AlignCenter, QStringLiteral("A"));
    p.setPen(c.accent);
    p.setFont(style::serifItalic(48));
    p.drawText(QRectF(50, 30, 46, 62), Qt::AlignCenter, QStringLiteral("a"));
}

void sounds(QPainter &p, const Palette &c, double w) {
    // A loudspeaker and its waves.
    QPainterPath speaker;
    speaker.moveTo(14, 40);
    speaker.lineTo(30, 40);
    speaker.lineTo(50, 22);
    speaker.lineTo(50, 78);
    speaker.lineTo(30, 60);
    speaker.lineTo(14, 60);
    speaker.closeSubpath();
    p.setPen(QPen(c.ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c.ink);
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.accent, w, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so this
    // spans -45 to 45 degrees, opening rightwards from the speaker's front at x = 50.
    for (const double r : {14.0, 26.0})
        p.drawArc(QRectF(50 - r, 50 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
}

void position(QPainter &p, const Palette &c, double w) {
    // Cross-hairs over a target.
    p.setPen(QPen(c.ink, w, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 26, 26);
    // The ticks stop short of the centre and cross the ring (radius 26, from 24 to 76), leaving
    // room for the accent dot.
    for (const auto &[a, b] :
         {std::pair{QPointF(50, 10), QPointF(50, 32)}, std::pair{QPointF(50, 68), QPointF(50, 90)},
          std::pair{QPointF(10, 50), QPointF(32, 50)}, std::pair{QPointF(68, 50), QPointF(90, 50)}})
        p.drawLine(a, b);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(50, 50), 9, 9);
}

void development(QPainter &p, const Palette &c, double w) {
    // Angle brackets round a slash.
    p.setPen(QPen(c.ink, w * 1.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(34, 26), QPointF(12, 50), QPointF(34, 74)});
    p.drawPolyline(QPolygonF{QPointF(66, 26), QPointF(88, 50), QPointF(66, 74)});
    p.setPen(QPen(c.accent, w * 1.15, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(58, 18), QPointF(42, 82));
}

void windows(QPainter &p, const Palette &c, double w) {
    // A window with its title bar, and a second one behind it.
    p.setPen(QPen(c.ink, w * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The back window is outlined first so that the filled front window, drawn next, hides the
    // overlap.
    p.drawRoundedRect(QRectF(30, 14, 56, 44), 5, 5);
    p.setBrush(c.ink);
    p.drawRoundedRect(QRectF(14, 36, 60, 50), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    // The title bar is inset 3 units inside the front window.
    p.drawRect(QRectF(17, 39, 54, 10));
}

void about(QPainter &p, const Palette &c, double w) {
    p.setPen(QPen(c.ink, w, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 38, 38);
    p.setPen(QPen(c.ink, w * 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(50, 44), QPointF(50, 72));
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawEllipse(QPointF(50, 29), 6.5, 6.5);
}

using Glyph = void (*)(QPainter &, const Palette &, double);

// A linear search of eight names; any stem not listed gets the `about` glyph.
Glyph glyph(const QString &stem) {
    static const std::pair<const char *, Glyph> kGlyphs[] = {
        {"general", general}, {"config", config},     {"font", font},
        {"sounds", sounds},   {"position", position}, {"development", development},
        {"windows", windows}, {"about", about},
    };
    for (const auto &[name, g] : kGlyphs) {
        if (stem == QLatin1String(name))
            return g;
    }
    return about;
}

} // namespace

QImage render(const QString &stem, Shade shade, int resolution, bool pressed) {
    // Pixels are the twip width divided by 7.5: 600 gives 80 px, and 1010 gives 134.67, rounded to
    // 135.
    const int side = static_cast<int>(std::lround(resolution / kTwipsPerPixel));
    const Palette c = palette(shade, pressed);
    // The format has no alpha, so the area outside the tile's rounded corners must be filled with
    // the window colour.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(c.window);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The tile fills the picture but for a hair of margin; pressed, it sinks a little.
    const double margin = side * 0.03;
    QRectF tile(margin, margin, side - 2 * margin, side - 2 * margin);
    const double radius = side * 0.18;
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, c.tileTop);
    fill.setColorAt(1, c.tileBottom);
    // The edge is at least one pixel wide; at 80 px it is 80 / 60, about 1.33.
    p.setPen(QPen(c.tileEdge, std::max(1.0, side / 60.0)));
    p.setBrush(fill);
    p.drawRoundedRect(tile, radius, radius);

    // The glyph in the middle 70 % of the tile, shifted down and right when pressed.
    const double inset = side * 0.15;
    const double shift = pressed ? side * 0.025 : 0;
    // With a 15 % inset on each side, the glyph box covers 70 % of the side. At 80 px each unit is
    // 0.56 px, or 0.5376 px when pressed, and a pressed glyph also moves 2 px down and right.
    p.translate(inset + shift, inset + shift);
    const double scale = (side - 2 * inset) / 100.0 * (pressed ? 0.96 : 1.0);
    p.scale(scale, scale);
    // A stroke of 7.5 units scales with the box, about 4.2 px at 80 px.
    glyph(stem)(p, c, 7.5);
    return image;
}

} // namespace tabicons
