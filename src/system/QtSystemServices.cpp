#include "system/QtSystemServices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
// The sound functions need the Windows types above.
#include <mmsystem.h>
#include <shellapi.h>
#else
#include <QSoundEffect>
#endif

namespace nerith {

QtSystemServices::QtSystemServices() = default;
QtSystemServices::~QtSystemServices() = default;

MsgAnswer QtSystemServices::messageBox(const QString &text, const QString &title, MsgIcon icon,
                                       MsgButtons buttons) {
    static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                                   QMessageBox::Warning, QMessageBox::Critical};
    QMessageBox box(kIcons[static_cast<int>(icon)], title, text,
                    buttons == MsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                 : QMessageBox::Ok);
    const int answer = box.exec();
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return answer == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
}

int QtSystemServices::shellExecute(const QString &verb, const QString &target,
                                   const QString &workingFolder) {
#ifdef Q_OS_WIN
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, reinterpret_cast<LPCWSTR>(verb.utf16()), reinterpret_cast<LPCWSTR>(target.utf16()),
        nullptr,
        workingFolder.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(workingFolder.utf16()),
        SW_SHOWNORMAL));
    return int(result);
#else
    if (verb.compare(QLatin1String("runas"), Qt::CaseInsensitive) == 0) {
        // There is no elevation to ask for here: the command runs as the user, through the shell.
        return QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), target},
                                       workingFolder)
                   ? kShellSuccess
                   : kShellFailure;
    }
    const QUrl url = QFileInfo::exists(target)
                         ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                         : QUrl::fromUserInput(target, workingFolder);
    return url.isValid() && QDesktopServices::openUrl(url) ? kShellSuccess : kShellFailure;
#endif
}

void QtSystemServices::playSound(const QString &path) {
#ifdef Q_OS_WIN
    // A file that cannot be played stays silent rather than ringing the default chime.
    PlaySoundW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), nullptr,
               SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
#else
    if (!sound_)
        sound_ = std::make_unique<QSoundEffect>();
    sound_->setSource(QUrl::fromLocalFile(path));
    sound_->play();
#endif
}

QString QtSystemServices::appDataFolder() {
#ifdef Q_OS_WIN
    QString folder = qEnvironmentVariable("APPDATA");
#elif defined(Q_OS_MACOS)
    QString folder = QDir::homePath() + QStringLiteral("/Library/Application Support");
#else
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
#endif
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

QString QtSystemServices::environmentVariable(const QString &name) {
    QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
#ifndef Q_OS_WIN
    // The profile folder has another name here; commands written with the Windows
    // placeholder still find the user's home.
    if (value.isEmpty() && name == u"USERPROFILE")
        value = QDir::homePath();
#endif
    return value;
}

QSize QtSystemServices::primaryScreenSize() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QPointF QtSystemServices::logicalDotsPerInch() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? QPointF(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY())
                  : QPointF();
}

QList<QRect> QtSystemServices::screenGeometries() {
    QList<QRect> result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        result << primary->geometry();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            result << screen->geometry();
    }
    return result;
}

} // namespace nerith
