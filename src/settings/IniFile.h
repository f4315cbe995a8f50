#pragma once

#include <optional>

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

// A byte-order mark at the start of a text (see IniEncoding.h) is kept in front of it.
inline constexpr char16_t kByteOrderMark = 0xFEFF;

} // namespace nerith::ini
