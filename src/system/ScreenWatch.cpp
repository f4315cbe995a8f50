#include "system/ScreenWatch.h"

#include <QGuiApplication>
#include <QScreen>

namespace nerith {

ScreenWatch::ScreenWatch(std::function<void()> changed, QObject *parent)
    : QObject(parent)
    , changed_(std::move(changed)) {
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        follow(screen);
        tell();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &ScreenWatch::tell);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &ScreenWatch::tell);
    for (QScreen *screen : QGuiApplication::screens())
        follow(screen);
}

void ScreenWatch::follow(QScreen *screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenWatch::tell);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenWatch::tell);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, &ScreenWatch::tell);
}

// Queued, the call comes after the rest of the burst and before the windows are painted anew,
// whose requests come after it.
void ScreenWatch::tell() {
    if (std::exchange(queued_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            queued_ = false;
            changed_();
        },
        Qt::QueuedConnection);
}

} // namespace nerith
