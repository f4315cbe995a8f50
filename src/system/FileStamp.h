#pragma once

#include <QString>
#include <QtGlobal>

namespace nerith {

// What the file system keeps about a file beside its bytes, read without opening it: enough to
// tell that it changed. A rewrite in place moves its time, and a file renamed into its place is
// another file, with another number.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0; // since 1970-01-01 UTC
    quint64 volume = 0, fileNumber = 0;
    bool operator==(const FileStamp &) const = default;
};

// The stamp of `path`, a link followed; one that does not exist when there is no such file.
FileStamp fileStamp(const QString &path);

} // namespace nerith
