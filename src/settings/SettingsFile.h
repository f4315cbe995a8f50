#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

namespace nerith {

// Where the settings file lives: the roaming application-data folder followed by "/Nerith".
struct SettingsLocation {
    QString folder;
    QString file;
};

// Computes the settings folder and file, creates the folder (readable by the user alone) and an
// empty file when they are missing, and clears away temporary files that a copy killed in the
// middle of a write left behind. An existing file is never truncated or rewritten.
SettingsLocation getToolSettingsFile(const QString &appDataFolder);

// The text of a settings file, or nothing when there is no file that may be read: only a
// regular file (or a link to one) of at most kMaxSettingsFileSize bytes is read.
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
    explicit operator bool() const { return ok; }
};

// Sets keys in one rewrite of the file, creating the file, section or keys as needed. The file
// is replaced atomically under a lock shared by every running copy; the lock is waited for at
// most about two seconds.
WriteResult putINISettings(const QString &section, const QList<KeyWrite> &writes,
                           const QString &file);
bool sPutINISetting(const QString &section, const QString &key, const std::optional<QString> &value,
                    const QString &file);

// Reads the file under the lock and makes the writes that `plan` asks for, given the values the
// file holds now, in the same rewrite: no other copy can write in between.
using KeyReader = std::function<QString(const QString &key)>;
WriteResult updateINISettings(const QString &section, const QString &file,
                              const std::function<QList<KeyWrite>(const KeyReader &now)> &plan);

bool fFExists(const QString &path);
bool fDirExists(const QString &path);

} // namespace nerith
