#include "system/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <cstring>

#include <qt_windows.h>
#endif

namespace nerith::codepage {

#ifdef Q_OS_WIN

namespace {

// Bytes that are no character of the code page decode to the lone surrogates U+DC80..U+DCFF
// and encode back to the same bytes, as the settings' UTF-8 does: junk in a file survives a
// rewrite of its other lines unchanged.
constexpr char16_t kEscapeBase = 0xDC00;

// The characters `bytes` (one character's worth) stand for, if they stand for any and give
// the same bytes back.
QString strictCharacter(const char *bytes, int length) {
    wchar_t wide[2];
    const int count = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
    if (count <= 0)
        return {};
    char back[4];
    BOOL lossy = FALSE;
    const int backLength = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, count, back,
                                               sizeof back, nullptr, &lossy);
    if (lossy || backLength != length || std::memcmp(back, bytes, length) != 0)
        return {};
    return QString::fromWCharArray(wide, count);
}

} // namespace

bool systemHasAnsiCodePage() {
    return true;
}

QString decodeAnsi(const QByteArray &bytes) {
    QString out;
    out.reserve(bytes.size());
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(p[i]);
        if (lead < 0x80) {
            out.append(QChar(lead));
            ++i;
            continue;
        }
        const int length = IsDBCSLeadByte(lead) && i + 1 < n ? 2 : 1;
        const QString character = strictCharacter(p + i, length);
        if (character.isEmpty()) {
            out.append(QChar(char16_t(kEscapeBase + lead)));
            ++i;
        } else {
            out.append(character);
            i += length;
        }
    }
    return out;
}

QByteArray encodeAnsi(const QString &text) {
    QStringEncoder encoder(QStringConverter::System);
    QByteArray out;
    out.reserve(text.size());
    const QStringView view(text);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const char16_t c = view[i].unicode();
        const bool escaped = c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF &&
                             (i == 0 || !view[i - 1].isHighSurrogate());
        if (!escaped)
            continue;
        out.append(encoder.encode(view.sliced(runStart, i - runStart)));
        out.append(char(c - kEscapeBase));
        runStart = i + 1;
    }
    out.append(encoder.encode(view.sliced(runStart)));
    return out;
}

#else

bool systemHasAnsiCodePage() {
    return false;
}

QString decodeAnsi(const QByteArray &bytes) {
    return QStringDecoder(QStringConverter::System).decode(bytes);
}

QByteArray encodeAnsi(const QString &text) {
    return QStringEncoder(QStringConverter::System).encode(text);
}

#endif

bool ansiCanHold(const QString &text) {
    return decodeAnsi(encodeAnsi(text)) == text;
}

} // namespace nerith::codepage
