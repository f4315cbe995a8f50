#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

// Line icons for the help page, drawn in pale ink with the accent colour for the part that
// matters (the button to press, the wheel to turn).
namespace icons {

enum class Lit { None, Left, Right, Wheel };

// A mouse seen from above, filling `box`, with one part picked out.
void mouse(QPainter &p, const QRectF &box, Lit lit);
// Four arrow heads around `centre`, `reach` away from it: "move in any direction".
void moveArrows(QPainter &p, QPointF centre, double reach);
// Two small arrows above and below `centre`: "turn the wheel".
void wheelArrows(QPainter &p, QPointF centre);
// Arcs spreading from `at` towards the upper left: "click", `count` times.
void clickRipples(QPainter &p, QPointF at, int count);
void keyCap(QPainter &p, const QRectF &box, const QString &label);
void menuCard(QPainter &p, const QRectF &box);
void padlock(QPainter &p, const QRectF &box);
void hiddenEye(QPainter &p, const QRectF &box);
void sliders(QPainter &p, const QRectF &box);

} // namespace icons
