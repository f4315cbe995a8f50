/*
 * Draws small vector pictograms with a QPainter into a box or at a point chosen by the caller.
 * They share one look: an ink pen with round caps and joins, and accent and panel colours from
 * style. Every function that sets a pen or brush saves and restores the painter, so calls can
 * follow one another in any order. The arrow functions fill paths without changing painter state,
 * so they need no save.
 */
#include "HelpIcons.h"

#include "Style.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace icons {

namespace {

constexpr double kLine = 2.0;

QPen inkPen(double width = kLine) {
    QPen pen(style::kInk, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QColor accentFill(int alpha = 255) {
    QColor c = style::kAccent;
    c.setAlpha(alpha);
    return c;
}

// A filled triangular arrow head at `tip`, pointing along `angle` degrees (0 = right, y down).
void arrowHead(QPainter &p, QPointF tip, double angle, double size) {
    // `back` runs opposite the pointing direction; `side` is perpendicular to it at 0.6 × size. At
    // angle 0 and size 7, a tip at (x, y) gets its base corners at (x − 7, y ± 4.2).
    const double a = angle * std::numbers::pi / 180.0;
    const QPointF back(-std::cos(a) * size, -std::sin(a) * size);
    const QPointF side(-std::sin(a) * size * 0.6, std::cos(a) * size * 0.6);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + back + side);
    head.lineTo(tip + back - side);
    head.closeSubpath();
    p.fillPath(head, style::kAccent);
}

} // namespace

void mouse(QPainter &p, const QRectF &box, Lit lit) {
    p.save();
    const double w = box.width(), h = box.height();
    QPainterPath body;
    // A radius of half the width makes the top and bottom of the body fully round.
    body.addRoundedRect(box, w * 0.5, w * 0.5);
    // The line between the buttons and the body sits at 42% of the height.
    const double split = box.top() + h * 0.42;
    p.fillPath(body, QColor(255, 255, 255, 18));
    if (lit == Lit::Left || lit == Lit::Right) {
        // Only the chosen button's half above the split is filled. It is intersected with the body
        // so the fill follows the rounded outline.
        const QRectF half = lit == Lit::Left
                                ? QRectF(box.left(), box.top(), w / 2, split - box.top())
                                : QRectF(box.center().x(), box.top(), w / 2, split - box.top());
        QPainterPath button;
        button.addRect(half);
        p.fillPath(body.intersected(button), accentFill(220));
    }
    p.setPen(inkPen());
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    p.drawLine(QPointF(box.left(), split), QPointF(box.right(), split));
    // The wheel is centred, 18% of the width wide, and runs from 12% to 32% of the height.
    const QRectF wheel(box.center().x() - w * 0.09, box.top() + h * 0.12, w * 0.18, h * 0.2);
    // The centre line is drawn in two parts, so it stops at the wheel's top and resumes below it.
    p.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), wheel.top()));
    p.drawLine(QPointF(box.center().x(), wheel.bottom()), QPointF(box.center().x(), split));
    // The ink pen set above still outlines the wheel; only its fill changes.
    p.setBrush(lit == Lit::Wheel ? style::kAccent : style::kPanel);
    p.drawRoundedRect(wheel, w * 0.09, w * 0.09);
    p.restore();
}

void moveArrows(QPainter &p, QPointF centre, double reach) {
    for (int i = 0; i < 4; ++i) {
        const double angle = i * 90.0;
        const double a = angle * std::numbers::pi / 180.0;
        // The four heads point outward at 0, 90, 180 and 270 degrees, each `reach` from the
        // centre.
        arrowHead(p, centre + QPointF(std::cos(a), std::sin(a)) * reach, angle, 7);
    }
}

void wheelArrows(QPainter &p, QPointF centre) {
    // With y pointing down, −90 points up.
    arrowHead(p, centre + QPointF(0, -9), -90, 6);
    arrowHead(p, centre + QPointF(0, 9), 90, 6);
}

void clickRipples(QPainter &p, QPointF at, int count) {
    p.save();
    QPen pen = inkPen(1.6);
    pen.setColor(style::kAccent);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        // Radii grow by 6 per ripple: 7, 13, 19 and so on. Each ripple is a 70 degree arc, from
        // 100 to 170 degrees.
        const double r = 7.0 + 6.0 * i;
        p.drawArc(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), 100 * 16, 70 * 16);
    }
    p.restore();
}

void keyCap(QPainter &p, const QRectF &box, const QString &label) {
    p.save();
    // A darker lip under the cap gives it depth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The lip is drawn first, 3 px lower, so the cap covers all of it except the bottom edge.
    p.drawRoundedRect(box.translated(0, 3), 6, 6);
    p.setBrush(QColor(44, 66, 76));
    p.setPen(inkPen(1.5));
    p.drawRoundedRect(box, 6, 6);
    // The label's size is 42% of the cap's height, truncated to whole points.
    p.setFont(style::sans(static_cast<int>(box.height() * 0.42), QFont::Bold));
    p.setPen(style::kInk);
    p.drawText(box, Qt::AlignCenter, label);
    p.restore();
}

void menuCard(QPainter &p, const QRectF &box) {
    p.save();
    p.setPen(inkPen(1.5));
    p.setBrush(QColor(44, 66, 76));
    p.drawRoundedRect(box, 4, 4);
    const int rows = 5;
    // Five rows share the height left after a 4 px margin at the top and at the bottom.
    const double step = (box.height() - 8) / rows;
    for (int i = 0; i < rows; ++i) {
        const double y = box.top() + 4 + step * (i + 0.5);
        if (i == 1) {
            p.setPen(Qt::NoPen);
            p.setBrush(accentFill(200));
            p.drawRect(QRectF(box.left() + 2, y - step / 2 + 0.5, box.width() - 4, step - 1));
        }
        p.setPen(inkPen(1.5));
        // Line ends pull in by 0, 4 or 8 px, cycling with the row, so the lines read as text of
        // different lengths.
        p.drawLine(QPointF(box.left() + 6, y), QPointF(box.right() - 6 - (i % 3) * 4, y));
    }
    p.restore();
}

void padlock(QPainter &p, const QRectF &box) {
    p.save();
    const double w = box.width();
    // The body fills the lower 58% of the box.
    const QRectF body(box.left(), box.top() + box.height() * 0.42, w, box.height() * 0.58);
    p.setPen(inkPen(3.0));
    p.setBrush(Qt::NoBrush);
    const QRectF shackle(box.left() + w * 0.2, box.top(), w * 0.6, box.height() * 0.7);
    QPainterPath arch;
    arch.moveTo(shackle.left(), body.top());
    arch.lineTo(shackle.left(), shackle.top() + shackle.width() / 2);
    // The shackle goes up the left side, over a half circle as wide as itself, and down the right
    // side to the body.
    arch.arcTo(QRectF(shackle.left(), shackle.top(), shackle.width(), shackle.width()), 180, -180);
    arch.lineTo(shackle.right(), body.top());
    p.drawPath(arch);
    p.setPen(inkPen());
    p.setBrush(style::kAccent);
    p.drawRoundedRect(body, 5, 5);
    // Keyhole.
    p.setPen(Qt::NoPen);
    p.setBrush(style::kPanel);
    // The keyhole's round part sits at 42% of the body's height, with a slot below it 30% of the
    // body's height long.
    const QPointF hole(body.center().x(), body.top() + body.height() * 0.42);
    p.drawEllipse(hole, 3.5, 3.5);
    p.drawRect(QRectF(hole.x() - 1.5, hole.y(), 3, body.height() * 0.3));
    p.restore();
}

void hiddenEye(QPainter &p, const QRectF &box) {
    p.save();
    const QPointF c = box.center();
    const double hw = box.width() / 2, hh = box.height() * 0.36;
    QPainterPath eye;
    eye.moveTo(c.x() - hw, c.y());
    // A quadratic curve peaks halfway to its control point, so offsets of 2 × hh give an outline
    // hh from the centre. For a box 40 high, hh is 14.4.
    eye.quadTo(c.x(), c.y() - 2 * hh, c.x() + hw, c.y());
    eye.quadTo(c.x(), c.y() + 2 * hh, c.x() - hw, c.y());
    p.setPen(inkPen());
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawPath(eye);
    p.setBrush(style::kAccent);
    p.drawEllipse(c, hh * 0.8, hh * 0.8);
    p.setBrush(style::kPanel);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, hh * 0.32, hh * 0.32);
    // The slash, with a gap of background either side so it reads as crossing out.
    const QPointF a(c.x() - hw * 0.85, c.y() + box.height() * 0.45);
    const QPointF b(c.x() + hw * 0.85, c.y() - box.height() * 0.45);
    // A 7 px stroke in the panel colour goes down first, and the thinner ink line over it leaves a
    // gap on each side.
    QPen gap(style::kPanel, 7);
    gap.setCapStyle(Qt::RoundCap);
    p.setPen(gap);
    p.drawLine(a, b);
    p.setPen(inkPen(2.5));
    p.drawLine(a, b);
    p.restore();
}

void sliders(QPainter &p, const QRectF &box) {
    p.save();
    const double knobs[] = {0.3, 0.7, 0.45};
    for (int i = 0; i < 3; ++i) {
        // The three tracks sit at 20%, 50% and 80% of the height, and only the middle knob is
        // filled with the accent.
        const double y = box.top() + box.height() * (0.2 + 0.3 * i);
        p.setPen(inkPen());
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        p.setBrush(i == 1 ? style::kAccent : style::kPanel);
        p.drawEllipse(QPointF(box.left() + box.width() * knobs[i], y), 5.5, 5.5);
    }
    p.restore();
}

} // namespace icons
