/*
 * Gives each function one body per system, chosen when compiled: Windows under Q_OS_WIN, the rest
 * in the other branch, with macOS and glibc differing only in the app-data folder and heap
 * trimming. Most of them return fixed names and captions. The environment hooks change variables
 * only when the user has not set them.
 */
#include "system/Platform.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <malloc.h>
#include <qt_windows.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nerith::platform {

QString appDataFolder() {
#ifdef Q_OS_WIN
    QString folder = qEnvironmentVariable("APPDATA");
#elif defined(Q_OS_MACOS)
    QString folder = QDir::homePath() + QStringLiteral("/Library/Application Support");
#else
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one: "cfg" gives the home folder plus
    // "/.config".
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        folder = QDir::homePath() + QStringLiteral("/.config");
#endif
    // Trailing separators of either kind are stripped, but a lone "/" is kept. "C:\Users\x\\"
    // becomes "C:\Users\x".
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

#ifdef Q_OS_WIN

QString helpFileRelativePath() {
    return QStringLiteral("/help/Help.chm");
}
bool openReadersBlockReplacing() {
    return true;
}
QString revealInFileManagerCaption() {
    return QStringLiteral("Reveal Widget in Windows Explorer");
}
QString openHelpCaption() {
    return QStringLiteral("Open Help CHM");
}
QString executableName() {
    return QStringLiteral("nerith.exe");
}
int fontFaceNameLimit() {
    return 32; // LOGFONT's face name, less its terminating zero
}
QString startWithSystemCaption() {
    return QStringLiteral("Run this widget at Windows Startup *");
}
QString startWithSystemTooltip() {
    return QStringLiteral(
        "Check this box to enable the automatic start of the program when Windows is started.");
}
void preferPlaceableWindows() {}
void sendPicturesOverTheConnection() {}

void returnFreeHeap() {
    // Hands unused heap pages back to the system.
    _heapmin();
}

void keepAtBottom(const QByteArray &eventType, void *message) {
    // Only Windows' generic messages carry a MSG; any other event type is left alone.
    if (eventType != "windows_generic_MSG")
        return;
    auto *msg = static_cast<MSG *>(message);
    // Rewriting the WINDOWPOS before the move takes effect sends the window to the bottom of the
    // z-order instead of where it was about to go.
    if (msg->message == WM_WINDOWPOSCHANGING)
        reinterpret_cast<WINDOWPOS *>(msg->lParam)->hwndInsertAfter = HWND_BOTTOM;
}

#else

QString helpFileRelativePath() {
    return QStringLiteral("/help/Help.html");
}
bool openReadersBlockReplacing() {
    return false;
}
QString revealInFileManagerCaption() {
    return QStringLiteral("Reveal Widget in File Manager");
}
QString openHelpCaption() {
    return QStringLiteral("Open Help");
}
QString executableName() {
    return QStringLiteral("nerith");
}
int fontFaceNameLimit() {
    return 0;
}
QString startWithSystemCaption() {
    return QStringLiteral("Run this widget at start-up *");
}
QString startWithSystemTooltip() {
    return QStringLiteral(
        "Check this box to enable the automatic start of the program when you log in.");
}

void preferPlaceableWindows() {
    // Only when no platform was chosen and an X display exists; a Wayland-only session is left as
    // is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void returnFreeHeap() {
#ifdef __GLIBC__
    // Trims with no padding kept at the heap's top.
    malloc_trim(0);
#endif
    // Other C libraries give large free blocks back by themselves.
}

void sendPicturesOverTheConnection() {
    // A value the user already set, even "0", is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

void keepAtBottom(const QByteArray &, void *) {
    // The window manager keeps a window flagged to stay on the bottom there by itself.
}

#endif

} // namespace nerith::platform
