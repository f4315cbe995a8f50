#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "settings/FileLock.h"
#include "settings/IniFile.h"
#include "system/SystemServices.h"

namespace nerith {

SettingsLocation getToolSettingsFile(SystemServices &services) {
    SettingsLocation location;
    // With no application-data folder this is "/Nerith" at the root, and the program goes on.
    location.folder = services.appDataFolder() + QStringLiteral("/Nerith");
    location.file = location.folder + QStringLiteral("/settings.ini");
    if (!fDirExists(location.folder))
        QDir().mkdir(location.folder);
    if (!fFExists(location.file)) {
        // Exclusive creation: a file that appeared since the test above is left as it is.
        QFile created(location.file);
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            created.close();
    }
    return location;
}

QString fGetINISetting(const QString &section, const QString &key, const QString &file) {
    // No lock: a write replaces the whole file by a rename, so a read sees the old or the new.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return ini::readValue(ini::decode(in.readAll()), section, key);
}

namespace {
// The write itself; the caller holds the file's lock.
bool putLocked(const QString &section, const QString &key, const std::optional<QString> &value,
               const QString &file) {
    QByteArray before;
    const bool existed = fFExists(file);
    if (existed) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return false; // writing now would lose what the file holds
        before = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return false;
    }
    const QString text = ini::decode(before);
    const QString updated = ini::writeValue(text, section, key, value);
    if (updated == text)
        return true; // nothing changes: the file is not touched

    // The temporary file sits beside the target and replaces it by a rename, so a crash at
    // any point leaves either the old file or the new one.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Unbuffered, a short write (disk full) shows in the count; QSaveFile's own buffered
    // flush can miss it and would then rename a truncated file into place.
    const QByteArray bytes = ini::encode(updated);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
} // namespace

bool sPutINISetting(const QString &section, const QString &key, const std::optional<QString> &value,
                    const QString &file) {
    const FileLock lock(file);
    return putLocked(section, key, value, file);
}

QString fTakeINISetting(const QString &section, const QString &key, const QString &file,
                        const std::function<bool(const QString &)> &taken) {
    const FileLock lock(file);
    const QString value = fGetINISetting(section, key, file);
    if (taken(value))
        putLocked(section, key, std::nullopt, file);
    return value;
}

bool fFExists(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool fDirExists(const QString &path) {
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

} // namespace nerith
