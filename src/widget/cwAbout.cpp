#include "widget/cwAbout.h"

#include "settings/SettingsStore.h"
#include "system/Program.h"
#include "widget/DrawingContext.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/WindowPlacement.h"

namespace nerith {

namespace {
constexpr int kFadeIntervalMs = 20;
constexpr double kFadeStep = 0.05;
constexpr double kFontSize = 8;
// The version sits on the picture's label at its top right.
constexpr int kLabelTop = 16, kLabelMargin = 16;
// The text box reaches past the widget's right edge and ends above its lower part.
constexpr int kTextBoxWidthBeyond = 350, kTextBoxHeightShort = 390;
constexpr int kVersionIndent = 124;
} // namespace

cwAbout::cwAbout(WidgetContext &context, WidgetForm &form)
    : context_(context)
    , form_(&form)
    , W(*this) {
    for (QTimer *t : {&tmrFadeIn, &tmrFadeOut})
        t->setInterval(kFadeIntervalMs);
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

void cwAbout::open() {
    if (!form_)
        return;
    centreOnPrimaryScreen(context_.services, *form_);
    form_->show();
    setShow(true);
    W.Refresh();
    restoreIfMinimised(*form_);
}

void cwAbout::tmrFadeIn_Timer() {
    if (form_)
        form_->show();
    opacity_ += kFadeStep;
    if (opacity_ >= 1) {
        opacity_ = 1;
        tmrFadeIn.stop();
    }
    // The last step is drawn too, or the card would stay a little see-through.
    W.Refresh();
}

void cwAbout::tmrFadeOut_Timer() {
    opacity_ -= kFadeStep;
    if (opacity_ >= 0) {
        W.Refresh();
        return;
    }
    opacity_ = 0;
    tmrFadeOut.stop();
    if (form_)
        form_->hide();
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
    return QString(kVersionIndent, u' ') + QStringLiteral("version %1.%2.%3")
                                               .arg(kVersion.major)
                                               .arg(kVersion.minor)
                                               .arg(kVersion.revision);
}

void cwAbout::Draw(DrawingContext &CC, double dx, double dy, double mOpacity) {
    CC.drawImage(QStringLiteral("about"), 0, 0, 0, 0, mOpacity);
    QFont font(context_.store.value(&Settings::prefsFont));
    font.setPointSizeF(kFontSize);
    font.setItalic(true);
    CC.setFont(font, Qt::black);
    // Keeping the box to the visible part puts the right-aligned version on the label.
    QRectF box(0, 0, dx + kTextBoxWidthBeyond, dy - kTextBoxHeightShort);
    if (form_)
        box &= QRectF(0, kLabelTop, form_->width() - kLabelMargin, box.height());
    CC.drawText(box, versionText(), 2, mOpacity);
}

} // namespace nerith
