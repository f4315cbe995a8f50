#pragma once

#include <optional>

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Replacing a file whole: the new bytes go to a temporary file beside it, which then takes the
// file's place by a rename, so that a crash at any moment leaves the old file or the new one.
// The temporary file's name is the program's own (the file's name, ".nerith-", the process id,
// ".tmp"), so that the clean-up of what a killed copy left behind never takes a user's file.
namespace nerith::atomicfile {

struct Options {
    // The new file's permissions, whatever the umask. By default a file that exists keeps its
    // own and a new one is its user's alone.
    std::optional<QFileDevice::Permissions> permissions;
    // In a folder that cannot be written, a file that can be is rewritten in place rather than
    // left as it was.
    bool inPlaceInReadOnlyFolder = false;
};

struct Outcome {
    bool ok = true;
    QString reason;
    // The rename alone failed (on Windows, while another program holds the file open): a later
    // try may pass.
    bool renameFailed = false;
};

// Writes `bytes` as the whole of `path`; a link is written through to the file it names. When
// it fails, the file is as it was and no temporary file stays.
Outcome replace(const QString &path, const QByteArray &bytes, const Options &options = {});

// The temporary file that this process writes for `path`.
QString temporaryPathOf(const QString &path);

// Removes the temporary files of `path` that copies killed in the middle of a write left
// behind, whatever their age, once the process their name gives is known to have ended. Nothing
// else is touched: no link, no other name, and no file of a copy that may still be writing.
void removeStaleTemporaries(const QString &path);

} // namespace nerith::atomicfile
