#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace nerith {

// Where a window whose top-left corner is `topLeft` must go to stay on `screens`: against the
// screen that holds the corner, or the nearest one when none does.
QPoint keptOnScreen(QPoint topLeft, const QList<QRect> &screens);

} // namespace nerith
