#pragma once

#include <QString>

// The entry that starts the program with the user's session: on Windows a value of the current
// user's Run key, elsewhere an XDG autostart entry.
namespace nerith::autostart {

// Records `program` to start with the session under `name`, or, when `on` is false, keeps the
// entry but switches it off (Windows: the value holds empty text; XDG: the entry is hidden).
// Returns whether the entry was written; an XDG entry that cannot be written stays as it was,
// and one line on standard error says why.
bool write(const QString &name, const QString &program, bool on);

// The XDG entry's file, in the autostart folder of the configuration folder, and its text, for
// the systems that have it; the desktop skips an entry whose program has gone (TryExec).
QString xdgEntryPath(const QString &name);
QString xdgEntryText(const QString &program, bool on);

} // namespace nerith::autostart
