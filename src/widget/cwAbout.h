#pragma once

#include <QPointer>
#include <QTimer>

#include "widget/WidgetBase.h"

namespace nerith {

struct WidgetContext;

// The About overlay: the About picture with the version, fading in when opened and out when
// clicked.
class cwAbout : public WidgetEvents {
public:
    cwAbout(WidgetContext &context, WidgetForm &form);

    WidgetBase &Widget() { return W; }
    WidgetCollection &Widgets() { return W.Widgets(); }

    double opacity() const { return opacity_; }
    void setOpacity(double newValue) { opacity_ = newValue; }
    bool show() const { return show_; }
    void setShow(bool newValue);

    // Shows the overlay in the middle of the primary screen and starts the fade-in.
    void open();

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
    WidgetContext &context_;
    QPointer<WidgetForm> form_;
    WidgetBase W;
    double opacity_ = 0;
    bool show_ = false;
};

} // namespace nerith
