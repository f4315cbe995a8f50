#include "prefs/PrefsResize.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include "prefs/PrefsFont.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/planetPrefs.h"
#include "system/ErrorTrap.h"

// Corner resizing: the window keeps its design's ratio while the user drags its corner, and
// every control scales with it. Fixed, the window keeps the size its tab gives it.

namespace nerith {

using namespace prefs;

namespace prefs {

int cornerWidth(int outerHeight) {
    return roundHalfEven(double(outerHeight) * kFixedOuterWidth / kDesignOuterHeight);
}

int fixedModeWidth(int outerWidth) {
    if (outerWidth > kFixedOuterWidth)
        return kFixedOuterWidth;
    if (outerWidth < kFixedWidthFloor)
        return kFixedOuterWidth;
    return outerWidth;
}

int iconResolutionFor(int outerWidth) {
    static constexpr struct {
        int below, resolution;
    } kSteps[] = {{10500, 600}, {12000, 730}, {13500, 834}, {15000, 940}};
    for (const auto &s : kSteps) {
        if (outerWidth < s.below)
            return s.resolution;
    }
    return 1010;
}

} // namespace prefs

void planetPrefs::chkEnableResizing_Click() {
    step("chkEnableResizing_Click", [&] {
        auto *box = control<CheckBox>("chkEnableResizing");
        if (box->isChecked()) {
            resizingEnabled_ = true;
            control("txtPrefsFontCurrentSize")->show();
            control("lblCurrentFontsTab")->show();
            box->setText(QStringLiteral("Disable Corner Resizing"));
            box->setAccessibleName(box->text());
            setframeHeights();
            showCurrentFontSize();
            // From here the user sizes the window, no smaller than it is now.
            setMinimumSize(size());
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else {
            resizingEnabled_ = false;
            control("txtPrefsFontCurrentSize")->hide();
            control("lblCurrentFontsTab")->hide();
            // Loaded afresh, the window has its designed sizes and fonts again.
            if (hooks_.reload)
                hooks_.reload();
        }
    });
}

// Each step on its own: one that fails does not keep the window from its size.
void planetPrefs::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if ((windowState() & Qt::WindowMinimized) || adjustingSize_)
        return;
    ErrorTrap trap(context_.services, {"Form_Resize", ModuleKind::Form, "planetPrefs"});
    const int frameWidth = Width() - width() * twips_.twipsPerPixelX();
    if (resizingEnabled_) {
        // Only the height decides: the width follows the design's ratio.
        trap.step([&] { setClientWidth(cornerWidth(Height()) - frameWidth); });
        trap.step([&] { ResizeControls(); });
        trap.step([&] { loadHigherResImages(); });
    } else if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Measured against the design's frame, so that any window manager's frame will do.
        const int inner = width() * twips_.twipsPerPixelX();
        trap.step(
            [&] { setClientWidth(fixedModeWidth(inner + kDesignFrameWidth) - kDesignFrameWidth); });
        trap.step([&] {
            if (prefsCurrentHeight_ != 0 && height() != twips_.pixelsY(prefsCurrentHeight_))
                setFixedHeight(twips_.pixelsY(prefsCurrentHeight_));
        });
    }
}

void planetPrefs::setClientWidth(int twips) {
    const int pixels = twips_.pixelsX(twips);
    if (pixels == width())
        return;
    adjustingSize_ = true;
    if (resizingEnabled_)
        resize(pixels, height());
    else
        setFixedWidth(pixels);
    adjustingSize_ = false;
}

// The size the window's text has now, as the user's font scaled by the corner.
void planetPrefs::showCurrentFontSize() {
    auto *current = control<QLineEdit>("txtPrefsFontCurrentSize");
    current->setText(QString::number(current->font().pointSizeF(), 'g', 3));
}

void planetPrefs::SaveSizes() {
    step("SaveSizes", [&] {
        controlPositions_.clear();
        for (QWidget *w : findChildren<QWidget *>()) {
            if (twips_.isPlaced(w))
                controlPositions_.insert(w, {twips_.rect(w), w->font().pointSizeF()});
        }
        savedScaleWidth_ = width() * twips_.twipsPerPixelX();
        savedScaleHeight_ = height() * twips_.twipsPerPixelY();
    });
}

// Lefts and widths follow the window's width, tops, heights and fonts its height.
void planetPrefs::ResizeControls() {
    step("ResizeControls", [&] {
        if (savedScaleWidth_ <= 0 || savedScaleHeight_ <= 0)
            return;
        const double x = width() * twips_.twipsPerPixelX() / savedScaleWidth_;
        const double y = height() * twips_.twipsPerPixelY() / savedScaleHeight_;
        for (auto it = controlPositions_.cbegin(); it != controlPositions_.cend(); ++it) {
            QWidget *w = it.key();
            const Recorded &r = it.value();
            TwipsRect scaled{roundHalfEven(r.rect.left * x), roundHalfEven(r.rect.top * y),
                             roundHalfEven(r.rect.width * x), roundHalfEven(r.rect.height * y)};
            // Pictures stay square.
            if (qobject_cast<Picture *>(w))
                scaled.height = scaled.width;
            if (isTextControl(w) && r.fontSize > 0) {
                QFont font = w->font();
                font.setPointSizeF(r.fontSize * y);
                w->setFont(font);
            }
            // A list is as high as its font makes it.
            if (auto *list = qobject_cast<QComboBox *>(w))
                scaled.height = list->sizeHint().height() * twips_.twipsPerPixelY();
            twips_.place(w, scaled);
        }
        showCurrentFontSize();
        control<AboutText>("txtAboutText")->keepClearOfCover(control("fraScrollbarCover")->width());
    });
}

} // namespace nerith
