#include "widget/WindowPlacement.h"

#include <QWidget>

#include "system/SystemServices.h"

namespace nerith {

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

} // namespace nerith
