#pragma once

#include <QtCore/qnamespace.h>

class QWindow;

// How a top-level window of the widget shows in the desktop's taskbar, where the platforms
// differ: Windows takes a tool window for one without a taskbar button, while on X11 panels
// follow the window manager's skip states and a changed window type alone is not enough.
namespace nerith::platform {

// The window type flags for a window with a taskbar entry, or without one.
Qt::WindowFlags taskbarFlags(bool entry);

// Shows or hides the window's taskbar and pager entries where the flags alone do not. The
// native window must exist; it may be mapped or not.
void setTaskbarEntry(QWindow &window, bool entry);

} // namespace nerith::platform
