/*
 * Converts text to and from the system's 8-bit code page. On Windows, decodeAnsi reads one
 * character at a time and keeps each one only if it converts back to the same bytes; any other
 * byte of 0x80 or above becomes a lone surrogate from escapedByte. encodeAnsi then encodes the
 * runs between those surrogates and writes each one back as its raw byte, so stray bytes in a file
 * are kept. Elsewhere, both directions go straight through Qt's System converter. ansiCanHold
 * tests text by converting it both ways.
 */
#include "system/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <cstring>

#include <qt_windows.h>
#endif

namespace nerith::codepage {

namespace {
constexpr char16_t kEscapeBase = 0xDC00;
}

QChar escapedByte(unsigned char byte) {
    return QChar(char16_t(kEscapeBase + byte));
}

QByteArray encodeKeepingEscapedBytes(QStringView text,
                                     const std::function<QByteArray(QStringView)> &encodeRun) {
    QByteArray out;
    out.reserve(text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Only U+DC80..U+DCFF count, so byte 0x9F comes back from U+DC9F. A low surrogate right
        // after a high surrogate is half of a real pair and is encoded with its run.
        const bool escaped = c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF &&
                             (i == 0 || !text[i - 1].isHighSurrogate());
        if (!escaped)
            continue;
        out.append(encodeRun(text.sliced(runStart, i - runStart)));
        out.append(char(c - kEscapeBase));
        runStart = i + 1;
    }
    out.append(encodeRun(text.sliced(runStart)));
    return out;
}

#ifdef Q_OS_WIN

namespace {

// The characters `bytes` (one character's worth) stand for, if they stand for any and give
// the same bytes back.
QString strictCharacter(const char *bytes, int length) {
    wchar_t wide[2];
    // MB_ERR_INVALID_CHARS makes undefined bytes fail instead of turning into a default character.
    const int count = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, length, wide, 2);
    if (count <= 0)
        return {};
    char back[4];
    BOOL lossy = FALSE;
    const int backLength = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, count, back,
                                               sizeof back, nullptr, &lossy);
    // The round trip with WC_NO_BEST_FIT_CHARS rejects bytes whose character would be written back
    // as different bytes.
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
        // A lead byte at the very end is tried alone, so it is escaped unless it is a character by
        // itself.
        const int length = IsDBCSLeadByte(lead) && i + 1 < n ? 2 : 1;
        const QString character = strictCharacter(p + i, length);
        if (character.isEmpty()) {
            out.append(escapedByte(lead));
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
    return encodeKeepingEscapedBytes(
        text, [&](QStringView run) { return QByteArray(encoder.encode(run)); });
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
    // True only when the round trip gives back exactly the same text.
    return decodeAnsi(encodeAnsi(text)) == text;
}

} // namespace nerith::codepage
