#pragma once

#include <QColor>
#include <QObject>

namespace nerith {

class planetPrefs;
struct WidgetContext;

namespace prefs {

// The window's two shades: the classic grey ("dark") and the near-white of the modern look
// ("light"), each with its set of tab icons, chosen from the window's menu or following the
// system's look while automatic selection is on.
class PrefsTheme : public QObject {
    Q_OBJECT
public:
    // `lastButtonFaceColour` outlives the window: the button face last seen by the automatic
    // selection.
    PrefsTheme(planetPrefs &window, WidgetContext &context, quint32 &lastButtonFaceColour);

    void adjustPrefsTheme();
    void setThemeShade(int red, int green, int blue);
    void setModernThemeColours();
    void setThemeColour();
    // The system's look may have changed: the desktop tells the window so (a change of theme,
    // of the system's colours, of the application's palette); nothing polls for it.
    void themeTimer_Timer();
    void mnuLight_Click();
    void mnuDark_Click();
    void mnuAuto_Click();
    // Stops following the system's look (the window closes).
    void stopFollowing() { following_ = false; }

    // Whether the dark shade is the one shown, as its menu entry's check mark says.
    bool darkShade() const;
    // Whether the shade follows the system's look.
    bool following() const { return following_; }
    // Gives every control the colours that are its own: the shade and the font's colour.
    void refreshPalettes();

private:
    void setDarkShade();
    void setLightShade();
    void chooseShade(bool dark);
    void setEntry(const char *name, const QString &caption);

    planetPrefs &window_;
    WidgetContext &context_;
    quint32 &lastButtonFaceColour_;
    bool following_ = false;
    QColor shade_; // invalid until a shade is applied
};

} // namespace prefs
} // namespace nerith
