#pragma once

#include <functional>
#include <optional>

#include <QString>

namespace nerith {

class SystemServices;

// Where the settings file lives: the roaming application-data folder followed by "/Nerith".
struct SettingsLocation {
    QString folder;
    QString file;
};

// Computes the settings folder and file, and creates the folder and an empty file when they
// are missing. An existing file is never truncated or rewritten.
SettingsLocation getToolSettingsFile(SystemServices &services);

// The value of a key in a section of an INI file: empty when the file, the section or the key
// is missing; at most 499 characters. The file is read afresh on every call.
QString fGetINISetting(const QString &section, const QString &key, const QString &file);

// Sets a key to a value, creating the file, section or key as needed; std::nullopt removes the
// key. The file is replaced atomically under a lock shared by every running copy. Returns false
// when the write failed (the file is then as it was); callers may ignore it.
bool sPutINISetting(const QString &section, const QString &key, const std::optional<QString> &value,
                    const QString &file);

// Reads a key and removes it when `taken` accepts its value, both under the lock, so that no
// other copy can write the key between the read and the removal. Returns the value read.
QString fTakeINISetting(const QString &section, const QString &key, const QString &file,
                        const std::function<bool(const QString &)> &taken);

bool fFExists(const QString &path);
bool fDirExists(const QString &path);

} // namespace nerith
