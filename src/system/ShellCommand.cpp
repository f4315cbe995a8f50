#include "system/ShellCommand.h"

#include <algorithm>
#include <vector>

namespace nerith::platform {

namespace {
// The value whose placeholder starts at `at`, or null.
const CommandValue *placeholderAt(const QString &command, qsizetype at,
                                  const QList<CommandValue> &values) {
    const auto found = std::find_if(values.begin(), values.end(), [&](const CommandValue &v) {
        return QStringView(command).mid(at).startsWith(v.placeholder);
    });
    return found == values.end() ? nullptr : &*found;
}
} // namespace

#ifdef Q_OS_WIN

// The shell's "runas" takes the command as it stands; no Windows file name holds a double
// quote, so one pair keeps a path with blanks whole.
QString commandWithValues(const QString &command, const QList<CommandValue> &values) {
    QString expanded;
    for (qsizetype i = 0; i < command.size();) {
        if (const CommandValue *v = placeholderAt(command, i, values)) {
            QString inner = v->value;
            inner.remove(u'"');
            expanded += u'"' + inner + u'"';
            i += v->placeholder.size();
        } else {
            expanded += command[i++];
        }
    }
    return expanded;
}

#else

namespace {
// What the shell reads at a point of the command: unquoted text (the command itself, a command
// substitution, a subshell, backquotes) or the inside of single or double quotes.
enum class Context { Command, Substitution, Subshell, Backquotes, SingleQuotes, DoubleQuotes };

QString singleQuoted(const QString &value) {
    // Inside single quotes nothing is special but the single quote itself, which is closed,
    // escaped and opened again.
    QString inner = value;
    inner.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + inner + u'\'';
}

// A variable's value as one piece of text where it stands: quoted where it would be split into
// words or read as a pattern, bare inside double quotes, and between closed and reopened single
// quotes, inside which nothing expands. The shell never reads an expanded value as a command,
// so no character of it needs escaping (nor "!": `sh -c` expands no history).
QString reference(const QString &variable, Context where) {
    const QString expansion = QStringLiteral("${%1}").arg(variable);
    switch (where) {
    case Context::DoubleQuotes:
        return expansion;
    case Context::SingleQuotes:
        return QStringLiteral("'\"%1\"'").arg(expansion);
    default:
        return u'"' + expansion + u'"';
    }
}

QString variableFor(const CommandValue &v) {
    QString name = v.placeholder;
    name.remove(u'%');
    return QStringLiteral("nerith_") + name;
}
} // namespace

// The values are set as shell variables before the command, and each placeholder refers to its
// variable in the form the quoting round it needs. Should the quoting be misread (a `)` of a
// `case` inside "$(...)"), a value may be split into words, but it still never runs.
QString commandWithValues(const QString &command, const QList<CommandValue> &values) {
    QString body;
    QList<const CommandValue *> used;
    std::vector<Context> open{Context::Command};
    const auto starts = [&](qsizetype at, QStringView text) {
        return QStringView(command).mid(at).startsWith(text);
    };
    for (qsizetype i = 0; i < command.size();) {
        const Context here = open.back();
        if (const CommandValue *v = placeholderAt(command, i, values)) {
            body += reference(variableFor(*v), here);
            if (!used.contains(v))
                used.append(v);
            i += v->placeholder.size();
            continue;
        }
        const QChar c = command[i];
        qsizetype length = 1;
        if (here == Context::SingleQuotes) {
            if (c == u'\'')
                open.pop_back();
        } else if (c == u'\\') {
            // An escaped "%" is a "%" unquoted and a backslash and "%" in double quotes; before
            // a value that means nothing, and a backslash.
            if (placeholderAt(command, i + 1, values)) {
                body += here == Context::DoubleQuotes ? QStringLiteral("\\\\") : QString();
                ++i;
                continue;
            }
            length = 2;
        } else if (starts(i, u"$(")) {
            open.push_back(Context::Substitution);
            length = 2;
        } else if (here == Context::DoubleQuotes) {
            if (c == u'"')
                open.pop_back();
            else if (c == u'`')
                open.push_back(Context::Backquotes);
        } else if (c == u'\'') {
            open.push_back(Context::SingleQuotes);
        } else if (c == u'"') {
            open.push_back(Context::DoubleQuotes);
        } else if (c == u'(') {
            open.push_back(Context::Subshell);
        } else if (c == u')' && (here == Context::Substitution || here == Context::Subshell)) {
            open.pop_back();
        } else if (c == u'`') {
            if (here == Context::Backquotes)
                open.pop_back();
            else
                open.push_back(Context::Backquotes);
        }
        body += command.mid(i, length);
        i += length;
    }
    QString assignments;
    for (const CommandValue *v : used)
        assignments += variableFor(*v) + u'=' + singleQuoted(v->value) + QStringLiteral("; ");
    return assignments + body;
}

#endif

} // namespace nerith::platform
