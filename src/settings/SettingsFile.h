#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "system/FileLock.h"

namespace nerith {

// Where the settings file lives: the roaming application-data folder followed by "/Nerith".
struct SettingsLocation {
    QString folder;
    QString file;
};

// Computes the settings folder and file, creates the folder (readable by the user alone) and an
// empty file when they are missing, and clears away the program's own temporary files that a
// copy killed in the middle of a write left behind. An existing file is never truncated or
// rewritten, and no other file is touched.
SettingsLocation getToolSettingsFile(const QString &appDataFolder);

// The text of a settings file, or nothing when there is no file that may be read: only a
// regular file (or a link to one) of at most kMaxSettingsFileSize bytes is read, and not one in
// UTF-16 without a byte-order mark. A file refused is told once on standard error.
std::optional<QString> readSettingsText(const QString &file);
inline constexpr qint64 kMaxSettingsFileSize = 1 << 20;

// The value of a key in a section of an INI file: empty when the file, the section or the key
// is missing; at most 499 characters. The file is read afresh on every call.
QString fGetINISetting(const QString &section, const QString &key, const QString &file);

// One key to write; std::nullopt removes it.
struct KeyWrite {
    QString key;
    std::optional<QString> value;
};

// What became of a write. When it failed, the file is as it was and `reason` says why.
struct WriteResult {
    bool ok = true;
    QString reason;
    // Another copy held the file's lock: the write may pass once it lets the lock go.
    bool lockedElsewhere = false;
    explicit operator bool() const { return ok; }
};

// How long a write waits at most for the lock that another copy holds, unless told otherwise.
inline constexpr int kLockWaitMs = 2000;

// Sets keys in one rewrite of the file, creating the file, section or keys as needed. The file
// is replaced atomically under a lock shared by every running copy, waited for at most
// `lockWaitMs` (0: not at all).
WriteResult putINISettings(const QString &section, const QList<KeyWrite> &writes,
                           const QString &file, int lockWaitMs = kLockWaitMs);
bool sPutINISetting(const QString &section, const QString &key, const std::optional<QString> &value,
                    const QString &file);

// Reads the file under the lock and makes the writes that `plan` asks for, given the values the
// file holds now, in the same rewrite: no other copy can write in between. The lock is waited
// for at most `lockWaitMs`, or is one that the caller took.
using KeyReader = std::function<QString(const QString &key)>;
using WritePlan = std::function<QList<KeyWrite>(const KeyReader &now)>;
WriteResult updateINISettings(const QString &section, const QString &file, const WritePlan &plan,
                              int lockWaitMs = kLockWaitMs);
WriteResult updateINISettings(const QString &section, const QString &file, const WritePlan &plan,
                              const FileLock &lock);

bool fFExists(const QString &path);
bool fDirExists(const QString &path);

} // namespace nerith
