#include "system/Autostart.h"

#include <cstdio>

#include <QDir>
#include <QSettings>

#include "system/AtomicFile.h"
#include "system/Platform.h"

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

// A string value keeps a backslash, a tab and a carriage return only escaped.
QString stringValue(const QString &text) {
    QString escaped = text;
    return escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\r', QStringLiteral("\\r"));
}

#ifndef Q_OS_WIN
// The entry runs a command at every login: it is replaced whole or not at all, and only its
// user may change it, whatever the umask. A failure is told on standard error, since the
// preferences' Save says nothing of it.
bool writeFile(const QString &path, const QString &text) {
    constexpr QFileDevice::Permissions kEntryPermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
        QFileDevice::ReadOther;
    atomicfile::Outcome outcome;
    if (QDir().mkpath(QFileInfo(path).path())) {
        atomicfile::removeStaleTemporaries(path);
        outcome = atomicfile::replace(path, text.toUtf8(), {.permissions = kEntryPermissions});
    } else {
        outcome = {false, QStringLiteral("its folder cannot be made"), false};
    }
    if (!outcome.ok)
        std::fprintf(stderr, "nerith: %s: the start-at-login entry was not written: %s\n",
                     qUtf8Printable(QDir::toNativeSeparators(path)),
                     qUtf8Printable(outcome.reason));
    return outcome.ok;
}
#endif

} // namespace

QString xdgEntryPath(const QString &name) {
    return platform::appDataFolder() + QStringLiteral("/autostart/") + name +
           QStringLiteral(".desktop");
}

QString xdgEntryText(const QString &program, bool on) {
    const QString state = on ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Nerith\n"
                          "Comment=One planet on your desktop\n"
                          "TryExec=%4\n"
                          "Exec=%1\n"
                          "Icon=nerith\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=%2\n"
                          "Hidden=%3\n")
        .arg(execArgument(program), state, on ? QStringLiteral("false") : QStringLiteral("true"),
             stringValue(program));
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
