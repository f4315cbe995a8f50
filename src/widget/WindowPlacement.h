#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace nerith {

class SystemServices;

// Puts a window's middle on the middle of the primary screen, frame included once the window
// has one.
void centreOnPrimaryScreen(SystemServices &services, QWidget &window);

// Brings a minimised window back to its normal state.
void restoreIfMinimised(QWidget &window);

// Where the widget's frame whose top-left corner is `topLeft` must go to stay on `screens`:
// against the screen that holds the corner, or the nearest one when none does.
QPoint keptOnScreen(QPoint topLeft, const QList<QRect> &screens);

} // namespace nerith
