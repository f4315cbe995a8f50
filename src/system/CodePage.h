#pragma once

#include <QByteArray>
#include <QString>

namespace nerith::codepage {

// Whether the system keeps 8-bit text files in a code page of its own (the ANSI code page of
// Windows) rather than in UTF-8.
bool systemHasAnsiCodePage();

// Text in the system's ANSI code page, both ways. On Windows, bytes that are no character of
// the code page survive a decode and an encode unchanged.
QString decodeAnsi(const QByteArray &bytes);
QByteArray encodeAnsi(const QString &text);

// Whether every character of `text` survives the ANSI code page.
bool ansiCanHold(const QString &text);

} // namespace nerith::codepage
