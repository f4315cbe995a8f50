#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "prefs/planetPrefs.h"
#include "widget/cfMain.h"

namespace nerith {

// Owns the preferences window: loads it on first use (hidden, filled from the settings),
// opens it for the user, and unloads it. While it shows, a drag of the widget is not saved.
class Preferences : public QObject, public PositionSaveGate {
    Q_OBJECT
public:
    Preferences(WidgetContext &context, Placement &placement);
    ~Preferences() override;
    Preferences(const Preferences &) = delete;
    Preferences &operator=(const Preferences &) = delete;

    planetPrefs *window() const { return window_.get(); }
    // Start-up and reload: forgets the system look last seen.
    void reset() { lastButtonFaceColour_ = 0; }
    // Start-up: the window is made when it is first shown; what its loading does to the widget
    // happens here, from the settings. Nothing when the window is loaded already.
    void loadWithoutWindow();
    // Loads the window without showing it; nothing when it is loaded already.
    planetPrefs &load();
    // Unloads the window, which saves its position; nothing when it is not loaded.
    void unload();
    // Writes the window's place now, as its unloading does; nothing when it is not loaded.
    void writePosition();
    // Unloads the window and loads it afresh, showing it again if it was showing.
    void reload();
    bool IsVisible() const { return window_ && window_->IsVisible(); }
    bool maySavePosition() const override { return !IsVisible(); }

    // Opens the window for the user where it was left, or beside the widget, and always where
    // its title bar can be reached.
    void makeProgramPreferencesAvailable();

Q_SIGNALS:
    // Save has written the settings: the widget and its menu are to apply them.
    void saved();

private:
    WidgetContext &context_;
    Placement &placement_;
    quint32 lastButtonFaceColour_ = 0;
    // The window may be unloaded from one of its own handlers; it is deleted afterwards.
    struct DeleteLater {
        void operator()(planetPrefs *window) const;
    };
    std::unique_ptr<planetPrefs, DeleteLater> window_;
};

} // namespace nerith
