#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>

namespace nerith::ini {

// The text rules of the settings file, apart from any file access, so that they can be
// tested and fuzzed on their own. Section and key names match without regard to case.

// The value of `key` in `section` of the INI text: surrounding blanks and one pair of matching
// surrounding quotes removed, cut to 499 characters. Empty when absent.
QString readValue(const QString &text, const QString &section, const QString &key);

// `text` with `key` set to `value` (or removed, for std::nullopt): a key present is replaced in
// place keeping its spelling, a new key is appended to its section, a missing section is
// appended. Every other line is kept as it was. Lines end in CRLF.
QString writeValue(const QString &text, const QString &section, const QString &key,
                   const std::optional<QString> &value);

// Decoding and encoding of the file's bytes: a UTF-8 byte-order mark accepted, CR, LF and CRLF
// accepted; the system code page on Windows, UTF-8 elsewhere.
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

} // namespace nerith::ini
