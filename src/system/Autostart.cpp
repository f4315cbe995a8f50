#include "system/Autostart.h"

#include <QDir>
#include <QSaveFile>
#include <QSettings>

namespace nerith::autostart {

namespace {

// Exec takes its arguments quoted; inside the quotes ", `, $ and \ are escaped, the value's own
// escaping then doubles every backslash, and % stands for itself only when doubled.
QString execArgument(const QString &program) {
    QString quoted(u'"');
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted += u'"';
    return quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
}

#ifndef Q_OS_WIN
bool writeFile(const QString &path, const QString &text) {
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}
#endif

} // namespace

QString xdgEntryPath(const QString &name) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

QString xdgEntryText(const QString &program, bool on) {
    const QString state = on ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Nerith\n"
                          "Comment=One planet on your desktop\n"
                          "Exec=%1\n"
                          "Icon=nerith\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=%2\n"
                          "Hidden=%3\n")
        .arg(execArgument(program), state, on ? QStringLiteral("false") : QStringLiteral("true"));
}

bool write(const QString &name, const QString &program, bool on) {
    // A line break would end the entry's line early and start another.
    if (program.contains(u'\n') || program.contains(u'\r'))
        return false;
#ifdef Q_OS_WIN
    QSettings run(
        QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"),
        QSettings::NativeFormat);
    // Switched off, the value stays with empty text rather than going.
    run.setValue(name, on ? u'"' + QDir::toNativeSeparators(program) + u'"' : QString());
    run.sync();
    return run.status() == QSettings::NoError;
#else
    return writeFile(xdgEntryPath(name), xdgEntryText(program, on));
#endif
}

} // namespace nerith::autostart
