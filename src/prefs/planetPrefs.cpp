/*
 * Builds the preferences window as a scroll area holding a fixed-size canvas. The tab buttons, the
 * captioned content frames and every control in the control table are placed on that canvas in
 * twips. The constructor creates all widgets before the helpers for live changes, fonts, help,
 * theme, corner resizing and position, so each helper finds the controls already made. Form_Load
 * runs the loading steps in a fixed order, fitting text before frames and buttons are positioned
 * and the last tab is shown. The binder ties controls to settings, and only its user changes
 * enable Save.
 */
#include "prefs/planetPrefs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWindow>

#include "placement/Placement.h"
#include "prefs/PrefsBinder.h"
#include "prefs/PrefsFonts.h"
#include "prefs/PrefsHelp.h"
#include "prefs/PrefsLive.h"
#include "prefs/PrefsPosition.h"
#include "prefs/PrefsResize.h"
#include "prefs/PrefsTheme.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/TabButton.h"
#include "prefs/Tooltips.h"
#include "settings/SettingsStore.h"
#include "widget/WidgetContext.h"

namespace nerith {

using namespace prefs;

namespace {

constexpr int kInitialSliderValue = 100;

// The built-in picture of a tab button, shown where its icon file is missing: the caption's
// first letter on a plain tile.
QImage builtInPicture(const TabRow &row) {
    // The Sounds picture of the design is a little larger.
    const int side = row.tab == Tab::Sounds ? 42 : 40;
    // The tile is filled before anything is drawn, since a new QImage starts with undefined
    // pixels.
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(QColor(200, 200, 200));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 90, 90));
    // The border is pulled in by one pixel on the right and bottom so that a one-pixel pen stays
    // inside the image.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    // The letter is half the tile's side: 20 pixels on a 40-pixel tile, 21 on the Sounds tile.
    font.setPixelSize(side / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString(QLatin1Char(row.buttonCaption[0])));
    return picture;
}

} // namespace

// controls_ starts with one null slot for each Ctl value, and createControls fills them; tabs_ has
// one entry per tab row, indexed by Tab.
planetPrefs::planetPrefs(WidgetContext &context, Placement &placement,
                         quint32 &lastButtonFaceColour)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , context_(context)
    , placement_(placement)
    , scroller_(new QScrollArea(this))
    , canvas_(new QWidget)
    , controls_(std::size_t(Ctl::Count), nullptr)
    , tabs_(tabRows().size())
    , binder_(std::make_unique<PrefsBinder>(context.store)) {
    setObjectName(QStringLiteral("planetPrefs"));
    setWindowTitle(QStringLiteral("Nerith Preferences"));
    setMouseTracking(true);
    // The scale is set before anything is placed, because clientDesign_ and every place call
    // convert through it.
    twips_.setScale(placement_.screen().twipsPerPixelX, placement_.screen().twipsPerPixelY);
    TabButton::installAccessibility();
    List::installAccessibility();
    scroller_->setObjectName(QStringLiteral("prefsScroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    // The keyboard goes from control to control; the view follows the focus.
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    canvas_->setObjectName(QStringLiteral("prefsCanvas"));
    canvas_->setMouseTracking(true);
    scroller_->viewport()->setMouseTracking(true);
    scroller_->setWidget(canvas_);
    clientDesign_ = {twips_.pixelsX(kDesignClientWidth), twips_.pixelsY(kDesignClientHeight)};
    canvas_->setFixedSize(clientDesign_);
    setFixedSize(clientDesign_);
    // Tabs come first, because tab controls are parented to the frames that createTabs makes.
    createTabs();
    createControls();
    // The helpers are made only after every widget exists.
    live_ = std::make_unique<PrefsLive>(*this, context_, placement_);
    fonts_ = std::make_unique<PrefsFonts>(*this, context_);
    help_ = std::make_unique<PrefsHelp>(*this, context_, placement_);
    theme_ = std::make_unique<PrefsTheme>(*this, context_, lastButtonFaceColour);
    resizer_ = std::make_unique<CornerResize>(*this);
    position_ = std::make_unique<PrefsPosition>(*this, context_, placement_);
    // Save is enabled only by userChanged. controlChanged runs the row's handler for any changed
    // control that has one, which is how bound rows reach their handlers.
    connect(binder_.get(), &PrefsBinder::userChanged, this, &planetPrefs::enableSave);
    connect(binder_.get(), &PrefsBinder::controlChanged, this, [this](const ControlRow &row) {
        if (row.handler)
            row.handler(*this);
    });
}

planetPrefs::~planetPrefs() = default;

ErrorTrap planetPrefs::trap(const char *procedure, std::optional<int> line) const {
    return ErrorTrap(context_.services, kPrefsModule.site(procedure), line);
}

TabButton *planetPrefs::tabButton(Tab tab) const {
    return tabs_[std::size_t(tab)].button;
}

QGroupBox *planetPrefs::contentFrame(Tab tab) const {
    return tabs_[std::size_t(tab)].frame;
}

QWidget *planetPrefs::innerFrame(Tab tab) const {
    return tabs_[std::size_t(tab)].inner;
}

// The button row first, then the content frames: the keyboard reaches them in that order.
void planetPrefs::createTabs() {
    for (const TabRow &row : tabRows()) {
        auto *button = new TabButton(row, canvas_);
        twips_.place(button, {row.buttonLeft, kButtonRowTop, row.buttonWidth, kButtonHeight});
        // Both pictures are centred across the button, and the pressed one sits lower by the row's
        // pressedDrop. The caption lies 60 twips under the picture, a quarter of the button's
        // height tall.
        const int pictureLeft = (row.buttonWidth - kPictureSide) / 2;
        twips_.place(button->picture(), {pictureLeft, kPictureTop, kPictureSide, kPictureSide});
        twips_.place(button->pressedPicture(),
                     {pictureLeft, kPictureTop + row.pressedDrop, kPictureSide, kPictureSide});
        twips_.place(button->caption(),
                     {0, kPictureTop + kPictureSide + 60, row.buttonWidth, kButtonHeight / 4});
        // The picture and the pressed picture share the built-in tile until icon files replace
        // them.
        const QImage builtIn = builtInPicture(row);
        button->picture()->setPicture(builtIn);
        button->pressedPicture()->setPicture(builtIn);
        connect(button, &TabButton::activated, this,
                [this, tab = row.tab] { picButtonMouseUpEvent(tab); });
        tabs_[std::size_t(row.tab)].button = button;
    }
    for (const TabRow &row : tabRows()) {
        auto *frame = new QGroupBox(QString::fromLatin1(row.frameCaption), canvas_);
        frame->setObjectName(QString::fromLatin1(row.frame));
        frame->setMouseTracking(true);
        // Every frame takes the same rectangle, ending 300 twips short of the design's right edge,
        // with its row's fixed height; all of them start hidden.
        twips_.place(frame, {kContentLeft, kContentTop, kDesignClientWidth - 300 - kContentLeft,
                             row.fixedHeight});
        TabParts &parts = tabs_[std::size_t(row.tab)];
        parts.frame = frame;
        // Only rows that name an inner frame get one; that tab's controls then go into it rather
        // than into the frame.
        if (row.innerFrame) {
            parts.inner = new QWidget(frame);
            parts.inner->setObjectName(QString::fromLatin1(row.innerFrame));
        }
        frame->hide();
    }
}

void planetPrefs::createControls() {
    setframeHeights();
    // Rows are created in table order, so a row naming a parent control depends on that control's
    // row coming earlier.
    for (const ControlRow &row : controlRows()) {
        QWidget *parent = canvas_;
        // The parent is chosen in this order: an explicit parent control, then the tab's inner
        // frame, then its frame, and the canvas for rows with no tab.
        if (row.parent != Ctl::None)
            parent = control(row.parent);
        else if (row.tab != Tab::None)
            parent = innerFrame(row.tab) ? innerFrame(row.tab) : contentFrame(row.tab);
        QWidget *widget = createControl(row, parent);
        widget->setObjectName(QString::fromLatin1(row.name));
        twips_.place(widget, row.rect);
        controls_[std::size_t(row.id)] = widget;
        nameForAssistiveTechnology(row, widget);
        // A row with a setting is bound and gets its handler through controlChanged; only rows
        // without a setting are connected directly.
        if (row.field)
            binder_->bind(row, widget);
        else if (row.handler)
            connectHandler(row, widget);
        if (row.hiddenAtStart)
            widget->hide();
    }
}

// A caption names the control after it, for the keyboard and for assistive technology. Labels
// are read as they show, whatever their text becomes.
void planetPrefs::nameForAssistiveTechnology(const ControlRow &row, QWidget *widget) {
    const QString caption = controlCaption(row);
    if (row.kind == Kind::Caption || row.kind == Kind::Label)
        return;
    if (row.spokenName) {
        widget->setAccessibleName(QString::fromUtf8(row.spokenName));
        return;
    }
    // The previous row is found by stepping back one element, so row must be an element of
    // controlRows(); the first element has none.
    const ControlRow *before = &row == controlRows().data() ? nullptr : &row - 1;
    // An uncaptioned control that follows a caption takes that caption's text as its name and
    // becomes its buddy, so the caption's mnemonic moves focus to the control.
    if (caption.isEmpty() && before && before->kind == Kind::Caption) {
        widget->setAccessibleName(controlCaption(*before).trimmed());
        static_cast<QLabel *>(control(before->id))->setBuddy(widget);
    } else if (!caption.isEmpty()) {
        // Otherwise the control uses its own caption with every & removed and spaces trimmed:
        // "&Save " becomes "Save".
        widget->setAccessibleName(QString(caption).remove(u'&').trimmed());
    }
}

// The controls without a setting that act: buttons, the link and the corner-resizing box.
void planetPrefs::connectHandler(const ControlRow &row, QWidget *widget) {
    // Each connection calls the same handler with the window; a widget of any other type is left
    // unconnected.
    const auto run = [this, handler = row.handler] { handler(*this); };
    if (auto *link = qobject_cast<LinkLabel *>(widget))
        connect(link, &LinkLabel::activated, this, run);
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        // Toggled, not clicked: assistive technology ticks the box without a click.
        connect(box, &QCheckBox::toggled, this, run);
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        connect(button, &QPushButton::clicked, this, run);
}

QWidget *planetPrefs::createControl(const ControlRow &row, QWidget *parent) {
    const QString caption = controlCaption(row);
    switch (row.kind) {
    case Kind::Caption: {
        auto *label = new QLabel(caption, parent);
        // A caption is right-aligned on one line; a label is aligned top-left and wraps.
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    }
    case Kind::Label: {
        auto *label = new QLabel(caption, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(true);
        return label;
    }
    case Kind::LinkLabel: {
        auto *link = new LinkLabel(parent);
        link->setText(caption);
        return link;
    }
    case Kind::Frame: {
        auto *frame = new QWidget(parent);
        frame->setMouseTracking(true);
        return frame;
    }
    case Kind::Cover: {
        auto *cover = new QWidget(parent);
        cover->setAutoFillBackground(true);
        return cover;
    }
    case Kind::CheckBox:
        return new CheckBox(caption, parent);
    case Kind::List:
        return new List(parent);
    case Kind::Slider: {
        auto *slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(row.minimum, row.maximum);
        // Every slider starts at 100, whatever its range; QSlider clamps that value into a range
        // that does not hold it.
        slider->setValue(kInitialSliderValue);
        slider->setPageStep(10);
        slider->setTickPosition(QSlider::TicksBelow);
        // Ticks fall every 20 for a maximum above 100 and every 10 otherwise; the page step is 10
        // in both cases.
        slider->setTickInterval(row.maximum > 100 ? 20 : 10);
        return slider;
    }
    case Kind::Text:
        return new QLineEdit(parent);
    case Kind::ReadOnlyText: {
        auto *text = new QLineEdit(parent);
        text->setReadOnly(true);
        return text;
    }
    case Kind::AboutText:
        return new AboutText(parent);
    case Kind::Button: {
        auto *button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        return button;
    }
    }
    return new QWidget(parent);
}

void planetPrefs::enableSave() {
    control(Ctl::btnSave)->setEnabled(true);
}

void planetPrefs::Form_Load() {
    step("Form_Load", [&] {
        // Corner resizing is reset first, so the fitting below works on the fixed layout.
        resizer_->reset();
        prefsCurrentHeight_ = 0;
        iconResolution_ = wantedIconResolution();
        context_.store.setValue(&Settings::formXPos, QString());
        context_.store.setValue(&Settings::formYPos, QString());
        position_->forgetWritten();
        // From here on, IsVisible can answer true.
        prefsLoaded_ = true;
        // Save starts disabled, and only a change made by the user enables it again.
        control(Ctl::btnSave)->setEnabled(false);
        position_->readPrefsPosition();
        setframeHeights();
        help_->setPrefsTooltips();
        populatePrefsComboBoxes();
        adjustPrefsControls();
        theme_->adjustPrefsTheme();
        // The order matters: fitting measures the text in the fonts, contents and theme the steps
        // above gave the controls, and the frames and buttons are positioned from the fitted
        // sizes.
        fit_.fit();
        positionPrefsFramesButtons();
        showLastTab();
        loadPrefsAboutText();
        position_->startTimerIfShown();
    });
}

void planetPrefs::Form_Unload() {
    // The loaded flag drops first, so IsVisible answers false during unloading; the window is only
    // hidden, not destroyed.
    prefsLoaded_ = false;
    position_->writePrefsPosition();
    modTooltips::DestroyToolTip();
    position_->stopTimer();
    hide();
}

bool planetPrefs::IsVisible() const {
    if (!prefsLoaded_)
        return false;
    // A window that is minimized, maximized or full screen counts as not visible.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    return isVisible();
}

void planetPrefs::closeEvent(QCloseEvent *event) {
    // Closed from its title bar: unloaded as by its Close button.
    event->ignore();
    btnCancel_Click();
}

void planetPrefs::keyPressEvent(QKeyEvent *event) {
    // Escape acts as Cancel, and every other key goes to QWidget.
    if (event->key() == Qt::Key_Escape)
        btnCancel_Click();
    else
        QWidget::keyPressEvent(event);
}

void planetPrefs::contextMenuEvent(QContextMenuEvent *event) {
    help_->popUpMenu(event->globalPos());
}

QSize planetPrefs::clientSize() const {
    return canvas_->size();
}

bool planetPrefs::scrolling() const {
    // Scrolling is on when the canvas is taller than the visible viewport.
    return canvas_->height() > scroller_->viewport()->height();
}

void planetPrefs::setClientWidth(int pixels) {
    // Each setter stores the design size and then fits the window to the work area again.
    clientDesign_.setWidth(pixels);
    fitToWorkArea();
}

void planetPrefs::setClientHeight(int pixels) {
    clientDesign_.setHeight(pixels);
    fitToWorkArea();
}

// A tab taller than the work area scrolls inside a window as tall as the area allows, with the
// scroll bar beside the content rather than over it; where the tab fits, the window is its size.
void planetPrefs::fitToWorkArea() {
    // Resized by its corner, the window scales its controls instead of scrolling them.
    if (resizer_ && resizer_->resizingEnabled()) {
        // Under corner resizing the canvas matches the window, so nothing scrolls.
        canvas_->setFixedSize(size());
        return;
    }
    canvas_->setFixedSize(clientDesign_);
    const int room = position_ ? position_->clientHeightRoom() : 0;
    // A room of zero or less means no limit, and the window takes the full design height. For
    // example, a design of 700 pixels with room for 600 gives a window 600 tall, widened by the
    // scroll bar; room for 800 gives 700 with no bar.
    const bool scroll = room > 0 && clientDesign_.height() > room;
    const int bar = scroll ? scroller_->verticalScrollBar()->sizeHint().width() : 0;
    setFixedSize(clientDesign_.width() + bar, scroll ? room : clientDesign_.height());
    if (position_)
        position_->keepOnScreen();
}

void planetPrefs::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The scroll area always fills the window.
    scroller_->setGeometry(rect());
    // Only under corner resizing does a resize change the canvas; otherwise the window's size
    // comes from fitToWorkArea.
    if (resizer_->resizingEnabled())
        fitToWorkArea();
    resizer_->Form_Resize();
}

// The desktop tells each window when its theme, the system's colours or the palette of every
// application change: the one moment the automatic shade has anything to follow.
bool planetPrefs::event(QEvent *event) {
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        theme_->themeTimer_Timer();
    return QWidget::event(event);
}

void planetPrefs::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    position_->moved();
}

void planetPrefs::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // On a screen of another density the tab pictures come from the files that suit it.
    connect(windowHandle(), &QWindow::screenChanged, this, &planetPrefs::loadHigherResImages,
            Qt::UniqueConnection);
    position_->startTimerIfShown();
}

void planetPrefs::hideEvent(QHideEvent *event) {
    position_->stopTimer();
    QWidget::hideEvent(event);
}

// Over the window's own background the About text's scroll bar hides again.
void planetPrefs::mouseMoveEvent(QMouseEvent *event) {
    help_->showScrollBarCover(true);
    QWidget::mouseMoveEvent(event);
}

} // namespace nerith
