#include "prefs/PrefsResize.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include "prefs/PrefsFonts.h"
#include "prefs/PrefsPosition.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/planetPrefs.h"
#include "system/ErrorTrap.h"

namespace nerith::prefs {

namespace {
// The smallest text that stays legible, and the least of the window's size, whatever its font.
constexpr double kLegiblePoints = 6;
constexpr double kSmallestScale = 0.5;
} // namespace

int cornerWidth(int outerHeight) {
    return roundHalfEven(double(outerHeight) * kFixedOuterWidth / kDesignOuterHeight);
}

int fixedModeWidth(int outerWidth, int fixedWidth) {
    if (outerWidth > fixedWidth || outerWidth < fixedWidth - (kFixedOuterWidth - kFixedWidthFloor))
        return fixedWidth;
    return outerWidth;
}

int iconResolutionForPixels(double devicePixels) {
    // Each class's pictures are drawn at twice the usual density: 7.5 twips to a pixel.
    static constexpr int kClasses[] = {600, 730, 834, 940, 1010};
    for (const int resolution : kClasses) {
        if (resolution * 2 / 15.0 >= devicePixels - 0.5)
            return resolution;
    }
    return kClasses[std::size(kClasses) - 1];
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

CornerResize::CornerResize(planetPrefs &window)
    : window_(window) {}

void CornerResize::chkEnableResizing_Click() {
    window_.step("chkEnableResizing_Click", [&] {
        auto *box = window_.control<CheckBox>(Ctl::chkEnableResizing);
        if (box->isChecked()) {
            const bool scrolled = window_.scrolling();
            resizingEnabled_ = true;
            window_.control(Ctl::txtPrefsFontCurrentSize)->show();
            window_.control(Ctl::lblCurrentFontsTab)->show();
            box->setText(QStringLiteral("Disable Corner Resizing"));
            box->setAccessibleName(box->text());
            window_.setframeHeights();
            showCurrentFontSize();
            // From here the user sizes the window, down to where its text is still legible.
            const double points = window_.control(Ctl::lblGeneral1)->font().pointSizeF();
            const double smallest =
                std::min(1.0, std::max(kLegiblePoints / points, kSmallestScale));
            // A window that scrolled its tab may be smaller still: it keeps fitting the screen.
            window_.setMinimumSize(window_.size().boundedTo(window_.clientSize() * smallest));
            window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            window_.fitToWorkArea();
            // A window that was scrolling its tab shows all of it, scaled to the window.
            if (scrolled) {
                Form_Resize();
                window_.position().keepOnScreen();
            }
        } else {
            resizingEnabled_ = false;
            window_.control(Ctl::txtPrefsFontCurrentSize)->hide();
            window_.control(Ctl::lblCurrentFontsTab)->hide();
            // Loaded afresh, the window has its designed sizes and fonts again.
            Q_EMIT window_.reloadRequested();
        }
    });
}

// Each step on its own: one that fails does not keep the window from its size.
void CornerResize::Form_Resize() {
    if ((window_.windowState() & Qt::WindowMinimized) || adjustingSize_)
        return;
    ErrorTrap trap = window_.trap("Form_Resize");
    const TwipsGeometry &twips = window_.twips();
    const int frameWidth = window_.position().Width() - window_.width() * twips.twipsPerPixelX();
    const QSize client = window_.clientSize();
    if (resizingEnabled_) {
        // Only the height decides: the width follows the design's ratio.
        trap.step([&] { setClientWidth(cornerWidth(window_.position().Height()) - frameWidth); });
        trap.step([&] { ResizeControls(); });
        trap.step([&] { window_.loadHigherResImages(); });
    } else if (!(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Measured against the design's frame, so that any window manager's frame will do.
        const int inner = client.width() * twips.twipsPerPixelX();
        const int fixed = kFixedOuterWidth + window_.textFit().widthGrowth();
        trap.step([&] {
            setClientWidth(fixedModeWidth(inner + kDesignFrameWidth, fixed) - kDesignFrameWidth);
        });
        trap.step([&] {
            const int height = window_.prefsCurrentHeight();
            if (height != 0 && client.height() != twips.pixelsY(height))
                window_.setClientHeight(twips.pixelsY(height));
        });
    }
}

void CornerResize::setClientWidth(int twips) {
    const int pixels = window_.twips().pixelsX(twips);
    if (pixels == window_.clientSize().width())
        return;
    adjustingSize_ = true;
    if (resizingEnabled_)
        window_.resize(pixels, window_.height());
    else
        window_.setClientWidth(pixels);
    adjustingSize_ = false;
}

// The size the window's text has now, as the user's font scaled by the corner.
void CornerResize::showCurrentFontSize() {
    auto *current = window_.control<QLineEdit>(Ctl::txtPrefsFontCurrentSize);
    current->setText(QString::number(current->font().pointSizeF(), 'g', 3));
}

void CornerResize::SaveSizes() {
    window_.step("SaveSizes", [&] {
        const TwipsGeometry &twips = window_.twips();
        controlPositions_.clear();
        for (QWidget *w : window_.findChildren<QWidget *>()) {
            if (twips.isPlaced(w))
                controlPositions_.insert(w, {twips.rect(w), w->font().pointSizeF()});
        }
        savedScaleWidth_ = window_.clientSize().width() * twips.twipsPerPixelX();
        savedScaleHeight_ = window_.clientSize().height() * twips.twipsPerPixelY();
    });
}

// Lefts and widths follow the window's width, tops, heights and fonts its height.
void CornerResize::ResizeControls() {
    window_.step("ResizeControls", [&] {
        if (savedScaleWidth_ <= 0 || savedScaleHeight_ <= 0)
            return;
        TwipsGeometry &twips = window_.twips();
        const double x = window_.clientSize().width() * twips.twipsPerPixelX() / savedScaleWidth_;
        const double y = window_.clientSize().height() * twips.twipsPerPixelY() / savedScaleHeight_;
        for (auto it = controlPositions_.cbegin(); it != controlPositions_.cend(); ++it) {
            QWidget *w = it.key();
            const Recorded &r = it.value();
            TwipsRect scaled{roundHalfEven(r.rect.left * x), roundHalfEven(r.rect.top * y),
                             roundHalfEven(r.rect.width * x), roundHalfEven(r.rect.height * y)};
            // Pictures stay square.
            if (qobject_cast<Picture *>(w))
                scaled.height = scaled.width;
            if (PrefsFonts::isTextControl(w) && r.fontSize > 0) {
                QFont font = w->font();
                font.setPointSizeF(r.fontSize * y);
                w->setFont(font);
            }
            // A list is as high as its font makes it.
            if (auto *list = qobject_cast<QComboBox *>(w))
                scaled.height = list->sizeHint().height() * twips.twipsPerPixelY();
            twips.place(w, scaled);
        }
        showCurrentFontSize();
        window_.control<AboutText>(Ctl::txtAboutText)
            ->keepClearOfCover(window_.control(Ctl::fraScrollbarCover)->width());
    });
}

} // namespace nerith::prefs
