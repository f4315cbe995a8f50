/*
 * Maps the words after the program's name to one action. The first word equal to a help or version
 * option decides. Otherwise only a line that is exactly unhide asks to unhide, and everything else
 * starts the widget. The texts printed for help and version are built here too.
 */
#include "app/CommandLine.h"

#include "system/Program.h"

namespace nerith {

namespace {
struct Option {
    const char16_t *name;
    CommandLine::Action action;
};
constexpr Option kOptions[] = {{u"--help", CommandLine::Action::PrintHelp},
                               {u"-h", CommandLine::Action::PrintHelp},
                               {u"--version", CommandLine::Action::PrintVersion}};
} // namespace

CommandLine parseCommandLine(const QStringList &arguments) {
    for (const QString &argument : arguments) {
        for (const Option &option : kOptions) {
            // Options are matched anywhere on the line, so `unhide --help` prints help rather than
            // unhiding.
            if (argument == option.name)
                return {option.action};
        }
    }
    // The whole line, as one text: `unhide` followed by an empty word is not the request.
    if (arguments.join(u' ') == u"unhide")
        return {CommandLine::Action::RequestUnhide};
    // An empty line, or any other words, starts the widget.
    return {};
}

QString usageText() {
    return QStringLiteral("Usage: nerith [unhide | --help | --version]\n"
                          "\n"
                          "Shows the planet Nerith on the desktop, in a borderless window of its "
                          "own.\n"
                          "Right-click the planet for its menu and preferences.\n"
                          "\n"
                          "  unhide      bring back a widget that was hidden, then end\n"
                          "  --help      show this text and end\n"
                          "  --version   show the version and end\n");
}

QString versionText() {
    return QStringLiteral("Nerith %1.%2.%3\n")
        .arg(kVersion.major)
        .arg(kVersion.minor)
        .arg(kVersion.revision);
}

} // namespace nerith
