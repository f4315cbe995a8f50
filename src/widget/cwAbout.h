#pragma once

#include <QTimer>

#include "widget/WidgetBase.h"

namespace nerith {

class App;

// The About overlay: the About picture with the version, fading in when opened and out when
// clicked.
class cwAbout : public WidgetEvents {
public:
    explicit cwAbout(App &app);

    WidgetBase &Widget() { return W; }
    WidgetCollection &Widgets() { return W.Widgets(); }

    double opacity() const { return opacity_; }
    void setOpacity(double newValue) { opacity_ = newValue; }
    bool show() const { return show_; }
    void setShow(bool newValue);

    void Draw(DrawingContext &CC, double dx, double dy, double mOpacity);
    void W_Paint(DrawingContext &CC, double xAbs, double yAbs, double dx_Aligned,
                 double dy_Aligned) override;
    void W_MouseDown(int Button, int Shift) override;

    void tmrFadeIn_Timer();
    void tmrFadeOut_Timer();
    QTimer tmrFadeIn, tmrFadeOut;

    // The version line: the visible words pushed right by leading blanks.
    static QString versionText();

private:
    App &app_;
    WidgetBase W;
    double opacity_ = 0;
    bool show_ = false;
    int imageLeft = 0, imageTop = 0;
};

// Opens the About overlay in the middle of the screen.
void aboutClickEvent(App &app);

} // namespace nerith
