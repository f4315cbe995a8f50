#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace nerith::codepage {

// Whether the system keeps 8-bit text files in a code page of its own (the ANSI code page of
// Windows) rather than in UTF-8.
bool systemHasAnsiCodePage();

// Text in the system's ANSI code page, both ways. On Windows, bytes that are no character of
// the code page survive a decode and an encode unchanged.
QString decodeAnsi(const QByteArray &bytes);
QByteArray encodeAnsi(const QString &text);

// Bytes that no character stands for are kept in text as the lone surrogates U+DC80..U+DCFF,
// so that junk in a file survives a rewrite of its other lines unchanged.
QChar escapedByte(unsigned char byte);
// Encodes `text` run by run with `encodeRun`, writing each escaped byte back as it was.
QByteArray encodeKeepingEscapedBytes(QStringView text,
                                     const std::function<QByteArray(QStringView)> &encodeRun);

// Whether every character of `text` survives the ANSI code page.
bool ansiCanHold(const QString &text);

} // namespace nerith::codepage
