#include <QGuiApplication>
#include <QPalette>

#include "system/QtSystemServices.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <uxtheme.h>
#endif

namespace nerith {

#ifdef Q_OS_WIN

bool QtSystemServices::themeActive() {
    return IsThemeActive();
}

quint32 QtSystemServices::buttonFaceColour() {
    return GetSysColor(COLOR_BTNFACE);
}

#else

// Every desktop here draws with a theme; its palette's button colour is the button face.
bool QtSystemServices::themeActive() {
    return true;
}

quint32 QtSystemServices::buttonFaceColour() {
    const QColor face = QGuiApplication::palette().color(QPalette::Button);
    return quint32(face.red()) | quint32(face.green()) << 8 | quint32(face.blue()) << 16;
}

#endif

} // namespace nerith
