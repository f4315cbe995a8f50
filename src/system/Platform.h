#pragma once

#include <QByteArray>
#include <QString>

// What differs between the systems the program runs on, apart from the services (see
// SystemServices): file names, captions that name the system's own tools, and the hooks that
// must run before the application object exists or inside a window's native events.
namespace nerith::platform {

// The help file under the program folder: the compiled help on Windows, where a viewer for it
// comes with the system, and the HTML entry page elsewhere.
QString helpFileRelativePath();

// Whether a file that another program holds open for reading cannot be replaced by a rename
// meanwhile (Windows, unless the reader shares it for deletion): readers then take the lock.
bool openReadersBlockReplacing();

// The user's roaming application-data folder, without a trailing separator: on Windows the
// roaming AppData folder, on Linux the configuration folder of the XDG rules. Empty when it
// cannot be found.
QString appDataFolder();

// The menu entries that name the system's own file manager and help viewer.
QString revealInFileManagerCaption();
QString openHelpCaption();
// The program's file in its folder.
QString executableName();

// The longest face name the system's font structure holds; 0 where there is no such limit.
int fontFaceNameLimit();

// The preferences' check box that starts the widget with the user's session.
QString startWithSystemCaption();
QString startWithSystemTooltip();

// Before the application object exists: on a Wayland session with an X display at hand, asks
// for XWayland, since Wayland does not let a client place its own window.
void preferPlaceableWindows();

// Gives the heap's free pages back to the system. The C library keeps freed memory for reuse,
// so that a peak of use (a window shown and closed) would stay with the process.
void returnFreeHeap();

// Before the application object exists: windows send their pictures to the X server over the
// connection rather than through shared memory. A picture in shared memory may not be painted
// over until the server is known to have read it, so each repaint waited for a round trip: for
// the living planet's picture of the minute, a wake of the UI thread and of Qt's X reader. The
// widget repaints seldom and is small at most zooms, so the copy costs less than the wait.
void sendPicturesOverTheConnection();

// For a window kept below all others: answers the native message that would raise it (a
// click, "show desktop") by keeping it at the bottom. Other messages pass untouched.
void keepAtBottom(const QByteArray &eventType, void *message);

} // namespace nerith::platform
