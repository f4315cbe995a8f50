#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/Program.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

// The window's two shades: the classic grey ("dark") and the near-white of the modern look
// ("light"), each with its set of tab icons.

namespace nerith {

namespace {
constexpr ErrorSite kShadeSite{"setThemeShade", ModuleKind::Form, "planetPrefs"};
// The red of the dark shade: the shade is told by it.
constexpr int kDarkRed = 212;
// The button face of the classic look, RGB(212, 208, 200) with red in the lowest byte.
constexpr quint32 kClassicButtonFace = 13160660;
constexpr int kThemeIntervalMs = 10000;

const QString kAutoOff = QStringLiteral("Auto Theme Disabled - Click to Enable");
const QString kAutoOn = QStringLiteral("Auto Theme Enabled - Click to Disable");
} // namespace

void planetPrefs::setUpThemeTimer() {
    themeTimer.setInterval(kThemeIntervalMs);
    themeTimer.setTimerType(Qt::CoarseTimer);
    connect(&themeTimer, &QTimer::timeout, this, [this] { themeTimer_Timer(); });
}

void planetPrefs::adjustPrefsTheme() {
    if (context_.store.value(&Settings::skinTheme) == u"dark")
        setDarkShade();
    else
        setLightShade();
}

bool planetPrefs::darkShade() const {
    return menuEntry(QStringLiteral("mnuDark"))->isChecked();
}

void planetPrefs::setDarkShade() {
    setThemeShade(212, 208, 199);
}

void planetPrefs::setLightShade() {
    setThemeShade(240, 240, 240);
}

// The name of the shade is set first, so that the shade writes the name of what it shows.
void planetPrefs::setModernThemeColours() {
    step("setModernThemeColours", [&] {
        const bool classic = context_.services.buttonFaceColour() == kClassicButtonFace;
        context_.store.setValue(&Settings::skinTheme,
                                classic ? QStringLiteral("dark") : QStringLiteral("light"));
        if (classic)
            setDarkShade();
        else
            setLightShade();
    });
}

void planetPrefs::setThemeColour() {
    step("setThemeColour", [&] {
        SystemServices &services = context_.services;
        const bool themed = services.themeActive();
        if (themed) {
            setModernThemeColours();
        } else {
            context_.store.setValue(&Settings::skinTheme, QStringLiteral("dark"));
            setDarkShade();
        }
        menuEntry(QStringLiteral("mnuDark"))
            ->setText(themed ? QStringLiteral("Dark Theme Enable")
                             : QStringLiteral("Dark Theme Enabled"));
        menuEntry(QStringLiteral("mnuLight"))
            ->setText(themed ? QStringLiteral("Light Theme Enabled")
                             : QStringLiteral("Light Theme Enable"));
        lastButtonFaceColour_ = services.buttonFaceColour();
    });
}

// Nothing is redrawn while the system's look stays as it was.
void planetPrefs::themeTimer_Timer() {
    step("themeTimer_Timer", [&] {
        if (context_.services.buttonFaceColour() != lastButtonFaceColour_)
            setThemeColour();
    });
}

void planetPrefs::chooseShade(bool dark) {
    QAction *autoEntry = menuEntry(QStringLiteral("mnuAuto"));
    autoEntry->setText(kAutoOff);
    autoEntry->setChecked(false);
    menuEntry(QStringLiteral("mnuDark"))
        ->setText(dark ? QStringLiteral("Dark Theme Enabled")
                       : QStringLiteral("Dark Theme Enable"));
    menuEntry(QStringLiteral("mnuLight"))
        ->setText(dark ? QStringLiteral("Light Theme Enable")
                       : QStringLiteral("Light Theme Enabled"));
    themeTimer.stop();
    context_.store.setValue(&Settings::skinTheme,
                            dark ? QStringLiteral("dark") : QStringLiteral("light"));
    if (dark)
        setDarkShade();
    else
        setLightShade();
}

void planetPrefs::mnuLight_Click() {
    step("mnuLight_Click", [&] { chooseShade(false); });
}

void planetPrefs::mnuDark_Click() {
    step("mnuDark_Click", [&] { chooseShade(true); });
}

// The message comes first; the menu changes once the user has closed it.
void planetPrefs::mnuAuto_Click() {
    step("mnuAuto_Click", [&] {
        QAction *autoEntry = menuEntry(QStringLiteral("mnuAuto"));
        if (themeTimer.isActive()) {
            context_.services.messageBox(
                QStringLiteral("Automatic Theme Selection is now Disabled"), programTitle(),
                MsgIcon::None, MsgButtons::Ok);
            autoEntry->setText(kAutoOff);
            autoEntry->setChecked(false);
            themeTimer.stop();
        } else {
            context_.services.messageBox(
                QStringLiteral("Auto Theme Selection Enabled. If the o/s theme changes the "
                               "utility should automatically skin the utility to suit the "
                               "theme."),
                programTitle(), MsgIcon::None, MsgButtons::Ok);
            autoEntry->setText(kAutoOn);
            autoEntry->setChecked(true);
            themeTimer.start();
            setThemeColour();
        }
    });
}

// Each step on its own, so that one control that refuses a colour does not stop the others.
void planetPrefs::setThemeShade(int red, int green, int blue) {
    ErrorTrap trap(context_.services, kShadeSite);
    shade_ = QColor(red, green, blue);
    trap.step([&] { refreshPalettes(); });
    trap.step([&] {
        const bool dark = red == kDarkRed;
        menuEntry(QStringLiteral("mnuDark"))->setChecked(dark);
        menuEntry(QStringLiteral("mnuLight"))->setChecked(!dark);
        if (dark)
            setIconImagesDark();
        else
            setIconImagesLight();
    });
    trap.step([&] {
        context_.store.set(&Settings::skinTheme, context_.store.value(&Settings::skinTheme));
    });
}

// The colours of the window come from two choices, the shade and the font's colour; every
// control is given the roles that are its own, and follows the window in the rest.
void planetPrefs::refreshPalettes() {
    if (shade_.isValid()) {
        // The window and its buttons, check boxes, labels and frames take the shade.
        QPalette window;
        window.setColor(QPalette::Window, shade_);
        window.setColor(QPalette::Button, shade_);
        setPalette(window);
    }
    auto *about = control<QPlainTextEdit>("txtAboutText");
    for (QWidget *w : findChildren<QWidget *>()) {
        QPalette own;
        if (textColour_.isValid() && isTextControl(w) && !qobject_cast<QPushButton *>(w)) {
            own.setColor(QPalette::WindowText, textColour_);
            own.setColor(QPalette::Text, textColour_);
        }
        // Lists draw with the button colour but keep the system's; text boxes keep their
        // background, except the About text, which lies on the window.
        if (qobject_cast<QComboBox *>(w))
            own.setColor(QPalette::Button, QApplication::palette().color(QPalette::Button));
        if (w == about && shade_.isValid())
            own.setColor(QPalette::Base, shade_);
        w->setPalette(own);
    }
}

} // namespace nerith
