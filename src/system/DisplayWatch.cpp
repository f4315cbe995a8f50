#include "system/DisplayWatch.h"

#include <cstdio>
#include <cstdlib>

#include <utility>

#include <QList>
#include <QStringList>

namespace nerith {

namespace {
struct HeldMessage {
    QtMsgType type;
    QString category, file, function, text;
    int line;
};
QList<HeldMessage> held;
QByteArray noDisplay; // the line to say, from the environment as the user set it

void holdBack(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", noDisplay.constData());
        // Qt would abort after this message, though nothing failed inside the program.
        std::_Exit(1);
    }
    held.append({type, QString::fromUtf8(context.category), QString::fromUtf8(context.file),
                 QString::fromUtf8(context.function), text, context.line});
}
} // namespace

DisplayWatch::DisplayWatch() {
    noDisplay =
        noDisplayLine([](const char *name) { return qEnvironmentVariable(name); }).toLocal8Bit();
    previous_ = qInstallMessageHandler(holdBack);
}

DisplayWatch::~DisplayWatch() {
    connected();
}

void DisplayWatch::connected() {
    if (!watching_)
        return;
    watching_ = false;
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

QString noDisplayLine(const std::function<QString(const char *name)> &environment) {
    QStringList displays;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const QString value = environment(name); !value.isEmpty())
            displays << QStringLiteral("%1=%2").arg(QLatin1String(name), value);
    }
    QString line = displays.isEmpty()
                       ? QStringLiteral("nerith: no display to show the widget on: DISPLAY and "
                                        "WAYLAND_DISPLAY are not set")
                       : QStringLiteral("nerith: cannot connect to the display (%1)")
                             .arg(displays.join(QLatin1String(", ")));
    if (const QString platform = environment("QT_QPA_PLATFORM"); !platform.isEmpty())
        line += QStringLiteral(" with QT_QPA_PLATFORM=%1").arg(platform);
    return line;
}

} // namespace nerith
