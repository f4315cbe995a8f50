#pragma once

#include <QtCore/qnamespace.h>

class QRegion;
class QWindow;

// What the widget's top-level windows need of the platform beyond Qt.
//
// The taskbar: Windows takes a tool window for one without a taskbar button, while on X11
// panels follow the window manager's skip states and a changed window type alone is not enough.
//
// The input region: only the painted pixels should catch the mouse. Windows lets clicks on
// fully transparent pixels of a layered window through by itself; X11 has an input shape of
// its own, which leaves the window's drawing unclipped.
namespace nerith::platform {

// The window type flags for a window with a taskbar entry, or without one.
Qt::WindowFlags taskbarFlags(bool entry);

// Shows or hides the window's taskbar and pager entries where the flags alone do not. The
// native window must exist; it may be mapped or not.
void setTaskbarEntry(QWindow &window, bool entry);

// Sets the part of the window, in its own device-independent pixels, that catches the mouse.
// Returns false where the platform has no such thing and the caller must mask the window.
bool setInputRegion(QWindow &window, const QRegion &region);

} // namespace nerith::platform
