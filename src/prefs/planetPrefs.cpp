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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>

#include "placement/Placement.h"
#include "prefs/PrefsBinder.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/TabButton.h"
#include "prefs/Tooltips.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "widget/WidgetContext.h"

namespace nerith {

using namespace prefs;

namespace {

constexpr int kPositionIntervalMs = 10000;
constexpr int kInitialSliderValue = 100;

// The built-in picture of a tab button, shown where its icon file is missing: the caption's
// first letter on a plain tile.
QImage builtInPicture(const TabRow &row) {
    // The Sounds picture of the design is a little larger.
    const int side = row.tab == Tab::Sounds ? 42 : 40;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(QColor(200, 200, 200));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(90, 90, 90));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    font.setPixelSize(side / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString(QLatin1Char(row.buttonCaption[0])));
    return picture;
}

} // namespace

planetPrefs::planetPrefs(WidgetContext &context, Placement &placement, Hooks hooks,
                         quint32 &lastButtonFaceColour)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , context_(context)
    , placement_(placement)
    , hooks_(std::move(hooks))
    , lastButtonFaceColour_(lastButtonFaceColour)
    , binder_(std::make_unique<PrefsBinder>(context.store, [this] {
        // The user's first change makes something to save.
        if (QWidget *save = control("btnSave"))
            save->setEnabled(true);
    })) {
    setObjectName(QStringLiteral("planetPrefs"));
    setWindowTitle(QStringLiteral("Nerith Preferences"));
    setMouseTracking(true);
    twips_.setScale(placement_.screen().twipsPerPixelX, placement_.screen().twipsPerPixelY);
    TabButton::installAccessibility();
    positionTimer.setInterval(kPositionIntervalMs);
    positionTimer.setTimerType(Qt::CoarseTimer);
    connect(&positionTimer, &QTimer::timeout, this, [this] { writePrefsPosition(); });
    setUpThemeTimer();
    setFixedSize(twips_.pixelsX(kDesignClientWidth), twips_.pixelsY(kDesignClientHeight));
    createTabs();
    createControls();
    bindControls();
    connectButtons();
    buildMenu();
}

planetPrefs::~planetPrefs() = default;

TabButton *planetPrefs::tabButton(Tab tab) const {
    return tabButtons_.value(tab);
}

QGroupBox *planetPrefs::contentFrame(Tab tab) const {
    return contentFrames_.value(tab);
}

// The button row first, then the content frames: the keyboard reaches them in that order.
void planetPrefs::createTabs() {
    for (const TabRow &row : tabRows()) {
        auto *button = new TabButton(row, this);
        twips_.place(button, {row.buttonLeft, kButtonRowTop, row.buttonWidth, kButtonHeight});
        const int pictureLeft = (row.buttonWidth - kPictureSide) / 2;
        twips_.place(button->picture(), {pictureLeft, kPictureTop, kPictureSide, kPictureSide});
        twips_.place(button->pressedPicture(),
                     {pictureLeft, kPictureTop + row.pressedDrop, kPictureSide, kPictureSide});
        twips_.place(button->caption(),
                     {0, kPictureTop + kPictureSide + 60, row.buttonWidth, kButtonHeight / 4});
        const QImage builtIn = builtInPicture(row);
        button->picture()->setPicture(builtIn);
        button->pressedPicture()->setPicture(builtIn);
        connect(button, &TabButton::activated, this,
                [this, tab = row.tab] { picButtonMouseUpEvent(tab); });
        tabButtons_.insert(row.tab, button);
        for (QWidget *part :
             {static_cast<QWidget *>(button), static_cast<QWidget *>(button->caption()),
              static_cast<QWidget *>(button->picture()),
              static_cast<QWidget *>(button->pressedPicture())})
            controls_.insert(part->objectName(), part);
    }
}

void planetPrefs::createControls() {
    for (const TabRow &row : tabRows()) {
        auto *frame = new QGroupBox(QString::fromLatin1(row.frameCaption), this);
        frame->setObjectName(QString::fromLatin1(row.frame));
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
        contentFrames_.insert(row.tab, frame);
        controls_.insert(frame->objectName(), frame);
        twips_.place(frame, {kContentLeft, kContentTop, kDesignClientWidth - 300 - kContentLeft,
                             row.fixedHeight});
        if (row.innerFrame) {
            auto *inner = new QWidget(frame);
            inner->setObjectName(QString::fromLatin1(row.innerFrame));
            controls_.insert(inner->objectName(), inner);
        }
        frame->hide();
    }
    setframeHeights();

    QString pendingCaption;
    QLabel *pendingLabel = nullptr;
    for (const ControlRow &row : controlRows()) {
        QWidget *parent = this;
        if (row.parent)
            parent = control(QLatin1String(row.parent));
        else if (row.tab != Tab::None)
            parent = tabRow(row.tab).innerFrame ? control(QLatin1String(tabRow(row.tab).innerFrame))
                                                : contentFrame(row.tab);
        QWidget *widget = createControl(row, parent);
        widget->setObjectName(QString::fromLatin1(row.name));
        twips_.place(widget, row.rect);
        controls_.insert(widget->objectName(), widget);
        // A caption names the control after it, for the keyboard and for assistive technology.
        const QString caption = controlCaption(row);
        if (row.kind == Kind::Caption) {
            pendingCaption = caption.trimmed();
            pendingLabel = static_cast<QLabel *>(widget);
            continue;
        }
        if (caption.isEmpty() && pendingLabel) {
            widget->setAccessibleName(pendingCaption);
            pendingLabel->setBuddy(widget);
        } else if (!caption.isEmpty()) {
            widget->setAccessibleName(QString(caption).remove(u'&').trimmed());
        }
        pendingLabel = nullptr;
    }
    control("txtPrefsFontCurrentSize")->hide();
    control("lblCurrentFontsTab")->hide();
    control("chkEnableResizing")->hide();
    watchHelpAndMenus();
}

// The windows that show a balloon when the mouse rests on them, those that open the window's
// menu on a right click, and those whose mouse moves uncover the About text's scroll bar.
void planetPrefs::watchHelpAndMenus() {
    auto *about = control<QPlainTextEdit>("txtAboutText");
    for (const TabRow &row : tabRows()) {
        helpOwners_ << contentFrame(row.tab);
        menuOwners_ << contentFrame(row.tab);
        if (row.innerFrame) {
            helpOwners_ << control(QLatin1String(row.innerFrame));
            menuOwners_ << control(QLatin1String(row.innerFrame));
        }
    }
    menuOwners_.remove(contentFrame(Tab::Position));
    for (const BalloonRow &b : balloonRows())
        helpOwners_ << control(QLatin1String(b.control));
    QSet<QObject *> watched = helpOwners_ + menuOwners_;
    watched << contentFrame(Tab::Position) << about << about->viewport()
            << control("fraScrollbarCover");
    for (QObject *o : std::as_const(watched)) {
        static_cast<QWidget *>(o)->setMouseTracking(true);
        o->installEventFilter(this);
    }
    // The About text's own edit menu gives way to the window's.
    about->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(about, &QWidget::customContextMenuRequested, this,
            [this, about](QPoint at) { popUpMenu(about->mapToGlobal(at)); });
}

QWidget *planetPrefs::createControl(const ControlRow &row, QWidget *parent) {
    const QString caption = controlCaption(row);
    switch (row.kind) {
    case Kind::Caption: {
        auto *label = new QLabel(caption, parent);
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
        connect(link, &LinkLabel::activated, this, [this] { lblGitHub_DblClick(); });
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
        return new QComboBox(parent);
    case Kind::Slider: {
        auto *slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(row.minimum, row.maximum);
        slider->setValue(kInitialSliderValue);
        slider->setPageStep(10);
        slider->setTickPosition(QSlider::TicksBelow);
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

void planetPrefs::bindControls() {
    // The controls whose change acts on the widget; the others only wait for Save.
    static const QHash<QString, void (planetPrefs::*)()> kHandlers = {
        {QStringLiteral("chkShowTaskbar"), &planetPrefs::chkShowTaskbar_Click},
        {QStringLiteral("chkEnableBalloonTooltips"), &planetPrefs::chkEnableBalloonTooltips_Click},
        {QStringLiteral("chkIgnoreMouse"), &planetPrefs::chkIgnoreMouse_Click},
        {QStringLiteral("chkGaugeFunctions"), &planetPrefs::chkGaugeFunctions_Click},
        {QStringLiteral("cmbScrollWheelDirection"), &planetPrefs::cmbScrollWheelDirection_Click},
        {QStringLiteral("cmbAspectHidden"), &planetPrefs::cmbAspectHidden_Click},
        {QStringLiteral("cmbDebug"), &planetPrefs::cmbDebug_Click},
        {QStringLiteral("cmbWidgetPosition"), &planetPrefs::cmbWidgetPosition_Click},
        {QStringLiteral("chkPreventDragging"), &planetPrefs::chkPreventDragging_Click},
        {QStringLiteral("chkWidgetHidden"), &planetPrefs::chkWidgetHidden_Click},
        {QStringLiteral("sliGaugeSize"), &planetPrefs::sliGaugeSize_Change},
        {QStringLiteral("sliOpacity"), &planetPrefs::sliOpacity_Change},
    };
    for (const ControlRow &row : controlRows()) {
        if (!row.field)
            continue;
        const auto handler = kHandlers.value(QLatin1String(row.name));
        binder_->bind(row, control(QLatin1String(row.name)),
                      handler ? std::function<void()>([this, handler] { (this->*handler)(); })
                              : std::function<void()>());
    }
}

void planetPrefs::connectButtons() {
    static const QHash<QString, void (planetPrefs::*)()> kButtons = {
        {QStringLiteral("btnSave"), &planetPrefs::btnSave_Click},
        {QStringLiteral("btnCancel"), &planetPrefs::btnCancel_Click},
        {QStringLiteral("btnHelp"), &planetPrefs::btnHelp_Click},
        {QStringLiteral("btnOpenFile"), &planetPrefs::btnOpenFile_Click},
        {QStringLiteral("btnDefaultEditor"), &planetPrefs::btnDefaultEditor_Click},
        {QStringLiteral("btnDonate"), &planetPrefs::btnDonate_Click},
        {QStringLiteral("btnFacebook"), &planetPrefs::btnFacebook_Click},
        {QStringLiteral("btnUpdate"), &planetPrefs::btnUpdate_Click},
        {QStringLiteral("btnAboutDebugInfo"), &planetPrefs::btnAboutDebugInfo_Click},
        {QStringLiteral("btnPrefsFont"), &planetPrefs::btnPrefsFont_Click},
    };
    for (auto it = kButtons.cbegin(); it != kButtons.cend(); ++it) {
        connect(control<QPushButton>(it.key().toLatin1().constData()), &QPushButton::clicked, this,
                [this, click = it.value()] { (this->*click)(); });
    }
    // Toggled, not clicked: assistive technology ticks the box without a click.
    connect(control<QCheckBox>("chkEnableResizing"), &QCheckBox::toggled, this,
            [this] { chkEnableResizing_Click(); });
}

void planetPrefs::Form_Load() {
    step("Form_Load", [&] {
        resizingEnabled_ = false;
        prefsCurrentHeight_ = 0;
        iconResolution_ = 600;
        context_.store.setValue(&Settings::formXPos, QString());
        context_.store.setValue(&Settings::formYPos, QString());
        writtenX_.clear();
        writtenY_.clear();
        prefsLoaded_ = true;
        control("btnSave")->setEnabled(false);
        readPrefsPosition();
        setframeHeights();
        setPrefsTooltips();
        populatePrefsComboBoxes();
        adjustPrefsControls();
        adjustPrefsTheme();
        positionPrefsFramesButtons();
        showLastTab();
        loadPrefsAboutText();
        if (isVisible())
            positionTimer.start();
    });
}

void planetPrefs::Form_Unload() {
    prefsLoaded_ = false;
    writePrefsPosition();
    modTooltips::DestroyToolTip();
    positionTimer.stop();
    hide();
}

bool planetPrefs::IsVisible() const {
    if (!prefsLoaded_)
        return false;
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
    if (event->key() == Qt::Key_Escape)
        btnCancel_Click();
    else
        QWidget::keyPressEvent(event);
}

void planetPrefs::contextMenuEvent(QContextMenuEvent *event) {
    popUpMenu(event->globalPos());
}

// The cover of the About text's scroll bar: the bar shows while the mouse is over the text, and
// hides again over the window's background or the About frame.
void planetPrefs::mouseMoveEvent(QMouseEvent *event) {
    control("fraScrollbarCover")->show();
    QWidget::mouseMoveEvent(event);
}

bool planetPrefs::eventFilter(QObject *watched, QEvent *event) {
    QWidget *cover = control("fraScrollbarCover");
    auto *about = control<QPlainTextEdit>("txtAboutText");
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched == contentFrame(Tab::About))
            cover->show();
        else if (watched == about || watched == about->viewport() || watched == cover)
            cover->hide();
        if (helpOwners_.contains(watched)) {
            // Over the owner itself, not over one of its controls that passed the move on.
            auto *owner = static_cast<QWidget *>(watched);
            if (!owner->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
                showBalloon(owner);
            // A frame has no use for the move; passed on to the frame round it, it would give
            // that frame's balloon instead.
            if (menuOwners_.contains(watched) || watched == contentFrame(Tab::Position))
                return true;
        }
        break;
    case QEvent::FocusIn:
        // Reading the text from the keyboard shows where in it one is.
        if (watched == about)
            cover->hide();
        break;
    case QEvent::ContextMenu:
        // The outer Position frame has no menu of its own, and passes on none.
        if (watched == contentFrame(Tab::Position))
            return true;
        if (menuOwners_.contains(watched)) {
            popUpMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace nerith
