#include <QApplication>

#include "app/App.h"
#include "system/Platform.h"
#include "system/QtSystemServices.h"

// Main: the command line after the program name is one text, as the unhide request expects.
int main(int argc, char *argv[]) {
    nerith::platform::preferPlaceableWindows();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nerith"));
    QApplication::setQuitOnLastWindowClosed(false);

    nerith::QtSystemServices services;
    nerith::App app(services, {QApplication::arguments().mid(1).join(u' '),
                               QApplication::applicationDirPath(), true});
    return app.main_routine();
}
