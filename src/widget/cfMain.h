#pragma once

#include <memory>

#include <QPointer>
#include <QString>

namespace nerith {

class App;
class WidgetForm;
class cwPlanet;
class cwAbout;

// Owns the two windows of the widget display, the planet's window and the About overlay's,
// and handles the planet window's own input: dragging, saving the position on release, the
// double-click command and the keyboard.
class cfMain {
public:
    explicit cfMain(App &app);
    ~cfMain();
    cfMain(const cfMain &) = delete;
    cfMain &operator=(const cfMain &) = delete;

    WidgetForm *planetForm() const { return planetForm_; }
    WidgetForm *aboutForm() const { return aboutForm_; }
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

private:
    App &app_;
    QPointer<WidgetForm> planetForm_;
    QPointer<WidgetForm> aboutForm_;
    std::unique_ptr<cwPlanet> planetWidget_;
    std::unique_ptr<cwAbout> aboutWidget_;
    float grabX = 0, grabY = 0;
};

// The position text the settings file keeps: a blank before a number that is not negative.
QString positionText(int value);

} // namespace nerith
