#include "system/QtSystemServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmapCache>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include "system/FileWatch.h"
#include "system/Platform.h"
#include "system/ScreenWatch.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace nerith {

QtSystemServices::QtSystemServices(const QString &programFolder)
    : sounds_(programFolder) {}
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
                                   const QString &workingFolder,
                                   const std::function<void()> &onLateFailure) {
#ifdef Q_OS_WIN
    (void)onLateFailure; // the shell answers at once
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
    return openWithDesktop(target, workingFolder, onLateFailure);
#endif
}

#ifndef Q_OS_WIN
int QtSystemServices::openWithDesktop(const QString &target, const QString &workingFolder,
                                      const std::function<void()> &onLateFailure) {
    // The desktop's opener tells its failure only by its exit status, which comes later; it
    // is watched without waiting for it.
    const QString argument =
        QFileInfo::exists(target) ? QFileInfo(target).absoluteFilePath() : target;
    auto *opener = new QProcess(&processes_);
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({argument});
    opener->setWorkingDirectory(workingFolder);
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, onLateFailure](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && onLateFailure)
                             onLateFailure();
                     });
    opener->start();
    if (!opener->waitForStarted()) {
        delete opener;
        return kShellFailure;
    }
    return kShellSuccess;
}
#endif

void QtSystemServices::playSound(const QString &path) {
    sounds_.play(path);
}

QString QtSystemServices::appDataFolder() {
    return platform::appDataFolder();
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

QString QtSystemServices::homeFolder() {
    return QDir::homePath();
}

QString QtSystemServices::createEmptyFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ? QString() : file.errorString();
}

FileStamp QtSystemServices::fileStamp(const QString &path) {
    return nerith::fileStamp(path);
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

namespace {
// Every screen, the primary first.
QList<QRect> eachScreen(QRect (QScreen::*area)() const) {
    QList<QRect> result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        result << (primary->*area)();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            result << (screen->*area)();
    }
    return result;
}
} // namespace

QList<QRect> QtSystemServices::screenGeometries() {
    return eachScreen(&QScreen::geometry);
}

QList<QRect> QtSystemServices::workAreas() {
    return eachScreen(&QScreen::availableGeometry);
}

bool QtSystemServices::watchScreens(QObject &owner, const std::function<void()> &changed) {
    new ScreenWatch(changed, &owner);
    return true;
}

QString QtSystemServices::watchFile(QObject &owner, const QString &path,
                                    const std::function<void()> &changed,
                                    const std::function<void(const QString &why)> &lost) {
    auto *watch = new FileWatch(path, &owner);
    if (QString why = watch->start(); !why.isEmpty()) {
        delete watch;
        return why;
    }
    QObject::connect(watch, &FileWatch::changed, watch, changed);
    QObject::connect(watch, &FileWatch::lost, watch, lost);
    return {};
}

// Qt keeps every font engine it has made, with its glyphs and shaping tables, until they add up
// to megabytes, and the style's pictures too; dropped, they are made again when something is next
// drawn. They sit among the window's freed memory: only without them can most of it go back.
void QtSystemServices::releaseMemory() {
    QFont::cleanup();
    QPixmapCache::clear();
    platform::returnFreeHeap();
}

} // namespace nerith
