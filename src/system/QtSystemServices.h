/*
 * Implements SystemServices for the running desktop through Qt. Each override forwards to Qt, the
 * platform helpers or a member, and the definitions are spread over the files named beside them.
 * The object owns a sound player built from the program folder and the window system and wall
 * clock it hands out by reference. Elsewhere than Windows it also owns the desktop openers still
 * running, so it must outlive the callbacks it was given.
 */
#pragma once

#include <QObject>

#include "system/SoundPlayer.h"
#include "system/SystemServices.h"
#include "system/SystemWallClock.h"
#include "system/WindowHints.h"

namespace nerith {

// The services of the real desktop, through Qt.
class QtSystemServices : public SystemServices {
public:
    // `programFolder` holds the program and the modules it loads.
    explicit QtSystemServices(const QString &programFolder);
    ~QtSystemServices() override;

    MsgAnswer messageBox(const QString &text, const QString &title, MsgIcon icon,
                         MsgButtons buttons) override;
    // On Windows the result is ShellExecute's own value. Elsewhere it is kShellSuccess or
    // kShellFailure, and onLateFailure runs later if the desktop opener exits with an error.
    int shellExecute(const QString &verb, const QString &target, const QString &workingFolder,
                     const std::function<void()> &onLateFailure) override;
    void playSound(const QString &path) override;
    QString appDataFolder() override;
    QString environmentVariable(const QString &name) override;
    QString homeFolder() override;
    QString createEmptyFile(const QString &path) override;
    FileStamp fileStamp(const QString &path) override;
    QSize primaryScreenSize() override;
    QPointF logicalDotsPerInch() override;
    QList<QRect> screenGeometries() override;
    QList<QRect> workAreas() override;
    // Always true; the screen watch is a child of owner and ends with it.
    bool watchScreens(QObject &owner, const std::function<void()> &changed) override;
    // Empty text on success, or the system's reason; the file watch is a child of owner, so its
    // callbacks stop when owner is destroyed.
    QString watchFile(QObject &owner, const QString &path, const std::function<void()> &changed,
                      const std::function<void(const QString &why)> &lost) override;
    // Dialogs (QtDialogs.cpp).
    QString openFileName(const OpenFileRequest &request) override;
    std::optional<FontChoice> fontDialog(const FontChoice &initial) override;
    // The system's look (SystemLook.cpp).
    bool themeActive() override;
    quint32 buttonFaceColour() override;
    // The start-with-the-session entry (QtStartup.cpp).
    bool savestring(const QString &name, const QString &program, bool on) override;
    // Both references stay valid only while this object lives.
    WindowSystem &windowSystem() override { return windowSystem_; }
    WallClock &wallClock() override { return wallClock_; }
    // Drops Qt's font and pixmap caches before trimming the heap, so the memory they held can be
    // returned.
    void releaseMemory() override;

private:
#ifndef Q_OS_WIN
    int openWithDesktop(const QString &target, const QString &workingFolder,
                        const std::function<void()> &onLateFailure);
    // Parent of each running xdg-open process; a finished one deletes itself, and any left are
    // deleted with this object.
    QObject processes_; // owns the openers still running
#endif
    SoundPlayer sounds_;
    QtWindowSystem windowSystem_;
    SystemWallClock wallClock_;
};

} // namespace nerith
