#include "widget/WindowPlacement.h"

#include <limits>

#include <QWidget>

#include "system/SystemServices.h"

namespace nerith {

namespace {
// A frame pushed in from the left keeps a small gap; one too near the right or bottom edge
// comes back far enough to be grabbed.
constexpr int kLeftMargin = 10;
constexpr int kEdgeAllowance = 50;
constexpr int kEdgeReturn = 150;

long long squaredDistance(QPoint p, const QRect &r) {
    const long long dx = p.x() < r.left()    ? r.left() - p.x()
                         : p.x() > r.right() ? p.x() - r.right()
                                             : 0;
    const long long dy = p.y() < r.top()      ? r.top() - p.y()
                         : p.y() > r.bottom() ? p.y() - r.bottom()
                                              : 0;
    return dx * dx + dy * dy;
}
} // namespace

void centreOnPrimaryScreen(SystemServices &services, QWidget &window) {
    const QList<QRect> screens = services.screenGeometries();
    if (screens.isEmpty())
        return;
    // move() places the frame; its size is known only once the window manager has framed it.
    const QSize outer = window.frameGeometry().size();
    const QRect primary = screens.first();
    window.move(primary.x() + primary.width() / 2 - outer.width() / 2,
                primary.y() + primary.height() / 2 - outer.height() / 2);
}

void restoreIfMinimised(QWidget &window) {
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

QPoint keptOnScreen(QPoint topLeft, const QList<QRect> &screens) {
    if (screens.isEmpty())
        return topLeft;
    QRect home = screens.first();
    long long best = std::numeric_limits<long long>::max();
    for (const QRect &r : screens) {
        const long long d = squaredDistance(topLeft, r);
        if (d < best) {
            best = d;
            home = r;
        }
    }
    QPoint p = topLeft;
    if (p.x() < home.left())
        p.setX(home.left() + kLeftMargin);
    if (p.y() < home.top())
        p.setY(home.top());
    const int right = home.left() + home.width(), bottom = home.top() + home.height();
    if (p.x() > right - kEdgeAllowance)
        p.setX(right - kEdgeReturn);
    if (p.y() > bottom - kEdgeAllowance)
        p.setY(bottom - kEdgeReturn);
    return p;
}

} // namespace nerith
