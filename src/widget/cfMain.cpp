#include "widget/cfMain.h"

#include <QIcon>
#include <QPixmap>
#include <QToolTip>

#include "settings/NumericValue.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/ShellCommand.h"
#include "system/SystemServices.h"
#include "widget/ImageList.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/WindowPlacement.h"
#include "widget/cwAbout.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
constexpr ErrorModule kModule{ModuleKind::ClassModule, "cfMain"};
// The planet's form is a square larger than its widget, which holds the planet at any zoom.
constexpr int kPlanetFormSize = 1200, kPlanetWidgetSize = 1000;
constexpr int kAboutFormWidth = 350, kAboutFormHeight = 675;
constexpr int kAboutWidgetWidth = 470, kAboutWidgetHeight = 670;

// The planet that panels and window lists show for the widget's windows. It is made once: the
// pictures of every new icon would be kept anew in Qt's pixmap cache, where the window system
// asks for them, and grow the program at every reload.
QIcon windowIcon(const QString &programFolder) {
    static QString madeFrom;
    static QIcon icon;
    if (icon.isNull() || madeFrom != programFolder) {
        icon = QIcon();
        madeFrom = programFolder;
        for (const int size : {16, 32, 48, 64}) {
            try {
                icon.addPixmap(QPixmap::fromImage(readPicture(
                    programFolder + QStringLiteral("/resources/images/icon-%1.png").arg(size))));
            } catch (const AppError &) {
                // A size that cannot be read is left out; the window system scales another.
            }
        }
    }
    return icon;
}
} // namespace

cfMain::cfMain(WidgetContext &context, const PositionSaveGate &gate)
    : context_(context)
    , gate_(gate) {}

cfMain::~cfMain() {
    unloadForms();
}

WidgetForm *cfMain::planetForm() const {
    return planetForm_;
}

WidgetForm *cfMain::aboutForm() const {
    return aboutForm_;
}

void cfMain::InitAndShowAsFreeForm(int X, int Y, const QString &Caption) {
    WindowSystem &windowSystem = context_.services.windowSystem();
    planetForm_ =
        new WidgetForm(context_.images, windowSystem, Caption, kPlanetFormSize, kPlanetFormSize);
    planetWidget_ = std::make_unique<cwPlanet>(context_);
    planetForm_->Widgets().add(planetWidget_->Widget(), QStringLiteral("planet widget"), 0, 0,
                               kPlanetWidgetSize, kPlanetWidgetSize);
    connect(planetForm_, &WidgetForm::mouseMoved, this, &cfMain::planetForm_MouseMove);
    connect(planetForm_, &WidgetForm::mouseReleased, this, &cfMain::planetForm_MouseUp);
    connect(planetForm_, &WidgetForm::doubleClicked, this, &cfMain::planetForm_DblClick);
    connect(planetForm_, &WidgetForm::keyPressed, this, &cfMain::planetForm_KeyDown);
    connect(planetForm_, &WidgetForm::closeRequested, this, &cfMain::quitRequested);
    connect(planetForm_, &WidgetForm::movedByOthers, this, &cfMain::planetForm_MovedByOthers);
    const QIcon icon = windowIcon(context_.programFolder);
    planetForm_->setWindowIcon(icon);
    planetForm_->Move(X, Y);
    setWindowZordering();

    aboutForm_ =
        new WidgetForm(context_.images, windowSystem, Caption, kAboutFormWidth, kAboutFormHeight);
    aboutForm_->setWindowIcon(icon);
    aboutWidget_ = std::make_unique<cwAbout>(context_, *aboutForm_);
    aboutForm_->Widgets().add(aboutWidget_->Widget(), QStringLiteral("about"), 0, 0,
                              kAboutWidgetWidth, kAboutWidgetHeight);
}

void cfMain::unloadForms() {
    if (aboutForm_)
        aboutForm_->Unload();
    if (planetForm_)
        planetForm_->Unload();
    aboutForm_ = nullptr;
    planetForm_ = nullptr;
    aboutWidget_.reset();
    planetWidget_.reset();
}

void cfMain::setWindowZordering() {
    if (!planetForm_)
        return;
    static constexpr StackingLevel kLevels[] = {StackingLevel::Bottom, StackingLevel::Normal,
                                                StackingLevel::Top};
    const int level = wholeNumber(context_.store.number(&Settings::windowLevel));
    if (level >= 0 && level < int(std::size(kLevels)))
        planetForm_->setStackingLevel(kLevels[level]);
}

void cfMain::setMainTooltips() {
    if (!planetWidget_)
        return;
    planetWidget_->Widget().setToolTip(
        context_.store.isOn(&Settings::enableTooltips)
            ? QStringLiteral("Use CTRL+mouse scrollwheel up/down to resize.")
            : QString());
    ChangeToolTipWidgetDefaultSettings();
}

void cfMain::ChangeToolTipWidgetDefaultSettings() {
    ErrorTrap(context_.services, kModule.site("ChangeToolTipWidgetDefaultSettings")).step([&] {
        const Settings &s = context_.store.settings();
        // A size that is no number, or one that 16 bits do not hold, is no font size.
        bool ok = false;
        const float size = s.prefsFontSize.trimmed().toFloat(&ok);
        if (!ok || !shortNumber(s.prefsFontSize))
            throw AppError(AppError::kTypeMismatch, QStringLiteral("Type mismatch"));
        QFont font(s.prefsFont);
        if (size > 0)
            font.setPointSizeF(size);
        QToolTip::setFont(font);
    });
}

void cfMain::planetForm_MouseMove(int Button, int, double X, double Y) {
    if (!planetWidget_ || !planetForm_ || planetWidget_->Locked())
        return;
    if (context_.store.isOn(&Settings::ignoreMouse))
        return;
    if (Button == 0) {
        grabX_ = float(X);
        grabY_ = float(Y);
        return;
    }
    // Keeps the point that was grabbed under the cursor.
    planetForm_->Move(planetForm_->Left() + wholeNumber(X - grabX_),
                      planetForm_->Top() + wholeNumber(Y - grabY_));
}

void cfMain::planetForm_MouseUp(int, int, double, double) {
    if (!planetWidget_ || !planetForm_ || planetWidget_->Locked())
        return;
    if (!gate_.maySavePosition())
        return;
    // The place, not where the frame stands: a click on a widget kept on small screens keeps
    // the place the user chose.
    const QPoint place = planetForm_->place();
    context_.store.set({{&Settings::maximiseFormX, positionText(place.x())},
                        {&Settings::maximiseFormY, positionText(place.y())}});
}

void cfMain::planetForm_MovedByOthers() {
    // Where the screens hold the place, only the user can have moved the window away from it:
    // through the window manager's own move. Otherwise the window manager kept the window on
    // screens too small for its place, which stays for when they grow again.
    const QPoint place = planetForm_->place();
    if (keptOnScreen(place, context_.services.screenGeometries()) == place)
        planetForm_->Move(planetForm_->Left(), planetForm_->Top());
}

void cfMain::planetForm_DblClick() {
    ErrorTrap(context_.services, kModule.site("planetForm_DblClick")).step([&] {
        const Settings &s = context_.store.settings();
        // "Switch off my functions" switches the double-click command off.
        if (!context_.store.isOn(&Settings::gaugeFunctions))
            return;
        if (s.dblClickCommand.trimmed().isEmpty())
            return;
        if (shiftPressed_) {
            shiftPressed_ = false;
            context_.services.shellExecute(QStringLiteral("Open"), s.openFile,
                                           context_.programFolder, {});
        } else {
            context_.services.shellExecute(QStringLiteral("runas"),
                                           expandedCommand(context_.services, s.dblClickCommand),
                                           context_.programFolder, {});
        }
    });
}

QString expandedCommand(SystemServices &services, const QString &command) {
    // The values come from the environment, not from the user's command.
    return platform::commandWithValues(
        command, {{QStringLiteral("%userprofile%"),
                   services.environmentVariable(QStringLiteral("USERPROFILE"))},
                  {QStringLiteral("%systemroot%"),
                   services.environmentVariable(QStringLiteral("SYSTEMROOT"))}});
}

void cfMain::planetForm_KeyDown(int KeyCode, int Shift) {
    getkeypress(KeyCode, Shift);
}

void cfMain::getkeypress(int KeyCode, int Shift) {
    shiftPressed_ = Shift != 0;
    if (KeyCode == kKeyShift)
        shiftPressed_ = true;
    else if (KeyCode == kKeyF5)
        Q_EMIT reloadRequested();
}

} // namespace nerith
