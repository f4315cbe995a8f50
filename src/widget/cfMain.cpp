#include "widget/cfMain.h"

#include <QHash>
#include <QIcon>
#include <QRegularExpression>
#include <QToolTip>

#include "settings/NumericValue.h"
#include "settings/SettingsStore.h"
#include "system/ErrorTrap.h"
#include "system/Platform.h"
#include "system/SystemServices.h"
#include "widget/WidgetContext.h"
#include "widget/WidgetForm.h"
#include "widget/cwAbout.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::ClassModule, "cfMain"};
}
// The planet's form is a square larger than its widget, which holds the planet at any zoom.
constexpr int kPlanetFormSize = 1200, kPlanetWidgetSize = 1000;
constexpr int kAboutFormWidth = 350, kAboutFormHeight = 675;
constexpr int kAboutWidgetWidth = 470, kAboutWidgetHeight = 670;

// The planet that panels and window lists show for the widget's windows.
QIcon windowIcon(const QString &programFolder) {
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(programFolder + QStringLiteral("/resources/images/icon-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}
} // namespace

cfMain::cfMain(WidgetContext &context, Hooks hooks)
    : context_(context)
    , hooks_(std::move(hooks)) {}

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
    planetForm_ = new WidgetForm(context_.images, Caption, kPlanetFormSize, kPlanetFormSize);
    planetWidget_ = std::make_unique<cwPlanet>(context_);
    planetForm_->Widgets().add(planetWidget_->Widget(), QStringLiteral("planet widget"), 0, 0,
                               kPlanetWidgetSize, kPlanetWidgetSize);
    planetForm_->onMouseMove = [this](int b, int s, double x, double y) {
        planetForm_MouseMove(b, s, x, y);
    };
    planetForm_->onMouseUp = [this](int b, int s, double x, double y) {
        planetForm_MouseUp(b, s, x, y);
    };
    planetForm_->onDblClick = [this] { planetForm_DblClick(); };
    planetForm_->onKeyDown = [this](int k, int s) { planetForm_KeyDown(k, s); };
    // Closing the widget's window from the desktop closes the widget as its menu does, so the
    // program never runs on without a window.
    planetForm_->onCloseRequest = [this] {
        if (hooks_.quit)
            hooks_.quit();
    };
    const QIcon icon = windowIcon(context_.programFolder);
    planetForm_->setWindowIcon(icon);
    planetForm_->Move(X, Y);
    setWindowZordering();

    aboutForm_ = new WidgetForm(context_.images, Caption, kAboutFormWidth, kAboutFormHeight);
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
    ErrorTrap(context_.services, site("ChangeToolTipWidgetDefaultSettings")).step([&] {
        const Settings &s = context_.store.settings();
        bool ok = false;
        const float size = s.prefsFontSize.trimmed().toFloat(&ok);
        if (!ok)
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
    if (hooks_.maySavePosition && !hooks_.maySavePosition())
        return;
    context_.store.set({{&Settings::maximiseFormX, positionText(planetForm_->Left())},
                        {&Settings::maximiseFormY, positionText(planetForm_->Top())}});
}

void cfMain::planetForm_DblClick() {
    ErrorTrap(context_.services, site("planetForm_DblClick")).step([&] {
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
    // The values come from the environment, not from the user's command: quoted, they stay
    // one word for the shell, whatever characters they hold. One pass, so that a value is
    // never searched for placeholders itself.
    static const QRegularExpression kPlaceholder(QStringLiteral("%userprofile%|%systemroot%"));
    static const QHash<QString, QString> kVariables = {
        {QStringLiteral("%userprofile%"), QStringLiteral("USERPROFILE")},
        {QStringLiteral("%systemroot%"), QStringLiteral("SYSTEMROOT")},
    };
    QString expanded;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &m : kPlaceholder.globalMatch(command)) {
        expanded += command.mid(done, m.capturedStart() - done);
        expanded += platform::shellQuoted(services.environmentVariable(kVariables[m.captured()]));
        done = m.capturedEnd();
    }
    return expanded + command.mid(done);
}

void cfMain::planetForm_KeyDown(int KeyCode, int Shift) {
    getkeypress(KeyCode, Shift);
}

void cfMain::getkeypress(int KeyCode, int Shift) {
    shiftPressed_ = Shift != 0;
    if (KeyCode == kKeyShift)
        shiftPressed_ = true;
    else if (KeyCode == kKeyF5 && hooks_.reload)
        hooks_.reload();
}

} // namespace nerith
