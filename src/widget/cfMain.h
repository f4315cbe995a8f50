#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QString>

namespace nerith {

struct WidgetContext;
class SystemServices;
class WidgetForm;
class cwPlanet;
class cwAbout;

// Owns the two windows of the widget display, the planet's window and the About overlay's,
// and handles the planet window's own input: dragging, saving the position on release, the
// double-click command and the keyboard.
class cfMain {
public:
    // What the window asks of the program around it.
    struct Hooks {
        std::function<void()> reload; // F5
        std::function<void()> quit;   // the desktop closes the window
        // Whether a release may save the window's position (not while the preferences show).
        std::function<bool()> maySavePosition;
    };

    cfMain(WidgetContext &context, Hooks hooks);
    ~cfMain();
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
    void planetForm_DblClick();
    void planetForm_KeyDown(int KeyCode, int Shift);
    void getkeypress(int KeyCode, int Shift);

    // The last key press came with a modifier: a double-click then opens the file instead.
    bool shiftPressed() const { return shiftPressed_; }

private:
    WidgetContext &context_;
    Hooks hooks_;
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
