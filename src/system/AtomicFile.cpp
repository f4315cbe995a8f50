#include "system/AtomicFile.h"

#include "system/ProcessLife.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <cstdio>
#include <unistd.h>
#endif

namespace nerith::atomicfile {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kMarker = QStringLiteral(".nerith-");
const QString kSuffix = QStringLiteral(".tmp");

// The data on the disk before the rename makes it the file: a crash just after must not leave
// an empty file in its place.
bool syncToDisk(QFile &file) {
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Replaces `target` by `temporary` in one step.
bool renameOver(const QString &temporary, const QString &target, QString *why) {
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(temporary).utf16()),
                    reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(target).utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *why = qt_error_string(int(GetLastError()));
#else
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) ==
        0)
        return true;
    *why = qt_error_string(errno);
#endif
    return false;
}

// The file a write goes to: a link is followed to the file it names.
QString resolved(const QString &path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A new file of this process's own name; one left by an earlier process of the same id goes
// first. Exclusive creation never follows a link planted in its place.
bool createTemporary(QFile &file) {
    constexpr auto mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    if (file.open(mode, kOwnerOnly))
        return true;
    const QFileInfo left(file.fileName());
    if (!left.exists() && !left.isSymLink())
        return false;
    QFile::remove(file.fileName());
    return file.open(mode, kOwnerOnly);
}

// Empty when every byte reached the disk, else why not. Unbuffered, a full disk shows at once:
// the write that finds no room is the one that reports the error.
QString writeAll(QFile &file, const QByteArray &bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return file.errorString();
        done += written;
    }
    return syncToDisk(file) ? QString() : qt_error_string(errno);
}

// A file whose folder cannot be written: the bytes go over the old ones, then the rest is cut.
Outcome rewriteInPlace(const QString &target, const QByteArray &bytes) {
    QFile file(target);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return {false, file.errorString(), false};
    QString why = writeAll(file, bytes);
    if (why.isEmpty() && !file.resize(bytes.size()))
        why = file.errorString();
    return {why.isEmpty(), why, false};
}

} // namespace

QString temporaryPathOf(const QString &path) {
    return path + kMarker + QString::number(QCoreApplication::applicationPid()) + kSuffix;
}

Outcome replace(const QString &path, const QByteArray &bytes, const Options &options) {
    const QString target = resolved(path);
    const QFileInfo before(target);
    QFile temporary(temporaryPathOf(target));
    if (!createTemporary(temporary)) {
        if (options.inPlaceInReadOnlyFolder && before.isFile() && before.isWritable() &&
            !QFileInfo(before.absolutePath()).isWritable())
            return rewriteInPlace(target, bytes);
        return {false, temporary.errorString(), false};
    }
    const QFileDevice::Permissions permissions =
        options.permissions ? *options.permissions
                            : (before.isFile() ? before.permissions() : kOwnerOnly);
    QString why = writeAll(temporary, bytes);
    if (why.isEmpty() && !temporary.setPermissions(permissions))
        why = temporary.errorString();
    Outcome outcome{why.isEmpty(), why, false};
    temporary.close();
    if (outcome.ok && !renameOver(temporary.fileName(), target, &outcome.reason))
        outcome = {false, outcome.reason, true};
    if (!outcome.ok)
        QFile::remove(temporary.fileName());
    return outcome;
}

void removeStaleTemporaries(const QString &path) {
    const QFileInfo file(resolved(path));
    const QRegularExpression temporary(QStringLiteral("^%1%2([0-9]+)%3$")
                                           .arg(QRegularExpression::escape(file.fileName()),
                                                QRegularExpression::escape(kMarker),
                                                QRegularExpression::escape(kSuffix)));
    const QFileInfoList entries =
        QDir(file.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch name = temporary.match(entry.fileName());
        bool isNumber = false;
        const qint64 writer = name.captured(1).toLongLong(&isNumber);
        if (name.hasMatch() && isNumber &&
            process::endedSince(writer, entry.lastModified().toMSecsSinceEpoch()))
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace nerith::atomicfile
