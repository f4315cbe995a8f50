#pragma once

#include <memory>
#include <utility>

#include <QWidget>

#include "prefs/PrefsControls.h"
#include "prefs/TextFit.h"
#include "prefs/TwipsGeometry.h"
#include "system/ErrorTrap.h"

class QGroupBox;
class QScrollArea;

namespace nerith {

struct WidgetContext;
class Placement;

namespace prefs {
class CornerResize;
class PrefsBinder;
class PrefsFonts;
class PrefsHelp;
class PrefsLive;
class PrefsPosition;
class PrefsTheme;
class TabButton;
} // namespace prefs

// The preferences window, as its errors name it.
inline constexpr ErrorModule kPrefsModule{ModuleKind::Form, "planetPrefs"};

// The preferences window: eight tabs of controls that show the settings, the row of icon
// buttons that switches between them, and Save, Close and Help. Its controls are made from the
// control table; loading it (Form_Load) fills them from the settings. The theme, corner
// resizing, the window's place, the fonts, the help and the live controls are parts of their
// own that the window holds.
class planetPrefs : public QWidget {
    Q_OBJECT
public:
    // `lastButtonFaceColour` outlives the window: the system's button face seen when a shade was
    // last chosen automatically.
    planetPrefs(WidgetContext &context, Placement &placement, quint32 &lastButtonFaceColour);
    ~planetPrefs() override;

    // The opening sequence, and the unload that saves the window's position. The owner calls
    // them (Preferences), never the window itself.
    void Form_Load();
    void Form_Unload();
    // Loaded, in its normal state and visible.
    bool IsVisible() const;
    bool prefsLoaded() const { return prefsLoaded_; }

    // Controls by their names in the control table.
    QWidget *control(prefs::Ctl id) const { return controls_[std::size_t(id)]; }
    template <typename T> T *control(prefs::Ctl id) const { return qobject_cast<T *>(control(id)); }
    prefs::TabButton *tabButton(prefs::Tab tab) const;
    QGroupBox *contentFrame(prefs::Tab tab) const;
    // The frame inside a tab's captioned frame that holds its controls; null for About.
    QWidget *innerFrame(prefs::Tab tab) const;
    prefs::TwipsGeometry &twips() { return twips_; }
    const prefs::TwipsGeometry &twips() const { return twips_; }

    // The window's inside, where the controls stand: the design's size in the fixed layout,
    // which scrolls in the window where the work area is shorter than it; the window's own size
    // while the corner resizes it.
    QWidget *canvas() const { return canvas_; }
    QScrollArea *scroller() const { return scroller_; }
    QSize clientSize() const;
    void setClientWidth(int pixels);
    void setClientHeight(int pixels);
    // Sizes the window to its inside, as far as the work area of its screen allows.
    void fitToWorkArea();
    bool scrolling() const;

    // The window's parts.
    prefs::PrefsBinder &binder() const { return *binder_; }
    prefs::PrefsLive &live() const { return *live_; }
    prefs::PrefsTheme &theme() const { return *theme_; }
    prefs::CornerResize &resizer() const { return *resizer_; }
    prefs::PrefsPosition &position() const { return *position_; }
    prefs::PrefsFonts &fonts() const { return *fonts_; }
    prefs::PrefsHelp &help() const { return *help_; }
    prefs::TextFit &textFit() { return fit_; }

    // Filling (PrefsFilling.cpp).
    void populatePrefsComboBoxes();
    void adjustPrefsControls();

    // Tabs, icons and the About tab (PrefsTabs.cpp).
    void positionPrefsFramesButtons();
    void showLastTab();
    void picButtonMouseUpEvent(prefs::Tab tab);
    void clearBorderStyle();
    void setframeHeights();
    void setIconImagesDark();
    void setIconImagesLight();
    // Picks the tab pictures' size class from the pixels the screen shows them with: the
    // window's width while corner resizing is on, and the screen's density.
    void loadHigherResImages();
    void loadPrefsAboutText();
    void layOutVersion();
    int iconResolution() const { return iconResolution_; }
    // The window's height that fits the tab shown; 0 until a tab has been shown.
    int prefsCurrentHeight() const { return prefsCurrentHeight_; }

    // The buttons (PrefsButtons.cpp).
    void btnSave_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void btnOpenFile_Click();
    void btnDefaultEditor_Click();
    void btnDonate_Click();
    void btnFacebook_Click();
    void btnUpdate_Click();
    void btnAboutDebugInfo_Click();
    // The user changed something: Save is there for it.
    void enableSave();

    // Runs a procedure that reports its own errors by the program's convention.
    template <typename F> bool step(const char *procedure, F &&f) const {
        return trap(procedure).step(std::forward<F>(f));
    }
    ErrorTrap trap(const char *procedure, std::optional<int> line = std::nullopt) const;

Q_SIGNALS:
    // Close: the owner unloads the window.
    void closeRequested();
    // Corner resizing switched off: the owner loads the window afresh.
    void reloadRequested();
    // Save has written the settings: the widget and its menu are to apply them.
    void saved();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void createTabs();
    void createControls();
    QWidget *createControl(const prefs::ControlRow &row, QWidget *parent);
    void nameForAssistiveTechnology(const prefs::ControlRow &row, QWidget *widget);
    void connectHandler(const prefs::ControlRow &row, QWidget *widget);
    void runPrelude(prefs::Prelude prelude);
    void sampleLockedPosition();
    void setIconImages(const char *shade);
    int wantedIconResolution() const;
    void browseFor(const char *procedure, prefs::Ctl box);

    WidgetContext &context_;
    Placement &placement_;
    prefs::TwipsGeometry twips_;
    QScrollArea *scroller_;
    QWidget *canvas_;
    QSize clientDesign_;
    std::vector<QWidget *> controls_;
    struct TabParts {
        prefs::TabButton *button = nullptr;
        QGroupBox *frame = nullptr;
        QWidget *inner = nullptr;
    };
    std::vector<TabParts> tabs_;
    std::unique_ptr<prefs::PrefsBinder> binder_;
    std::unique_ptr<prefs::PrefsLive> live_;
    std::unique_ptr<prefs::PrefsFonts> fonts_;
    std::unique_ptr<prefs::PrefsTheme> theme_;
    std::unique_ptr<prefs::CornerResize> resizer_;
    std::unique_ptr<prefs::PrefsPosition> position_;
    std::unique_ptr<prefs::PrefsHelp> help_;
    prefs::TextFit fit_{*this};

    bool prefsLoaded_ = false;
    int prefsCurrentHeight_ = 0;
    int iconResolution_ = 600;
};

} // namespace nerith
