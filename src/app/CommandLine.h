#pragma once

#include <QString>
#include <QStringList>

namespace nerith {

// What a command line asks of the program. Only the exact line `unhide` asks for an unhide
// request: the start-up compares the whole argument text with it.
struct CommandLine {
    enum class Action { StartWidget, PrintHelp, PrintVersion };
    Action action = Action::StartWidget;
    QString argumentText; // the arguments as one text, for the start-up
};

// `arguments` are the words after the program's name as the system gave them, before Qt takes
// out the options it knows; otherwise `nerith -platform xcb unhide` would read as `unhide`.
CommandLine parseCommandLine(const QStringList &arguments);

QString usageText();
QString versionText();

} // namespace nerith
