#include "system/DisplayWatch.h"

#include <cstdio>
#include <cstdlib>

#include <utility>

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QThread>

namespace nerith {

namespace {
struct HeldMessage {
    QtMsgType type;
    QString category, file, function, text;
    int line;
};
QList<HeldMessage> held;
// The lines to say, from the environment as the user set it.
QByteArray noDisplay, lostDisplay;
// Once connected: where Qt's messages go, and what runs when the display goes away.
QtMessageHandler passOn = nullptr;
std::function<void()> onLost;

// What both of Qt's paths say as they end the process for a connection to the X server that
// broke: a read of its events, and the X library's own error handler.
constexpr QLatin1String kConnectionBroke("The X11 connection broke");

QString environmentVariable(const char *name) {
    return qEnvironmentVariable(name);
}

void holdBack(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", noDisplay.constData());
        // Qt would abort after this message, though nothing failed inside the program.
        std::_Exit(1);
    }
    held.append({type, QString::fromUtf8(context.category), QString::fromUtf8(context.file),
                 QString::fromUtf8(context.function), text, context.line});
}
void watchLoss(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    // The program's objects are the UI thread's: a loss seen on another thread ends as Qt ends.
    const QCoreApplication *app = QCoreApplication::instance();
    if (type == QtWarningMsg && text.startsWith(kConnectionBroke) && onLost && app &&
        QThread::currentThread() == app->thread()) {
        std::exchange(onLost, {})();
        std::fprintf(stderr, "%s\n", lostDisplay.constData());
        std::exit(0);
    }
    passOn(type, context, text);
}
} // namespace

DisplayWatch::DisplayWatch() {
    noDisplay = noDisplayLine(environmentVariable).toLocal8Bit();
    lostDisplay = lostDisplayLine(environmentVariable).toLocal8Bit();
    previous_ = qInstallMessageHandler(holdBack);
}

DisplayWatch::~DisplayWatch() {
    connected();
    if (watchingLoss_) {
        qInstallMessageHandler(passOn);
        onLost = {};
    }
}

void DisplayWatch::connected() {
    if (!holding_)
        return;
    holding_ = false;
    qInstallMessageHandler(previous_);
    const QList<HeldMessage> messages = std::exchange(held, {});
    for (const HeldMessage &m : messages) {
        const QByteArray file = m.file.toUtf8(), function = m.function.toUtf8(),
                         category = m.category.toUtf8();
        const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), m.line,
                                         function.isEmpty() ? nullptr : function.constData(),
                                         category.isEmpty() ? nullptr : category.constData());
        previous_(m.type, context, m.text);
    }
}

void DisplayWatch::whenLost(std::function<void()> lost) {
    connected();
    onLost = std::move(lost);
    if (!watchingLoss_) {
        watchingLoss_ = true;
        passOn = qInstallMessageHandler(watchLoss);
    }
}

namespace {
// The display variables the user set, as "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0".
QString displaysSet(const std::function<QString(const char *name)> &environment) {
    QStringList displays;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const QString value = environment(name); !value.isEmpty())
            displays << QStringLiteral("%1=%2").arg(QLatin1String(name), value);
    }
    return displays.join(QLatin1String(", "));
}
} // namespace

QString noDisplayLine(const std::function<QString(const char *name)> &environment) {
    const QString displays = displaysSet(environment);
    QString line = displays.isEmpty()
                       ? QStringLiteral("nerith: no display to show the widget on: DISPLAY and "
                                        "WAYLAND_DISPLAY are not set")
                       : QStringLiteral("nerith: cannot connect to the display (%1)").arg(displays);
    if (const QString platform = environment("QT_QPA_PLATFORM"); !platform.isEmpty())
        line += QStringLiteral(" with QT_QPA_PLATFORM=%1").arg(platform);
    return line;
}

QString lostDisplayLine(const std::function<QString(const char *name)> &environment) {
    const QString displays = displaysSet(environment);
    return displays.isEmpty() ? QStringLiteral("nerith: the display went away")
                              : QStringLiteral("nerith: the display went away (%1)").arg(displays);
}

} // namespace nerith
