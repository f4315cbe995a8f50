#pragma once

#include <QList>
#include <QString>

namespace nerith::platform {

// A placeholder of a command, matched in exactly its letters, and the value that takes its place.
struct CommandValue {
    QString placeholder; // "%name%"
    QString value;
};

// `command` for the system's shell with each placeholder taken by its value, as the value stands
// where the placeholder stood: a word of its own, part of a word, or part of a text in the
// user's own quotes (`"%userprofile%/My Docs"` is one path with a blank). Whatever a value holds
// (blanks, quotes, "$(...)", ";"), the shell never reads it as part of the command. One pass:
// a value is never searched for placeholders itself.
QString commandWithValues(const QString &command, const QList<CommandValue> &values);

} // namespace nerith::platform
