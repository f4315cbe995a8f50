/*
 * Serves a text field that names a file. It splits off the folder of a path, opens the file dialog
 * in the folder the field's text points at, and reads a chosen file whole as code-page text.
 */
#include "system/FileTarget.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "system/CodePage.h"
#include "system/SystemServices.h"

namespace nerith {

QString fGetDirectory(const QString &path) {
    // "/" separates folders everywhere; the native separator too where it differs.
    const qsizetype last = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(QDir::separator()));
    // lastIndexOf gives -1 for a missing separator, so max picks the later kind found. On Windows,
    // "C:/a\b.txt" gives 4 and so "C:/a"; "b.txt" gives -1 and so empty text.
    return last < 0 ? QString() : path.left(last);
}

QString selectFileTarget(SystemServices &services, const QString &fieldText,
                         const QString &programFolder) {
    QString folder;
    // Empty text leaves folder empty, and the dialog picks its own start.
    if (!fieldText.isEmpty()) {
        const QFileInfo target(fieldText);
        if (target.isFile())
            folder = fGetDirectory(fieldText);
        else if (target.isDir())
            folder = fieldText;
        else
            folder = programFolder;
    }
    // Index 1 preselects "All Files (*)", so non-.txt targets show at first.
    return services.openFileName(
        {.title = QStringLiteral("Select a File Target"),
         .initialFolder = folder,
         .filters = {QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")},
         .selectedFilter = 1});
}

std::optional<QString> readTextFile(const QString &path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error can leave partial bytes; those are discarded rather than decoded.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return codepage::decodeAnsi(bytes);
}

} // namespace nerith
