#pragma once

#include <functional>
#include <memory>

#include <QAbstractNativeEventFilter>
#include <QtCore/qnamespace.h>

class QByteArray;
class QRegion;
class QWindow;

namespace nerith {

// What the widget's top-level windows need of the window system beyond Qt.
//
// The taskbar: Windows takes a tool window for one without a taskbar button, while on X11
// panels follow the window manager's skip states and a changed window type alone is not enough.
//
// The input region: only the painted pixels should catch the mouse. Windows lets clicks on
// fully transparent pixels of a layered window through by itself; X11 has an input shape of
// its own, which leaves the window's drawing unclipped.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // The window type flags for a window with a taskbar entry, or without one.
    virtual Qt::WindowFlags taskbarFlags(bool entry) = 0;

    // Shows or hides the window's taskbar and pager entries where the flags alone do not. The
    // native window must exist; it may be mapped or not.
    virtual void setTaskbarEntry(QWindow &window, bool entry) = 0;

    // Gives a desktop widget the window type that its window manager keeps at the widget's
    // level without treating it as an application's window (a dock where the window manager
    // stacks docks by their below and above states, else an ordinary window).
    virtual void setWidgetWindowType(QWindow &window, bool belowOrAbove, bool taskbarEntry) = 0;

    // Puts the window on every workspace, as a desktop widget belongs to the desktop.
    virtual void showOnAllWorkspaces(QWindow &window) = 0;

    // For a window that never asks for attention: answers the native event that flags it so by
    // taking the flag away again.
    virtual void refuseAttention(QWindow &window, const QByteArray &eventType,
                                 const void *message) = 0;

    // Tells whenever the window manager starts or stops showing the desktop, where it says so,
    // for as long as the returned watch lives.
    virtual std::unique_ptr<QAbstractNativeEventFilter>
    watchShowingDesktop(std::function<void(bool showing)> onChange) = 0;

    // Sets the part of the window, in its own device-independent pixels, that catches the
    // mouse. Returns false where the platform has no such thing and the caller must mask the
    // window.
    virtual bool setInputRegion(QWindow &window, const QRegion &region) = 0;
};

} // namespace nerith
