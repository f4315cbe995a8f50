#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include "prefs/PrefsControls.h"
#include "prefs/TwipsGeometry.h"
#include "system/ErrorTrap.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;

namespace nerith {

class Placement;
class cfMain;
class cwPlanet;
class MenuForm;
class WidgetForm;

namespace prefs {
class PrefsBinder;
class TabButton;
} // namespace prefs

// The preferences window: eight tabs of controls that show the settings, the row of icon
// buttons that switches between them, and the window's own place on the screen. Its controls
// are made from the control table; loading it (Form_Load) fills them from the settings.
class planetPrefs : public QWidget {
    Q_OBJECT
public:
    // What the window asks of the program around it.
    struct Hooks {
        std::function<cfMain *()> windows; // the widget's windows; null while there are none
        std::function<MenuForm &()> menuForm;
        std::function<void()> unload; // the window asks to be unloaded (closed by the user)
        std::function<void()> adjustMainControls; // applies the settings to the widget
        std::function<void()> reload;             // unloads the window and loads it afresh
    };

    // `lastButtonFaceColour` outlives the window: the system's button face seen when a shade was
    // last chosen automatically.
    planetPrefs(WidgetContext &context, Placement &placement, Hooks hooks,
                quint32 &lastButtonFaceColour);
    ~planetPrefs() override;

    // The opening sequence, and the unload that saves the window's position. The owner calls
    // them (Preferences), never the window itself.
    void Form_Load();
    void Form_Unload();
    // Loaded, in its normal state and visible.
    bool IsVisible() const;
    bool prefsLoaded() const { return prefsLoaded_; }

    // Controls by name, as the control and tab tables name them.
    QWidget *control(const QString &name) const { return controls_.value(name); }
    template <typename T> T *control(const char *name) const {
        return qobject_cast<T *>(control(QLatin1String(name)));
    }
    prefs::TabButton *tabButton(prefs::Tab tab) const;
    QGroupBox *contentFrame(prefs::Tab tab) const;
    const prefs::TwipsGeometry &twips() const { return twips_; }
    prefs::PrefsBinder &binder() const { return *binder_; }

    // Filling (PrefsFilling.cpp).
    void populatePrefsComboBoxes();
    void adjustPrefsControls();

    // The window's place, in twips, its frame included (PrefsPosition.cpp).
    void readPrefsPosition();
    void writePrefsPosition();
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    // Puts the window in the middle of the primary screen on the axes asked for.
    void centre(bool across, bool down);
    // Centres again, with its frame, a window that was centred before it had one.
    void centreOnceFramed();

    // Tabs, icons and the About tab (PrefsTabs.cpp).
    void positionPrefsFramesButtons();
    void showLastTab();
    void picButtonMouseUpEvent(prefs::Tab tab);
    void clearBorderStyle();
    void setframeHeights();
    void setIconImagesDark();
    void setIconImagesLight();
    void loadPrefsAboutText();
    int iconResolution() const { return iconResolution_; }
    // The client height that fits the tab shown; 0 until a tab has been shown.
    int prefsCurrentHeight() const { return prefsCurrentHeight_; }

    // The theme (PrefsTheme.cpp).
    void adjustPrefsTheme();
    void setThemeShade(int red, int green, int blue);
    void setModernThemeColours();
    void setThemeColour();
    void themeTimer_Timer();
    void mnuLight_Click();
    void mnuDark_Click();
    void mnuAuto_Click();
    // Whether the dark shade is the one shown, as its menu entry's check mark says.
    bool darkShade() const;

    // Corner resizing (PrefsResize.cpp).
    void chkEnableResizing_Click();
    void SaveSizes();
    void ResizeControls();
    bool resizingEnabled() const { return resizingEnabled_; }
    // Picks the tab pictures' size class from the window's width (PrefsTabs.cpp).
    void loadHigherResImages();

    // Applies a font to every text control (PrefsFont.cpp).
    void changeFormFont(const QString &face, int size, bool italic, QRgb colour);
    // The font button and the dialog behind it (PrefsFontDialog.cpp). Each returns whether the
    // user confirmed the dialog; a confirmed choice is copied back into `choice`.
    void btnPrefsFont_Click();
    bool changeFont(bool apply, FontChoice &choice);
    bool displayFontSelector(FontChoice &choice);
    bool fDialogFont(FontChoice &choice);

    // The buttons (PrefsSave.cpp).
    void btnSave_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void btnOpenFile_Click();
    void btnDefaultEditor_Click();
    void btnDonate_Click();
    void btnFacebook_Click();
    void btnUpdate_Click();
    void btnAboutDebugInfo_Click();

    // Tooltips, balloons and the window's menu (PrefsHelp.cpp).
    void setPrefsTooltips();
    QMenu *prefsMnuPopmenu() const { return prefsMnuPopmenu_; }
    QAction *menuEntry(const QString &name) const { return menuEntries_.value(name); }
    void mnuAbout_Click();
    void mnuCoffee_Click();
    void mnuSupport_Click();

    // The handlers of the setting controls that act on the widget (PrefsHandlers.cpp).
    void chkShowTaskbar_Click();
    void chkEnableBalloonTooltips_Click();
    void chkIgnoreMouse_Click();
    void chkGaugeFunctions_Click();
    void cmbScrollWheelDirection_Click();
    void cmbAspectHidden_Click();
    void cmbDebug_Click();
    void cmbWidgetPosition_Click();
    void chkPreventDragging_Click();
    void chkWidgetHidden_Click();
    void sliGaugeSize_Change();
    void sliOpacity_Change();
    void lblGitHub_DblClick();

    QTimer positionTimer;
    QTimer themeTimer; // running while the shade follows the system's look

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createTabs();
    QWidget *createControl(const prefs::ControlRow &row, QWidget *parent);
    void bindControls();
    void connectButtons();
    void watchHelpAndMenus();
    void fillStoredFont();
    void sampleLockedPosition();
    // The widget's window, and the position boxes of the screen's orientation now.
    WidgetForm *widgetForm() const;
    cwPlanet *planet() const;
    std::pair<QLineEdit *, QLineEdit *> orientationBoxes() const;
    // Puts the widget window's position into the orientation's boxes; false without a window.
    bool sampleWidgetPosition();
    void setIconImages(const char *shade);
    void refreshPalettes();
    void setUpThemeTimer();
    void setClientWidth(int twips);
    void showCurrentFontSize();
    void setDarkShade();
    void setLightShade();
    void chooseShade(bool dark);
    void browseFor(const char *procedure, const char *box);
    void buildMenu();
    void popUpMenu(QPoint globalPos);
    void showBalloon(QWidget *owner);
    void showBalloonIf(QWidget *owner, SettingField gate, const char *title, const char *text);
    static QString wrappedTip(const QString &tip);
    // Sets a setting in memory from a check box, as its live handlers do.
    bool takeCheck(const char *box, SettingField field);
    static bool isTextControl(const QWidget *w);
    void layOutVersion();
    // Runs a procedure that reports its own errors by the program's convention.
    template <typename F> bool step(const char *procedure, F &&f) {
        return ErrorTrap(context_.services, {procedure, ModuleKind::Form, "planetPrefs"})
            .step(std::forward<F>(f));
    }

    WidgetContext &context_;
    Placement &placement_;
    Hooks hooks_;
    quint32 &lastButtonFaceColour_;
    prefs::TwipsGeometry twips_;
    std::unique_ptr<prefs::PrefsBinder> binder_;
    QHash<QString, QWidget *> controls_;
    QHash<prefs::Tab, prefs::TabButton *> tabButtons_;
    QHash<prefs::Tab, QGroupBox *> contentFrames_;
    QSet<QObject *> helpOwners_, menuOwners_;
    QMenu *prefsMnuPopmenu_ = nullptr;
    QHash<QString, QAction *> menuEntries_;

    bool prefsLoaded_ = false;
    bool resizingEnabled_ = false;
    bool adjustingSize_ = false;
    // The geometry of every control when corner resizing began, and the window's inside then.
    struct Recorded {
        prefs::TwipsRect rect;
        double fontSize;
    };
    QHash<QWidget *, Recorded> controlPositions_;
    double savedScaleWidth_ = 0, savedScaleHeight_ = 0;
    int prefsCurrentHeight_ = 0;
    int iconResolution_ = 600;
    // The shade of the theme and the colour of the font's text; invalid until chosen.
    QColor shade_, textColour_;
    // The axes on which the window was centred before its frame was known.
    bool centredX_ = false, centredY_ = false;
    // The position last written, so that an unchanged one is not written again.
    QString writtenX_, writtenY_;
};

} // namespace nerith
