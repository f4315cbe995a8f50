#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace nerith {

class App;

// Places the widget for the primary screen's orientation, hides it in the orientation the
// settings name, and keeps it on the screen that holds it.
void mainScreen(App &app);

// Every 2.5 s: places the widget again when the screens changed.
void rotationTimer_Timer(App &app);

// Where a window whose top-left corner is `topLeft` must go to stay on `screens`: against the
// screen that holds the corner, or the nearest one when none does.
QPoint keptOnScreen(QPoint topLeft, const QList<QRect> &screens);

} // namespace nerith
