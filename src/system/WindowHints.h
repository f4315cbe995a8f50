#pragma once

#include <functional>

#include <QAbstractNativeEventFilter>
#include <QtCore/qnamespace.h>

#include "system/WindowSystem.h"

class QByteArray;
class QRegion;
class QWindow;

// The window system of the desktop the program runs on: X11 calls where it is X11, Windows'
// own behaviour there (see WindowSystem for what each one is for).
namespace nerith::platform {

// The window type flags for a window with a taskbar entry, or without one.
Qt::WindowFlags taskbarFlags(bool entry);

// Shows or hides the window's taskbar and pager entries where the flags alone do not. The
// native window must exist; it may be mapped or not.
void setTaskbarEntry(QWindow &window, bool entry);

// Gives a desktop widget the window type that its window manager keeps at the widget's level
// without treating it as an application's window: some hold such a window off the panels while
// it is dragged, or hide it to show the desktop. A window kept below or above the others without
// a taskbar entry is then a dock where the window manager stacks docks by those states (xfwm4,
// mutter); elsewhere, or with a taskbar entry, it stays an ordinary window.
void setWidgetWindowType(QWindow &window, bool belowOrAbove, bool taskbarEntry);

// Puts the window on every workspace, as a desktop widget belongs to the desktop, not to one of
// its workspaces. The native window must exist; it may be mapped or not.
void showOnAllWorkspaces(QWindow &window);

// For a window that never asks for attention: some window managers flag a window that they map
// without giving it the keyboard as asking for it, and panels then make its button glow. Answers
// the window's native event that carries such a flag by taking the flag away again.
void refuseAttention(QWindow &window, const QByteArray &eventType, const void *message);

// Tells whenever the window manager starts or stops showing the desktop, where it says so
// (X11). Some (KWin) show it by raising their desktop window over every window below the
// "keep above" band, so a widget kept below has to step up into that band meanwhile.
class ShowingDesktopWatch final : public QAbstractNativeEventFilter {
public:
    explicit ShowingDesktopWatch(std::function<void(bool showing)> onChange);
    ~ShowingDesktopWatch() override;
    ShowingDesktopWatch(const ShowingDesktopWatch &) = delete;
    ShowingDesktopWatch &operator=(const ShowingDesktopWatch &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    std::function<void(bool)> onChange_;
    quint32 property_ = 0;
};

// Sets the part of the window, in its own device-independent pixels, that catches the mouse.
// Returns false where the platform has no such thing and the caller must mask the window.
bool setInputRegion(QWindow &window, const QRegion &region);

} // namespace nerith::platform

namespace nerith {

class QtWindowSystem final : public WindowSystem {
public:
    Qt::WindowFlags taskbarFlags(bool entry) override;
    void setTaskbarEntry(QWindow &window, bool entry) override;
    void setWidgetWindowType(QWindow &window, bool belowOrAbove, bool taskbarEntry) override;
    void showOnAllWorkspaces(QWindow &window) override;
    void refuseAttention(QWindow &window, const QByteArray &eventType,
                         const void *message) override;
    std::unique_ptr<QAbstractNativeEventFilter>
    watchShowingDesktop(std::function<void(bool showing)> onChange) override;
    bool setInputRegion(QWindow &window, const QRegion &region) override;
};

} // namespace nerith
