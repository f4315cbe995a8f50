#pragma once

#include <QByteArray>
#include <QString>

namespace nerith::ini {

// How the settings file's bytes hold its text. A file is written back the way it was read.
enum class Encoding {
    // No byte-order mark: the system's ANSI code page on Windows, UTF-8 elsewhere.
    Native,
    // A byte-order mark names the encoding (Windows keeps a profile file in UTF-16 when a user
    // saves it so).
    Utf8,
    Utf16LE,
    Utf16BE,
};

struct DecodedText {
    QString text; // with the byte-order mark, if any, as its first character
    Encoding encoding = Encoding::Native;
};

// CR, LF and CRLF are all kept as they are; the INI rules read any of them. Bytes that are
// not valid UTF-8 survive a decode and an encode unchanged.
DecodedText decode(const QByteArray &bytes);
QByteArray encode(const QString &text, Encoding encoding);

// Whether bytes without a byte-order mark look like UTF-16 (a NUL byte in every other place for
// at least half of the text), which no other encoding of an INI file holds: such a file cannot
// be read, and a rewrite would mangle it.
bool looksLikeUnmarkedUtf16(const QByteArray &bytes);

// The encoding a rewrite of `text` needs: a file in the Windows code page that would lose
// characters becomes UTF-16, which the system's own profile functions read and keep.
Encoding encodingToWrite(const QString &text, Encoding readAs);

} // namespace nerith::ini
