#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "prefs/planetPrefs.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "widget/WidgetContext.h"

// The window's two shades: the classic grey ("dark") and the near-white of the modern look
// ("light"), each with its set of tab icons.

namespace nerith {

namespace {
constexpr ErrorSite kShadeSite{"setThemeShade", ModuleKind::Form, "planetPrefs"};
// The red of the dark shade: the shade is told by it.
constexpr int kDarkRed = 212;
} // namespace

void planetPrefs::adjustPrefsTheme() {
    if (context_.store.value(&Settings::skinTheme) == u"dark")
        setThemeShade(212, 208, 199);
    else
        setThemeShade(240, 240, 240);
}

// Each step on its own, so that one control that refuses a colour does not stop the others.
void planetPrefs::setThemeShade(int red, int green, int blue) {
    ErrorTrap trap(context_.services, kShadeSite);
    shade_ = QColor(red, green, blue);
    trap.step([&] { refreshPalettes(); });
    trap.step([&] {
        if (red == kDarkRed)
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
