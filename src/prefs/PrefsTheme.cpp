#include "prefs/PrefsTheme.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "prefs/PrefsFonts.h"
#include "prefs/PrefsHelp.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/Program.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

namespace nerith::prefs {

namespace {
// The red of the dark shade: the shade is told by it.
constexpr int kDarkRed = 212;
// The button face of the classic look, RGB(212, 208, 200) with red in the lowest byte.
constexpr quint32 kClassicButtonFace = 13160660;

const QString kAutoOff = QStringLiteral("Auto Theme Disabled - Click to Enable");
const QString kAutoOn = QStringLiteral("Auto Theme Enabled - Click to Disable");
} // namespace

PrefsTheme::PrefsTheme(planetPrefs &window, WidgetContext &context, quint32 &lastButtonFaceColour)
    : window_(window)
    , context_(context)
    , lastButtonFaceColour_(lastButtonFaceColour) {}

void PrefsTheme::setEntry(const char *name, const QString &caption) {
    window_.help().menuEntry(QLatin1String(name))->setText(caption);
}

void PrefsTheme::adjustPrefsTheme() {
    if (context_.store.value(&Settings::skinTheme) == u"dark")
        setDarkShade();
    else
        setLightShade();
}

bool PrefsTheme::darkShade() const {
    return window_.help().menuEntry(QStringLiteral("mnuDark"))->isChecked();
}

void PrefsTheme::setDarkShade() {
    setThemeShade(212, 208, 199);
}

void PrefsTheme::setLightShade() {
    setThemeShade(240, 240, 240);
}

// The name of the shade is set first, so that the shade writes the name of what it shows.
void PrefsTheme::setModernThemeColours() {
    window_.step("setModernThemeColours", [&] {
        const bool classic = context_.services.buttonFaceColour() == kClassicButtonFace;
        context_.store.setValue(&Settings::skinTheme,
                                classic ? QStringLiteral("dark") : QStringLiteral("light"));
        if (classic)
            setDarkShade();
        else
            setLightShade();
    });
}

void PrefsTheme::setThemeColour() {
    window_.step("setThemeColour", [&] {
        SystemServices &services = context_.services;
        const bool themed = services.themeActive();
        if (themed) {
            setModernThemeColours();
        } else {
            context_.store.setValue(&Settings::skinTheme, QStringLiteral("dark"));
            setDarkShade();
        }
        setEntry("mnuDark", themed ? QStringLiteral("Dark Theme Enable")
                                   : QStringLiteral("Dark Theme Enabled"));
        setEntry("mnuLight", themed ? QStringLiteral("Light Theme Enabled")
                                    : QStringLiteral("Light Theme Enable"));
        lastButtonFaceColour_ = services.buttonFaceColour();
    });
}

// Nothing is redrawn while the system's look stays as it was.
void PrefsTheme::themeTimer_Timer() {
    window_.step("themeTimer_Timer", [&] {
        if (following_ && context_.services.buttonFaceColour() != lastButtonFaceColour_)
            setThemeColour();
    });
}

void PrefsTheme::chooseShade(bool dark) {
    setEntry("mnuAuto", kAutoOff);
    window_.help().menuEntry(QStringLiteral("mnuAuto"))->setChecked(false);
    setEntry("mnuDark",
             dark ? QStringLiteral("Dark Theme Enabled") : QStringLiteral("Dark Theme Enable"));
    setEntry("mnuLight",
             dark ? QStringLiteral("Light Theme Enable") : QStringLiteral("Light Theme Enabled"));
    following_ = false;
    context_.store.setValue(&Settings::skinTheme,
                            dark ? QStringLiteral("dark") : QStringLiteral("light"));
    if (dark)
        setDarkShade();
    else
        setLightShade();
}

void PrefsTheme::mnuLight_Click() {
    window_.step("mnuLight_Click", [&] { chooseShade(false); });
}

void PrefsTheme::mnuDark_Click() {
    window_.step("mnuDark_Click", [&] { chooseShade(true); });
}

// The message comes first; the menu changes once the user has closed it.
void PrefsTheme::mnuAuto_Click() {
    window_.step("mnuAuto_Click", [&] {
        QAction *autoEntry = window_.help().menuEntry(QStringLiteral("mnuAuto"));
        if (following_) {
            context_.services.messageBox(
                QStringLiteral("Automatic Theme Selection is now Disabled"), programTitle(),
                MsgIcon::None, MsgButtons::Ok);
            autoEntry->setText(kAutoOff);
            autoEntry->setChecked(false);
            following_ = false;
        } else {
            context_.services.messageBox(
                QStringLiteral("Auto Theme Selection Enabled. If the o/s theme changes the "
                               "utility should automatically skin the utility to suit the "
                               "theme."),
                programTitle(), MsgIcon::None, MsgButtons::Ok);
            autoEntry->setText(kAutoOn);
            autoEntry->setChecked(true);
            following_ = true;
            setThemeColour();
        }
    });
}

// Each step on its own, so that one control that refuses a colour does not stop the others.
void PrefsTheme::setThemeShade(int red, int green, int blue) {
    ErrorTrap trap = window_.trap("setThemeShade");
    shade_ = QColor(red, green, blue);
    trap.step([&] { refreshPalettes(); });
    trap.step([&] {
        const bool dark = red == kDarkRed;
        window_.help().menuEntry(QStringLiteral("mnuDark"))->setChecked(dark);
        window_.help().menuEntry(QStringLiteral("mnuLight"))->setChecked(!dark);
        if (dark)
            window_.setIconImagesDark();
        else
            window_.setIconImagesLight();
    });
    trap.step([&] {
        context_.store.set(&Settings::skinTheme, context_.store.value(&Settings::skinTheme));
    });
}

// The colours of the window come from two choices, the shade and the font's colour; every
// control is given the roles that are its own, and follows the window in the rest.
void PrefsTheme::refreshPalettes() {
    if (shade_.isValid()) {
        // The window and its buttons, check boxes, labels and frames take the shade.
        QPalette shaded;
        shaded.setColor(QPalette::Window, shade_);
        shaded.setColor(QPalette::Button, shade_);
        window_.setPalette(shaded);
    }
    auto *about = window_.control<QPlainTextEdit>(Ctl::txtAboutText);
    const QColor &text = window_.fonts().textColour();
    for (QWidget *w : window_.findChildren<QWidget *>()) {
        QPalette own;
        // Lists and the captions of the tab buttons draw their text as buttons do.
        if (text.isValid() && PrefsFonts::isTextControl(w) && !qobject_cast<QPushButton *>(w)) {
            own.setColor(QPalette::WindowText, text);
            own.setColor(QPalette::Text, text);
            own.setColor(QPalette::ButtonText, text);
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

} // namespace nerith::prefs
