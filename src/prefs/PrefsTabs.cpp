/*
 * Lays out the preferences window's tabs. It places the button row and content frames, switches
 * the shown frame when a tab button is released, and, unless corner resizing is on, sets the
 * window's height to fit that frame. positionPrefsFramesButtons takes the window's width from the
 * About button's right edge and leaves General shown; showLastTab then replays a release on the
 * stored tab, and every release stores its tab's name again. Icon pictures are read from files
 * only when the wanted size class changes, in the shade the theme gives.
 */
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "prefs/PrefsPosition.h"
#include "prefs/PrefsResize.h"
#include "prefs/PrefsTheme.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/TabButton.h"
#include "prefs/planetPrefs.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/FileTarget.h"
#include "system/Program.h"
#include "widget/ImageList.h"
#include "widget/WidgetContext.h"

// The tabs: the button row, which frame shows, the window's height that fits it, the icon
// pictures, and the About tab's content.

namespace nerith {

using namespace prefs;

namespace {
// The window's right margin beside the content frames, and the gaps of the design.
constexpr int kRightMargin = 300;
// The cover's left lies this far left of the About button's right edge, less kContentLeft because
// the cover sits inside the About frame.
constexpr int kCoverFromRight = 690;
constexpr int kButtonsBelowContent = 150;
constexpr int kBottomMargin = 200;
constexpr int kSaveCloseGap = 50;
constexpr int kVersionGap = 90;

// showLastTab matches the stored tab name against these, so a stored name not listed here leaves
// General shown.
const char *const kShowOrder[] = {"general", "config", "position", "development",
                                  "fonts",   "sounds", "window",   "about"};
// The order in which setIconImages loads each tab's pictures.
constexpr Tab kIconOrder[] = {Tab::Config,      Tab::General, Tab::Position, Tab::Fonts,
                              Tab::Development, Tab::Sounds,  Tab::Window,   Tab::About};
} // namespace

void prefs::LoadFileToTB(QPlainTextEdit &box, const QString &path) {
    // A missing file leaves the box's text as it was.
    if (!fFExists(path))
        return;
    // A file that cannot be read leaves the box as it was.
    if (const std::optional<QString> text = readTextFile(path))
        box.setPlainText(*text);
}

void planetPrefs::setframeHeights() {
    // The window's design sets the heights before its parts exist.
    const bool cornerResizing = resizer_ && resizer_->resizingEnabled();
    step("setframeHeights", [&] {
        // Read once before the loop, since under corner resizing every frame takes the About
        // frame's width and height.
        const TwipsRect about = twips_.rect(contentFrame(Tab::About));
        for (const TabRow &row : tabRows()) {
            QGroupBox *frame = contentFrame(row.tab);
            TwipsRect r = twips_.rect(frame);
            // Resized by its corner, the window gives every tab the About tab's room.
            if (cornerResizing) {
                r.width = about.width;
                r.height = about.height;
            } else {
                // Fixed, only the height changes, to what the text fit gives this tab; the width
                // stays as positionPrefsFramesButtons set it.
                r.height = fit_.frameHeight(row.tab);
            }
            twips_.place(frame, r);
            // The inner frame is inset from its frame by kInnerLeft, the fit's inner top and the
            // right and bottom margins, so it follows every change of the frame's size.
            if (QWidget *inner = innerFrame(row.tab))
                twips_.place(inner,
                             {kInnerLeft, fit_.innerTop(), r.width - kInnerLeft - kInnerRightMargin,
                              r.height - fit_.innerTop() - kInnerBottomMargin});
        }
    });
    // Runs whether or not the step above failed, so that ResizeControls scales from the frames'
    // sizes as they now are.
    if (cornerResizing)
        resizer_->SaveSizes();
}

int planetPrefs::wantedIconResolution() const {
    // The larger of two size classes: by window width (only under corner resizing) and by device
    // pixels. A 50-pixel General picture at ratio 2 gives 100 device pixels: 80 and 97.3 fall
    // short of 99.5, so 834; a 12500-twip window under corner resizing also gives 834.
    const int byWidth = resizer_->resizingEnabled() ? iconResolutionFor(position_->Width()) : 0;
    const double devicePixels = tabButton(Tab::General)->picture()->width() * devicePixelRatioF();
    return std::max(byWidth, iconResolutionForPixels(devicePixels));
}

void planetPrefs::loadHigherResImages() {
    step("loadHigherResImages", [&] {
        if (windowState() & Qt::WindowMinimized)
            return;
        const int resolution = wantedIconResolution();
        // The files are read again only when the size class changes.
        if (resolution == iconResolution_)
            return;
        // Set before the pictures load, because setIconImages builds the file names from it.
        iconResolution_ = resolution;
        if (theme_->darkShade())
            setIconImagesDark();
        else
            setIconImagesLight();
    });
}

void planetPrefs::positionPrefsFramesButtons() {
    step("positionPrefsFramesButtons", [&] {
        // The About button ends the row; its right edge bounds every frame and the window.
        const int right = twips_.rect(tabButton(Tab::About)).right();
        // The cover's place is measured in the window; it lies in the About frame.
        QWidget *cover = control(Ctl::fraScrollbarCover);
        twips_.setLeft(cover, right - kCoverFromRight - kContentLeft);
        control<AboutText>(Ctl::txtAboutText)->keepClearOfCover(cover->width());
        // The window's inside reaches kRightMargin twips past that edge.
        setClientWidth(twips_.pixelsX(right + kRightMargin));
        for (const TabRow &row : tabRows())
            twips_.setTop(tabButton(row.tab), kButtonRowTop);
        for (const TabRow &row : tabRows()) {
            QGroupBox *frame = contentFrame(row.tab);
            // Each frame spans from kContentLeft to the About button's right edge and keeps its
            // own height.
            twips_.place(frame, {kContentLeft, kContentTop, right - kContentLeft,
                                 twips_.rect(frame).height});
            // General starts shown and chosen; showLastTab may switch to another tab after this.
            frame->setVisible(row.tab == Tab::General);
            tabButton(row.tab)->setChosen(row.tab == Tab::General);
        }
        QWidget *save = control(Ctl::btnSave), *close = control(Ctl::btnCancel);
        const TwipsRect window = twips_.rect(contentFrame(Tab::Window));
        // Close's right edge meets the Window frame's right edge, and Save ends 50 twips left of
        // Close.
        twips_.setLeft(close, window.right() - twips_.rect(close).width);
        twips_.setLeft(save, twips_.rect(close).left - twips_.rect(save).width - kSaveCloseGap);
        twips_.setLeft(control(Ctl::btnHelp), kContentLeft);
    });
}

void planetPrefs::showLastTab() {
    step("showLastTab", [&] {
        const QString &last = context_.store.value(&Settings::lastSelectedTab);
        for (const char *name : kShowOrder) {
            if (last != QLatin1String(name))
                continue;
            // A stored name that matches a listed name replays a release on the tab row with the
            // same name.
            for (const TabRow &row : tabRows()) {
                if (qstrcmp(row.name, name) == 0)
                    picButtonMouseUpEvent(row.tab);
            }
        }
    });
}

void planetPrefs::clearBorderStyle() {
    step("clearBorderStyle", [&] {
        for (const TabRow &row : tabRows()) {
            contentFrame(row.tab)->hide();
            tabButton(row.tab)->setChosen(false);
        }
    });
}

void planetPrefs::picButtonMouseUpEvent(Tab tab) {
    step("picButtonMouseUpEvent", [&] {
        const TabRow &row = tabRow(tab);
        TabButton *button = tabButton(tab);
        QGroupBox *frame = contentFrame(tab);
        button->showPressed(false);
        QWidget *save = control(Ctl::btnSave), *close = control(Ctl::btnCancel),
                *help = control(Ctl::btnHelp);
        // The buttons stay hidden while frames switch and they move, and show again at their new
        // top.
        for (QWidget *w : {save, close, help})
            w->hide();
        clearBorderStyle();
        // showLastTab reads this on the next loading.
        context_.store.set(&Settings::lastSelectedTab, QString::fromLatin1(row.name));
        frame->show();
        button->setChosen(true);
        // The bottom row lies 150 twips below the shown frame: a frame ending at 6000 puts it at
        // 6150.
        const int top = twips_.rect(frame).bottom() + kButtonsBelowContent;
        for (QWidget *w :
             {save, close, help, control(Ctl::lblAsterix), control(Ctl::chkEnableResizing)})
            twips_.setTop(w, top);
        for (QWidget *w : {save, close, help})
            w->show();
        // Fixed, the window's height follows the tab. With Help's bottom at 6525 and no growth,
        // that is 6725 twips, which Form_Resize restores when the window is resized.
        if (!resizer_->resizingEnabled()) {
            prefsCurrentHeight_ =
                twips_.rect(help).bottom() + fit_.bottomRowGrowth() + kBottomMargin;
            setClientHeight(twips_.pixelsY(prefsCurrentHeight_));
        }
        const bool about = tab == Tab::About;
        control(Ctl::lblAsterix)->setVisible(!about);
        // Only the About tab shows the resizing checkbox, in place of the asterisk label.
        control(Ctl::chkEnableResizing)->setVisible(about);
    });
}

void planetPrefs::setIconImagesDark() {
    setIconImages("dark");
}

void planetPrefs::setIconImagesLight() {
    setIconImages("light");
}

// A missing file leaves the picture that is there, the built-in one at first.
void planetPrefs::setIconImages(const char *shade) {
    // Each picture loads in its own step, so a file that fails does not stop the rest.
    ErrorTrap errors =
        trap(qstrcmp(shade, "dark") == 0 ? "setIconImagesDark" : "setIconImagesLight");
    const QString folder = context_.programFolder + QStringLiteral("/resources/images/");
    const auto load = [&](Picture *picture, const QString &file) {
        if (fFExists(folder + file))
            errors.step([&] { picture->setPicture(readPicture(folder + file)); });
    };
    for (const Tab tab : kIconOrder) {
        const TabRow &row = tabRow(tab);
        // For a stem s, the dark shade and class 834, the name is s-icon-dark-834.jpg.
        load(tabButton(tab)->picture(), QStringLiteral("%1-icon-%2-%3.jpg")
                                            .arg(QLatin1String(row.iconStem), QLatin1String(shade))
                                            .arg(iconResolution_));
    }
    for (const Tab tab : kIconOrder) {
        const TabRow &row = tabRow(tab);
        // Pressed pictures always come from the 600 class, whatever the window's size.
        load(tabButton(tab)->pressedPicture(),
             QStringLiteral("%1-icon-%2-600-clicked.jpg")
                 .arg(QLatin1String(row.iconStem), QLatin1String(shade)));
    }
}

void planetPrefs::loadPrefsAboutText() {
    step("loadPrefsAboutText", [&] {
        control<QLabel>(Ctl::lblMajorVersion)->setText(QString::number(kVersion.major));
        control<QLabel>(Ctl::lblMinorVersion)->setText(QString::number(kVersion.minor));
        control<QLabel>(Ctl::lblRevisionNum)->setText(QString::number(kVersion.revision));
        // Run after the numbers are set, since each label's width comes from its text.
        layOutVersion();
        LoadFileToTB(*control<QPlainTextEdit>(Ctl::txtAboutText),
                     context_.programFolder + QStringLiteral("/resources/txt/about.txt"));
    });
}

// The numbers and their dots follow each other as closely as the text needs.
void planetPrefs::layOutVersion() {
    // Starts at the caption's present left. Each label follows the one before with no gap, except
    // 90 twips after the caption.
    int left = twips_.rect(control(Ctl::lblAboutVersion)).left;
    for (const Ctl id : {Ctl::lblAboutVersion, Ctl::lblMajorVersion, Ctl::lblVersionDot1,
                         Ctl::lblMinorVersion, Ctl::lblVersionDot2, Ctl::lblRevisionNum}) {
        QWidget *label = control(id);
        TwipsRect r = twips_.rect(label);
        r.left = left;
        r.width = label->sizeHint().width() * twips_.twipsPerPixelX();
        twips_.place(label, r);
        left = r.right() + (id == Ctl::lblAboutVersion ? kVersionGap : 0);
    }
}

} // namespace nerith
