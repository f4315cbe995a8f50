#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

namespace nerith {

struct WidgetContext;
class SystemServices;
class WidgetForm;
class cwPlanet;
class cwAbout;

// Asked when a drag of the widget ends whether its position may be saved now (not while the
// preferences show).
class PositionSaveGate {
public:
    virtual bool maySavePosition() const = 0;

protected:
    ~PositionSaveGate() = default;
};

// Owns the two windows of the widget display, the planet's window and the About overlay's,
// and handles the planet window's own input: dragging, saving the position on release, the
// double-click command and the keyboard, and the window manager's moves. A receiver of its requests
// may unload it: its owner deletes it later, never from inside one of its handlers.
class cfMain : public QObject {
    Q_OBJECT
public:
    cfMain(WidgetContext &context, const PositionSaveGate &gate);
    ~cfMain() override;
    cfMain(const cfMain &) = delete;
    cfMain &operator=(const cfMain &) = delete;

    WidgetForm *planetForm() const;
    WidgetForm *aboutForm() const;
    cwPlanet *planetWidget() const { return planetWidget_.get(); }
    cwAbout *aboutWidget() const { return aboutWidget_.get(); }

    void InitAndShowAsFreeForm(int X, int Y, const QString &Caption);
    void setWindowZordering();
    void setMainTooltips();
    void ChangeToolTipWidgetDefaultSettings();

    // Unloads the About window and then the widget window, and lets go of both.
    void unloadForms();

    void planetForm_MouseMove(int Button, int Shift, double X, double Y);
    void planetForm_MouseUp(int Button, int Shift, double X, double Y);
    void planetForm_MovedByOthers();
    void planetForm_DblClick();
    void planetForm_KeyDown(int KeyCode, int Shift);
    void getkeypress(int KeyCode, int Shift);

    // The last key press came with a modifier: a double-click then opens the file instead.
    bool shiftPressed() const { return shiftPressed_; }

Q_SIGNALS:
    void reloadRequested(); // F5
    // The desktop closes the window: the widget closes as its menu's Close does, so that the
    // program never runs on without a window.
    void quitRequested();

private:
    WidgetContext &context_;
    const PositionSaveGate &gate_;
    QPointer<WidgetForm> planetForm_;
    QPointer<WidgetForm> aboutForm_;
    std::unique_ptr<cwPlanet> planetWidget_;
    std::unique_ptr<cwAbout> aboutWidget_;
    float grabX_ = 0, grabY_ = 0;
    bool shiftPressed_ = false;
};

// The double-click command with its placeholders (%userprofile%, %systemroot%, in these
// letters only) taken by the environment's values, each as it stands for the shell.
QString expandedCommand(SystemServices &services, const QString &command);

} // namespace nerith
