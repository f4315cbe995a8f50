#include "settings/SettingsFile.h"

#include <algorithm>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include "settings/IniEncoding.h"
#include "settings/IniFile.h"
#include "system/AtomicFile.h"
#include "system/Platform.h"

namespace nerith {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFile =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The problem last reported for each file: one line on standard error says what is wrong with
// a file, not one per read or write; a success lets the next problem be told again.
QHash<QString, QString> &reportedProblems() {
    static QHash<QString, QString> reported;
    return reported;
}

void reportOnce(const QString &file, const QString &reason) {
    QString &last = reportedProblems()[file];
    if (last == reason)
        return;
    last = reason;
    std::fprintf(stderr, "nerith: %s: %s\n", qUtf8Printable(QDir::toNativeSeparators(file)),
                 qUtf8Printable(reason));
}

enum class FileKind { Missing, Readable, Refused };

// Whether a settings file may be read: a FIFO or a device would block or never end.
FileKind kindOf(const QString &file, QString *why) {
    const QFileInfo info(file);
    if (!info.exists())
        return FileKind::Missing;
    if (!info.isFile()) {
        *why = QStringLiteral("not a regular file; it is neither read nor written");
        return FileKind::Refused;
    }
    if (info.size() > kMaxSettingsFileSize) {
        *why = QStringLiteral("larger than %1 bytes; it is neither read nor written")
                   .arg(kMaxSettingsFileSize);
        return FileKind::Refused;
    }
    return FileKind::Readable;
}

struct FileText {
    FileKind kind = FileKind::Missing;
    ini::DecodedText decoded;
    QString problem;
};

FileText readFileText(const QString &file) {
    FileText result;
    result.kind = kindOf(file, &result.problem);
    if (result.kind != FileKind::Readable)
        return result;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        result.kind = FileKind::Refused;
        result.problem = in.errorString();
        return result;
    }
    // The size was checked, but the file may have grown since: one byte more than it holds
    // tells. A read of the limit itself would allocate a megabyte at every poll.
    const QByteArray bytes = in.read(std::min(in.size(), kMaxSettingsFileSize) + 1);
    if (in.error() != QFileDevice::NoError || bytes.size() > kMaxSettingsFileSize) {
        result.kind = FileKind::Refused;
        result.problem = in.error() != QFileDevice::NoError
                             ? in.errorString()
                             : QStringLiteral("larger than %1 bytes").arg(kMaxSettingsFileSize);
        return result;
    }
    if (ini::looksLikeUnmarkedUtf16(bytes)) {
        result.kind = FileKind::Refused;
        result.problem = QStringLiteral("UTF-16 without a byte-order mark (NUL bytes in every "
                                        "other place); it is neither read nor written");
        return result;
    }
    result.decoded = ini::decode(bytes);
    return result;
}

WriteResult failed(const QString &file, const QString &reason, bool lockedElsewhere = false) {
    reportOnce(file, reason);
    return {false, reason, lockedElsewhere};
}

// The rewrite itself; the caller holds the file's lock. Where a reader that holds the file
// open keeps it from being replaced (Windows, for a program that does not share it for
// deletion), the rename is tried again for a little while.
WriteResult rewrite(const QString &file, const FileText &before, const QString &updated) {
    constexpr int kRenameAttempts = 10, kRenamePauseMs = 20;
    const ini::Encoding encoding = ini::encodingToWrite(updated, before.decoded.encoding);
    const QByteArray bytes = ini::encode(updated, encoding);
    // A new file is its user's alone; in a folder the user cannot write, a file that can be
    // written is rewritten in place rather than lost.
    const atomicfile::Options options{
        .permissions = before.kind == FileKind::Missing
                           ? std::optional<QFileDevice::Permissions>(kOwnerOnlyFile)
                           : std::nullopt,
        .inPlaceInReadOnlyFolder = true};
    for (int attempt = 1;; ++attempt) {
        const atomicfile::Outcome outcome = atomicfile::replace(file, bytes, options);
        if (outcome.ok) {
            reportedProblems().remove(file);
            return {};
        }
        if (!outcome.renameFailed || attempt == kRenameAttempts)
            return failed(file, outcome.reason);
        QThread::msleep(kRenamePauseMs);
    }
}

} // namespace

SettingsLocation getToolSettingsFile(const QString &appDataFolder) {
    SettingsLocation location;
    // With no application-data folder this is "/Nerith" at the root, and the program goes on.
    location.folder = appDataFolder + QStringLiteral("/Nerith");
    location.file = location.folder + QStringLiteral("/settings.ini");
    if (!fDirExists(location.folder) && QDir().mkpath(location.folder))
        QFile::setPermissions(location.folder, kOwnerOnlyFolder);
    if (!QFileInfo::exists(location.file)) {
        // Exclusive creation: a file that appeared since the test above is left as it is.
        QFile created(location.file);
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            created.setPermissions(kOwnerOnlyFile);
            created.close();
        }
    }
    atomicfile::removeStaleTemporaries(location.file);
    return location;
}

std::optional<QString> readSettingsText(const QString &file) {
    // Where an open reader keeps a writer from replacing the file, a read keeps out of a write
    // under way when it can; it never waits, and a writer that finds the file open tries its
    // rename again.
    std::optional<FileLock> lock;
    if (platform::openReadersBlockReplacing())
        lock.emplace(file, 0);
    FileText text = readFileText(file);
    if (text.kind == FileKind::Refused)
        reportOnce(file, text.problem);
    if (text.kind != FileKind::Readable)
        return std::nullopt;
    return std::move(text.decoded.text);
}

QString fGetINISetting(const QString &section, const QString &key, const QString &file) {
    // No lock: a write replaces the whole file by a rename, so a read sees the old or the new.
    const std::optional<QString> text = readSettingsText(file);
    return text ? ini::readValue(*text, section, key) : QString();
}

WriteResult updateINISettings(const QString &section, const QString &file, const WritePlan &plan,
                              const FileLock &lock) {
    if (lock.state() == FileLock::State::TimedOut)
        return failed(file, QStringLiteral("another copy of the program holds the settings lock"),
                      true);
    const FileText before = readFileText(file);
    if (before.kind == FileKind::Refused)
        return failed(file, before.problem); // writing now would lose what the file holds
    const QString &text = before.decoded.text;
    const QList<KeyWrite> writes =
        plan([&](const QString &key) { return ini::readValue(text, section, key); });
    QString updated = text;
    for (const KeyWrite &w : writes)
        updated = ini::writeValue(updated, section, w.key, w.value);
    if (updated == text)
        return {}; // nothing changes: the file is not touched
    return rewrite(file, before, updated);
}

WriteResult updateINISettings(const QString &section, const QString &file, const WritePlan &plan,
                              int lockWaitMs) {
    return updateINISettings(section, file, plan, FileLock(file, lockWaitMs));
}

WriteResult putINISettings(const QString &section, const QList<KeyWrite> &writes,
                           const QString &file, int lockWaitMs) {
    return updateINISettings(
        section, file, [&](const KeyReader &) { return writes; }, lockWaitMs);
}

bool sPutINISetting(const QString &section, const QString &key, const std::optional<QString> &value,
                    const QString &file) {
    return bool(putINISettings(section, {{key, value}}, file));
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
