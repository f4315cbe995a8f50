#include <QApplication>
#include <cstdio>

#include "app/App.h"
#include "app/CommandLine.h"
#include "system/Platform.h"
#include "system/QtSystemServices.h"

namespace {

// A text that did not reach its reader is a failure, as with a full disk or a closed pipe.
int print(const QString &text) {
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fputs(bytes.constData(), stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fputs("nerith: cannot write to standard output\n", stderr);
    return 1;
}

} // namespace

// Main: the command line after the program name is one text, as the unhide request expects.
int main(int argc, char *argv[]) {
    // Read before QApplication, which takes its own options out of argv; help and version need
    // no display, window or settings file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const nerith::CommandLine commandLine = nerith::parseCommandLine(arguments);
    switch (commandLine.action) {
    case nerith::CommandLine::Action::PrintHelp:
        return print(nerith::usageText());
    case nerith::CommandLine::Action::PrintVersion:
        return print(nerith::versionText());
    case nerith::CommandLine::Action::StartWidget:
        break;
    }

    nerith::platform::preferPlaceableWindows();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nerith"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString programFolder = QApplication::applicationDirPath();
    nerith::QtSystemServices services(programFolder);
    nerith::App app(services, {commandLine.argumentText, programFolder, true});
    return app.main_routine();
}
