/*
 * Renders the one-page help as an opaque picture: a sky gradient with a few stars, a header with a
 * small planet and two lines of title, then eight panels laid out two across and four down.
 * renderHelpPicture sizes the image in device pixels but sets its pixel ratio, so every drawing
 * call below works in the 681 × 520 logical layout at any scale. Each Panel carries its heading,
 * its text and a lambda that draws its icon inside a square box. drawPanel frames the panel, calls
 * that lambda between save and restore, then sets the text to the icon's right.
 */
#include "HelpPicture.h"

#include "HelpIcons.h"
#include "Style.h"

#include <QLinearGradient>
#include <QPainter>
#include <array>
#include <functional>

namespace {

// Logical size; the image itself has scale times as many pixels each way.
constexpr int kWidth = 681;
constexpr int kHeight = 520;
constexpr double kMargin = 14;
constexpr double kGap = 8;
// Top of the first row of panels, just below the header, whose subtitle ends at 68.
constexpr double kPanelsTop = 84;
constexpr int kColumns = 2;
constexpr int kRows = 4;
// Side of the square each icon is drawn in; it is centred vertically in a panel 99.5 high.
constexpr double kIconSide = 80;

using Icon = std::function<void(QPainter &, const QRectF &)>;

struct Panel {
    const char *heading;
    const char *text;
    Icon icon;
};

// Row-major order: index i goes to column i % 2 and row i / 2, so "Move it" and "Resize it" share
// the top row.
std::array<Panel, kColumns * kRows> panels() {
    using icons::Lit;
    return {{
        {"Move it",
         "Drag the planet with the left mouse button to put it anywhere on your desktop.",
         [](QPainter &p, const QRectF &box) {
             // A 26 × 40 body offset by half its size is centred in the box, with the arrows 33
             // units out around it.
             icons::mouse(p, QRectF(box.center() - QPointF(13, 20), QSizeF(26, 40)), Lit::Left);
             icons::moveArrows(p, box.center(), 33);
         }},
        {"Resize it", "Hold Ctrl and turn the mouse wheel to make the planet larger or smaller.",
         [](QPainter &p, const QRectF &box) {
             icons::keyCap(p, QRectF(box.left() + 2, box.top() + 6, 40, 26), "Ctrl");
             const QRectF body(box.right() - 36, box.bottom() - 48, 26, 40);
             icons::mouse(p, body, Lit::Wheel);
             icons::wheelArrows(p, QPointF(body.left() - 10, body.top() + 12));
         }},
        {"The menu",
         "Right-click the planet for the menu: About, Preferences, Help, Lock, Hide, Reload and "
         "Close.",
         [](QPainter &p, const QRectF &box) {
             icons::mouse(p, QRectF(box.left() + 6, box.center().y() - 20, 26, 40), Lit::Right);
             icons::menuCard(p, QRectF(box.left() + 42, box.center().y() - 24, 32, 46));
         }},
        {"Lock Widget",
         "Keeps the planet where it is, so a stray drag cannot move it. Choose it again to "
         "unlock.",
         [](QPainter &p, const QRectF &box) {
             icons::padlock(p, QRectF(box.center() - QPointF(17, 22), QSizeF(34, 44)));
         }},
        {"Hide Widget",
         "Hides the planet for the minutes chosen in the preferences; it comes back by itself.",
         [](QPainter &p, const QRectF &box) {
             icons::hiddenEye(p, QRectF(box.center() - QPointF(28, 18), QSizeF(56, 36)));
         }},
        {"Reload", "Press F5 while the planet has the keyboard to reload it with its settings.",
         [](QPainter &p, const QRectF &box) {
             icons::keyCap(p, QRectF(box.center() - QPointF(22, 20), QSizeF(44, 38)), "F5");
         }},
        {"Double-click", "Double-click the planet to run your own command, set in the preferences.",
         [](QPainter &p, const QRectF &box) {
             // The body's centre lands 7 right of and 4 below the box centre, leaving room for the
             // ripples at its upper left.
             const QRectF body(box.center() - QPointF(6, 16), QSizeF(26, 40));
             icons::mouse(p, body, Lit::Left);
             icons::clickRipples(p, body.topLeft() + QPointF(4, 4), 2);
         }},
        {"Preferences",
         "Everything else lives there: size, opacity, position, stacking, sounds, fonts and more.",
         [](QPainter &p, const QRectF &box) {
             icons::sliders(p, QRectF(box.center() - QPointF(24, 20), QSizeF(48, 40)));
         }},
    }};
}

void drawBackground(QPainter &p) {
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, style::kSkyTop);
    sky.setColorAt(1, style::kSkyBottom);
    p.fillRect(QRectF(0, 0, kWidth, kHeight), sky);
    // Only where no text goes: stars among letters read as dirt.
    style::drawStars(p, QRectF(430, 4, kWidth - 440, 34), 16, 0x4E1F);
}

void drawHeader(QPainter &p, const QImage &planet, int scale) {
    const QImage small = style::planetOfRadius(planet, 26, scale);
    // deviceIndependentSize divides by the pixel ratio, so half is in logical units and the planet
    // is centred at (44, 42) at either scale.
    const double half = small.deviceIndependentSize().width() / 2;
    p.drawImage(QPointF(kMargin + 30 - half, 42 - half), small);

    p.setFont(style::sans(25, QFont::Light));
    p.setPen(style::kInk);
    // The title starts at 78, clear of the small planet, whose disc reaches x 70.
    p.drawText(QRectF(78, 14, 480, 34), Qt::AlignLeft | Qt::AlignVCenter, "Nerith One-Page Help");
    p.setFont(style::serifItalic(14));
    p.setPen(style::kAccent);
    p.drawText(QRectF(79, 46, 480, 22), Qt::AlignLeft | Qt::AlignVCenter,
               "a planet for your desktop, and all it can do");

    QFont hint = style::sans(11);
    hint.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(hint);
    p.setPen(style::kFaintInk);
    p.drawText(QRectF(kWidth - kMargin - 220, 46, 220, 22), Qt::AlignRight | Qt::AlignVCenter,
               "click this page to close it");
}

void drawPanel(QPainter &p, const QRectF &rect, const Panel &panel) {
    p.setPen(QPen(QColor(120, 208, 198, 60), 1));
    p.setBrush(style::kPanel);
    // Insetting by half a unit puts the 1-unit stroke on pixel centres, inside rect.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);

    const QRectF iconBox(rect.left() + 10, rect.center().y() - kIconSide / 2, kIconSide, kIconSide);
    // The icon may change pen, brush or font; restoring keeps those changes out of the heading and
    // text.
    p.save();
    panel.icon(p, iconBox);
    p.restore();

    const double textLeft = iconBox.right() + 12;
    // Text starts 12 past the icon and stops 12 short of the panel's edge: 322.5 − 102 − 12 leaves
    // 208.5 wide. The heading takes a 20-high line; the wrapped text starts 25 down.
    const QRectF textArea(textLeft, rect.top() + 12, rect.right() - 12 - textLeft,
                          rect.height() - 20);
    p.setFont(style::sans(15, QFont::Bold));
    p.setPen(style::kInk);
    p.drawText(QRectF(textArea.left(), textArea.top(), textArea.width(), 20),
               Qt::AlignLeft | Qt::AlignVCenter, panel.heading);
    p.setFont(style::sans(12));
    p.setPen(style::kMutedInk);
    p.drawText(textArea.adjusted(0, 25, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               panel.text);
}

} // namespace

QImage renderHelpPicture(const QImage &planet, int scale) {
    // With the pixel ratio set, scale 2 gives a 1362 × 1040 image that the painter still addresses
    // as 681 × 520. Format_RGB32 has no alpha, and the gradient covers every pixel.
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    drawBackground(p);
    drawHeader(p, planet, scale);

    // Two columns between 14-unit margins with one 8-unit gap: (681 − 28 − 8) / 2 = 322.5.
    const double panelWidth = (kWidth - 2 * kMargin - (kColumns - 1) * kGap) / kColumns;
    // Four rows from 84 down to a 14-unit bottom margin with three gaps: (520 − 14 − 84 − 24) / 4
    // = 99.5, so the last row ends at 84 + 3 × 107.5 + 99.5 = 506.
    const double panelHeight = (kHeight - kMargin - kPanelsTop - (kRows - 1) * kGap) / kRows;
    const auto all = panels();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        const QRectF rect(kMargin + column * (panelWidth + kGap),
                          kPanelsTop + row * (panelHeight + kGap), panelWidth, panelHeight);
        drawPanel(p, rect, all[i]);
    }
    // Ends painting before the image is returned, while the painter still refers to it.
    p.end();
    return image;
}
