#pragma once

#include <QString>
#include <QStringList>

namespace nerith {

// What a command line asks of the program. Only the exact line `unhide` is a request to unhide:
// with anything else on the line, the widget starts.
struct CommandLine {
    enum class Action { StartWidget, RequestUnhide, PrintHelp, PrintVersion };
    Action action = Action::StartWidget;
};

// `arguments` are the words after the program's name as the system gave them, before Qt takes
// out the options it knows; otherwise `nerith -platform xcb unhide` would read as `unhide`.
CommandLine parseCommandLine(const QStringList &arguments);

QString usageText();
QString versionText();

} // namespace nerith
