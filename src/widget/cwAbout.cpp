#include "widget/cwAbout.h"

#include "app/App.h"
#include "app/Program.h"
#include "placement/ScreenGeometry.h"
#include "widget/DrawingContext.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::ClassModule, "cwAbout"};
}
constexpr double kFadeStep = 0.05;
constexpr int kLabelTop = 16, kLabelMargin = 16;

WidgetForm *aboutForm(App &app) {
    return app.widgetWindows() ? app.widgetWindows()->aboutForm() : nullptr;
}
} // namespace

cwAbout::cwAbout(App &app)
    : app_(app)
    , W(*this) {
    for (QTimer *t : {&tmrFadeIn, &tmrFadeOut})
        t->setInterval(20);
    QObject::connect(&tmrFadeIn, &QTimer::timeout, [this] { tmrFadeIn_Timer(); });
    QObject::connect(&tmrFadeOut, &QTimer::timeout, [this] { tmrFadeOut_Timer(); });
}

void cwAbout::setShow(bool newValue) {
    show_ = newValue;
    if (show_) {
        // Reopening while the fade-out runs: the fade-in takes over, as a click stops the
        // fade-in; with both running neither would ever end.
        tmrFadeOut.stop();
        tmrFadeIn.start();
    }
}

void cwAbout::tmrFadeIn_Timer() {
    ErrorTrap(app_.services(), site("tmrFadeIn_Timer")).step([&] {
        if (WidgetForm *form = aboutForm(app_))
            form->show();
        opacity_ += kFadeStep;
        if (opacity_ >= 1) {
            opacity_ = 1;
            tmrFadeIn.stop();
        } else {
            W.Refresh();
        }
    });
}

void cwAbout::tmrFadeOut_Timer() {
    ErrorTrap(app_.services(), site("tmrFadeOut_Timer")).step([&] {
        opacity_ -= kFadeStep;
        if (opacity_ >= 0) {
            W.Refresh();
        } else {
            opacity_ = 0;
            tmrFadeOut.stop();
            if (WidgetForm *form = aboutForm(app_))
                form->hide();
        }
    });
}

void cwAbout::W_MouseDown(int, int) {
    // Stopping the fade-in lets the fade-out finish; both at once would cancel each other out.
    tmrFadeIn.stop();
    tmrFadeOut.start();
}

void cwAbout::W_Paint(DrawingContext &CC, double, double, double dx_Aligned, double dy_Aligned) {
    Draw(CC, dx_Aligned, dy_Aligned, opacity_);
}

QString cwAbout::versionText() {
    return QString(124, u' ') + QStringLiteral("version %1.%2.%3")
                                    .arg(kVersion.major)
                                    .arg(kVersion.minor)
                                    .arg(kVersion.revision);
}

void cwAbout::Draw(DrawingContext &CC, double dx, double dy, double mOpacity) {
    ErrorTrap(app_.services(), site("Draw")).step([&] {
        CC.drawImage(QStringLiteral("about"), imageLeft, imageTop, 0, 0, mOpacity);
        W.FontItalic = true;
        W.FontName = app_.settings.prefsFont;
        W.ForeColor = Qt::black;
        QFont font(W.FontName);
        font.setPointSizeF(W.FontSize);
        font.setItalic(W.FontItalic);
        CC.setFont(font, W.ForeColor);
        // The box reaches past the window's right edge; keeping it to the visible part puts
        // the right-aligned version on the picture's label at its top right.
        QRectF box(0, 0, dx + 350, dy - 390);
        if (WidgetForm *form = aboutForm(app_))
            box &= QRectF(0, kLabelTop, form->width() - kLabelMargin, box.height());
        CC.drawText(box, versionText(), 2, mOpacity);
    });
}

void aboutClickEvent(App &app) {
    ErrorTrap(app.services(), {"aboutClickEvent", ModuleKind::Module, "modMain"}).step([&] {
        WidgetForm *form = aboutForm(app);
        cwAbout *about = app.aboutWidget();
        if (!form || !about)
            return;
        centreOnScreen(app, *form);
        form->show();
        about->setShow(true);
        about->Widget().Refresh();
        restoreIfMinimised(*form);
    });
}

} // namespace nerith
