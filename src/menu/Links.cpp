/*
 * Builds the help file's path under programFolder: a compiled help file on Windows, an HTML page
 * elsewhere.
 */
#include "menu/Links.h"

#include <QSysInfo>

namespace nerith {

QString helpFilePath(const QString &programFolder) {
    const bool windows = QSysInfo::productType() == u"windows";
    return programFolder +
           (windows ? QStringLiteral("/help/Help.chm") : QStringLiteral("/help/Help.html"));
}

} // namespace nerith
