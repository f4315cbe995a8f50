/*
 * Reads a file's size, last-write time in nanoseconds, volume and file number from the file system
 * without reading its data. It uses GetFileInformationByHandle on Windows and stat elsewhere. Any
 * failure yields a default stamp whose exists is false, so all unreadable or missing files compare
 * equal to each other.
 */
#include "system/FileStamp.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <sys/stat.h>
#endif

namespace nerith {

#ifdef Q_OS_WIN

FileStamp fileStamp(const QString &path) {
    // Opened for its attributes alone and shared for deletion: a writer may still rename
    // another file into its place meanwhile.
    const HANDLE h =
        CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                    FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A missing file or one that cannot be opened for attributes gives the default stamp.
    if (h == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    // The handle is closed before the result is checked, so neither path leaks it.
    CloseHandle(h);
    if (!known)
        return {};
    // Joins two 32-bit halves: high 1 and low 5 give 4294967301.
    const auto wide = [](DWORD high, DWORD low) { return (quint64(high) << 32) | low; };
    // File times count 100 ns from 1601.
    constexpr qint64 kFrom1601 = 116444736000000000;
    const auto written =
        qint64(wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime));
    // After the subtraction the time counts 100 ns units from the stamp's origin, and times 100
    // gives nanoseconds: 3 units become 300 ns.
    return {true, qint64(wide(info.nFileSizeHigh, info.nFileSizeLow)), (written - kFrom1601) * 100,
            info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow)};
}

#else

FileStamp fileStamp(const QString &path) {
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // Seconds and nanoseconds fold into one count: tv_sec 2 and tv_nsec 500 give 2000000500.
    return {true, qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            quint64(info.st_dev), quint64(info.st_ino)};
}

#endif

} // namespace nerith
