#pragma once

#include <optional>

#include <QString>

namespace nerith {

class SystemServices;

// The text before the last path separator of `path`; empty when it holds none.
QString fGetDirectory(const QString &path);

// Shows the open-file dialog for a field that holds `fieldText`, opening in the folder the text
// points at: the folder of an existing file, an existing folder itself, the program's folder for
// any other text, and the dialog's own choice for empty text. Returns the chosen path, or empty
// text when the user cancels.
QString selectFileTarget(SystemServices &services, const QString &fieldText,
                         const QString &programFolder);

// The whole content of a text file, read as 8-bit text in the system's code page; nothing when
// there is no such file or it cannot be read.
std::optional<QString> readTextFile(const QString &path);

} // namespace nerith
