#include <QApplication>

#include "app/App.h"
#include "system/QtSystemServices.h"

// Main: the command line after the program name is one text, as the unhide request expects.
int main(int argc, char *argv[]) {
#ifdef Q_OS_LINUX
    // Wayland does not let a client place its own window; XWayland does.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nerith"));
    QApplication::setQuitOnLastWindowClosed(false);

    nerith::QtSystemServices services;
    nerith::App app(services, {QApplication::arguments().mid(1).join(u' '),
                               QApplication::applicationDirPath(), true});
    return app.main_routine();
}
