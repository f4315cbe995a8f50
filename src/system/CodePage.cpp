#include "system/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace nerith::codepage {

bool systemHasAnsiCodePage() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QString decodeAnsi(const QByteArray &bytes) {
    return QStringDecoder(QStringConverter::System).decode(bytes);
}

QByteArray encodeAnsi(const QString &text) {
    return QStringEncoder(QStringConverter::System).encode(text);
}

bool ansiCanHold(const QString &text) {
    return decodeAnsi(encodeAnsi(text)) == text;
}

} // namespace nerith::codepage
