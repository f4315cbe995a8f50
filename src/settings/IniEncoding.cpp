/*
 * Turns the settings file's bytes into text and back, taking the encoding from a byte-order mark
 * or, without one, from the system's ANSI code page or else UTF-8. decode reports the encoding it
 * found so that encode can write the text the same way. encodingToWrite moves a Native file to
 * UTF-16LE when the code page cannot hold its text. A byte that is not valid UTF-8 becomes
 * codepage::escapedByte's character, and encodeUtf8 passes the text through
 * codepage::encodeKeepingEscapedBytes.
 */
#include "settings/IniEncoding.h"

#include <algorithm>

#include <QStringDecoder>
#include <QStringEncoder>

#include "settings/IniFile.h"
#include "system/CodePage.h"

namespace nerith::ini {

namespace {

// What a UTF-8 lead byte opens: the sequence's length (0 when it cannot lead), its payload
// bits, and the smallest code point that length may hold (anything less is overlong).
struct Lead {
    int length;
    char32_t bits;
    char32_t smallest;
};

// The masks read the lead's high bits: 0xE2 gives length 3, bits 0x02 and smallest 0x800. A
// continuation byte (0x80 to 0xBF) or anything from 0xF8 up gives length 0.
Lead leadOf(unsigned char b) {
    if ((b & 0xE0) == 0xC0)
        return {2, b & 0x1Fu, 0x80};
    if ((b & 0xF0) == 0xE0)
        return {3, b & 0x0Fu, 0x800};
    if ((b & 0xF8) == 0xF0)
        return {4, b & 0x07u, 0x10000};
    return {0, 0, 0};
}

QString decodeUtf8(const QByteArray &bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            out.append(QChar(lead));
            ++i;
            continue;
        }
        const Lead seq = leadOf(lead);
        const int length = seq.length;
        char32_t cp = seq.bits;
        // A sequence cut short by the end of the input fails here and falls to the escape branch.
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            valid = (p[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // This rejects overlong forms, values past U+10FFFF and surrogate code points. For
        // example, C0 80 builds 0, which is below the smallest value of 0x80, so it is invalid.
        valid = valid && cp >= seq.smallest && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        // A code point above 0xFFFF needs two UTF-16 units: F0 9F 98 80 builds U+1F600, which is
        // stored as D83D DE00.
        if (valid && cp > 0xFFFF) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
            i += length;
        } else if (valid) {
            out.append(QChar(char16_t(cp)));
            i += length;
        } else {
            // Only the lead byte is escaped. Decoding resumes at the next byte, where a stray
            // continuation byte has length 0 and is escaped on its own.
            out.append(codepage::escapedByte(lead));
            ++i;
        }
    }
    return out;
}

QByteArray encodeUtf8(const QString &text) {
    return codepage::encodeKeepingEscapedBytes(text, [](QStringView run) { return run.toUtf8(); });
}

// sliced(2) needs at least two bytes, and decode only calls this after finding a two-byte mark.
QString decodeUtf16(const QByteArray &bytes, QStringConverter::Encoding encoding) {
    // The mark itself is two bytes; it is put back as one character.
    return QChar(kByteOrderMark) + QStringDecoder(encoding).decode(bytes.sliced(2));
}

QByteArray encodeUtf16(const QString &text, QStringConverter::Encoding encoding) {
    // The mark is added only when absent, so text decoded from UTF-16 (whose first character is
    // already the mark) does not gain a second one.
    const QString marked =
        text.startsWith(QChar(kByteOrderMark)) ? text : QChar(kByteOrderMark) + text;
    return QStringEncoder(encoding).encode(marked);
}

} // namespace

// The marks are tested first. The UTF-8 branch decodes the three mark bytes as the character
// U+FEFF, so the text keeps its mark.
DecodedText decode(const QByteArray &bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return {decodeUtf16(bytes, QStringConverter::Utf16LE), Encoding::Utf16LE};
    if (bytes.startsWith("\xFE\xFF"))
        return {decodeUtf16(bytes, QStringConverter::Utf16BE), Encoding::Utf16BE};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {decodeUtf8(bytes), Encoding::Utf8};
    if (codepage::systemHasAnsiCodePage())
        return {codepage::decodeAnsi(bytes), Encoding::Native};
    return {decodeUtf8(bytes), Encoding::Native};
}

QByteArray encode(const QString &text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf16LE:
        return encodeUtf16(text, QStringConverter::Utf16LE);
    case Encoding::Utf16BE:
        return encodeUtf16(text, QStringConverter::Utf16BE);
    case Encoding::Utf8:
        return encodeUtf8(text);
    case Encoding::Native:
        break;
    }
    // Native makes the same choice that decode made when no mark was present.
    return codepage::systemHasAnsiCodePage() ? codepage::encodeAnsi(text) : encodeUtf8(text);
}

bool looksLikeUnmarkedUtf16(const QByteArray &bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return false;
    // Counts NUL bytes at even and odd offsets. For example, "ab" in UTF-16LE is 61 00 62 00: that
    // is two pairs and two NULs at odd offsets, and 2 * 2 >= 2 gives true.
    qsizetype nulAt[2] = {0, 0};
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            ++nulAt[i % 2];
    }
    const qsizetype pairs = bytes.size() / 2;
    // pairs > 0 turns empty or one-byte input away.
    return pairs > 0 && 2 * std::max(nulAt[0], nulAt[1]) >= pairs;
}

Encoding encodingToWrite(const QString &text, Encoding readAs) {
    // Only a Native file on an ANSI system can lose characters, because UTF-8 and UTF-16 hold any
    // text.
    if (readAs == Encoding::Native && codepage::systemHasAnsiCodePage() &&
        !codepage::ansiCanHold(text))
        return Encoding::Utf16LE;
    return readAs;
}

} // namespace nerith::ini
