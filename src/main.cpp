#include <QApplication>
#include <cstdio>

#include "app/App.h"
#include "app/CommandLine.h"
#include "system/DisplayWatch.h"
#include "system/Platform.h"
#include "system/QtSystemServices.h"
#include "system/SessionEnd.h"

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

// Main: help, version and the unhide request need no display; the widget needs one, and without
// it the program says so in one line.
int main(int argc, char *argv[]) {
    // A logout or a closed terminal from the first moment on ends the widget in order.
    nerith::SessionEnd::catchSignals();
    // Read before QApplication, which takes its own options out of argv.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    switch (nerith::parseCommandLine(arguments).action) {
    case nerith::CommandLine::Action::PrintHelp:
        return print(nerith::usageText());
    case nerith::CommandLine::Action::PrintVersion:
        return print(nerith::versionText());
    case nerith::CommandLine::Action::RequestUnhide:
        return nerith::App::handleUnhideMode(nerith::platform::appDataFolder());
    case nerith::CommandLine::Action::StartWidget:
        break;
    }

    nerith::DisplayWatch displayWatch;
    nerith::platform::preferPlaceableWindows();
    nerith::platform::sendPicturesOverTheConnection();
    QApplication application(argc, argv);
    displayWatch.connected();
    QApplication::setApplicationName(QStringLiteral("Nerith"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString programFolder = QApplication::applicationDirPath();
    nerith::QtSystemServices services(programFolder);
    nerith::App app(services, {programFolder, true});
    displayWatch.whenLost([&app] { app.commitData(); });
    nerith::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &nerith::SessionEnd::ended, [&app] { app.Form_Unload(); });
    return app.main_routine();
}
