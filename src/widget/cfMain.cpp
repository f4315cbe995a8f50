#include "widget/cfMain.h"

#include <QToolTip>

#include "app/App.h"
#include "settings/NumericValue.h"
#include "system/SystemServices.h"
#include "widget/WidgetForm.h"
#include "widget/cwAbout.h"
#include "widget/cwPlanet.h"

namespace nerith {

namespace {
constexpr ErrorSite site(const char *procedure) {
    return {procedure, ModuleKind::ClassModule, "cfMain"};
}
constexpr int kPlanetFormSize = 1200;
constexpr int kAboutFormWidth = 350, kAboutFormHeight = 675;
constexpr int kKeyShift = 16, kKeyF5 = 116;
} // namespace

QString positionText(int value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

cfMain::cfMain(App &app)
    : app_(app) {}

cfMain::~cfMain() {
    unloadForms();
}

void cfMain::InitAndShowAsFreeForm(int X, int Y, const QString &Caption) {
    planetForm_ = new WidgetForm(app_.imageList, Caption, kPlanetFormSize, kPlanetFormSize);
    planetWidget_ = std::make_unique<cwPlanet>(app_);
    planetForm_->Widgets().add(planetWidget_->Widget(), QStringLiteral("planet widget"), 0, 0, 1000,
                               1000);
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
    planetForm_->onCloseRequest = [this] { app_.Form_Unload(); };
    planetForm_->Move(X, Y);
    setWindowZordering();

    aboutForm_ = new WidgetForm(app_.imageList, Caption, kAboutFormWidth, kAboutFormHeight);
    aboutWidget_ = std::make_unique<cwAbout>(app_);
    aboutForm_->Widgets().add(aboutWidget_->Widget(), QStringLiteral("about"), 0, 0, 470, 670);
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
    ErrorTrap(app_.services(), site("setWindowZordering")).step([&] {
        if (!planetForm_)
            return;
        switch (wholeNumber(numericValue(app_.settings.windowLevel))) {
        case 0:
            planetForm_->setStackingLevel(StackingLevel::Bottom);
            break;
        case 1:
            planetForm_->setStackingLevel(StackingLevel::Normal);
            break;
        case 2:
            planetForm_->setStackingLevel(StackingLevel::Top);
            break;
        default:
            break;
        }
    });
}

void cfMain::setMainTooltips() {
    ErrorTrap(app_.services(), site("setMainTooltips")).step([&] {
        if (!planetWidget_)
            return;
        planetWidget_->Widget().ToolTip =
            app_.settings.enableTooltips == u"1"
                ? QStringLiteral("Use CTRL+mouse scrollwheel up/down to resize.")
                : QString();
        ChangeToolTipWidgetDefaultSettings();
    });
}

void cfMain::ChangeToolTipWidgetDefaultSettings() {
    ErrorTrap(app_.services(), site("ChangeToolTipWidgetDefaultSettings")).step([&] {
        bool ok = false;
        const float size = app_.settings.prefsFontSize.trimmed().toFloat(&ok);
        if (!ok)
            throw AppError(AppError::kTypeMismatch, QStringLiteral("Type mismatch"));
        QFont font(app_.settings.prefsFont);
        if (size > 0)
            font.setPointSizeF(size);
        QToolTip::setFont(font);
    });
}

void cfMain::planetForm_MouseMove(int Button, int, double X, double Y) {
    ErrorTrap trap(app_.services(), site("planetForm_MouseMove"));
    if (!planetWidget_ || !planetForm_ || planetWidget_->Locked())
        return;
    if (app_.settings.ignoreMouse == u"1")
        return;
    if (Button == 0) {
        grabX = float(X);
        grabY = float(Y);
        return;
    }
    // Keeps the point that was grabbed under the cursor.
    trap.step([&] {
        planetForm_->Move(planetForm_->Left() + wholeNumber(X - grabX),
                          planetForm_->Top() + wholeNumber(Y - grabY));
    });
}

void cfMain::planetForm_MouseUp(int, int, double, double) {
    ErrorTrap(app_.services(), site("planetForm_MouseUp")).step([&] {
        if (!planetWidget_ || !planetForm_ || planetWidget_->Locked())
            return;
        app_.settings.maximiseFormX = positionText(planetForm_->Left());
        app_.settings.maximiseFormY = positionText(planetForm_->Top());
        app_.writeSetting(QStringLiteral("maximiseFormX"), app_.settings.maximiseFormX);
        app_.writeSetting(QStringLiteral("maximiseFormY"), app_.settings.maximiseFormY);
    });
}

void cfMain::planetForm_DblClick() {
    ErrorTrap(app_.services(), site("planetForm_DblClick")).step([&] {
        const Settings &s = app_.settings;
        if (s.dblClickCommand.trimmed().isEmpty())
            return;
        QString command = s.dblClickCommand;
        command.replace(QStringLiteral("%userprofile%"),
                        app_.services().environmentVariable(QStringLiteral("USERPROFILE")));
        command.replace(QStringLiteral("%systemroot%"),
                        app_.services().environmentVariable(QStringLiteral("SYSTEMROOT")));
        if (app_.shiftPressed) {
            app_.shiftPressed = false;
            app_.services().shellExecute(QStringLiteral("Open"), s.openFile, app_.programFolder());
        } else {
            app_.services().shellExecute(QStringLiteral("runas"), command, app_.programFolder());
        }
    });
}

void cfMain::planetForm_KeyDown(int KeyCode, int Shift) {
    getkeypress(KeyCode, Shift);
}

void cfMain::getkeypress(int KeyCode, int Shift) {
    ErrorTrap(app_.services(), site("getkeypress")).step([&] {
        app_.shiftPressed = Shift != 0;
        if (KeyCode == kKeyShift)
            app_.shiftPressed = true;
        else if (KeyCode == kKeyF5)
            app_.reloadWidget();
    });
}

} // namespace nerith
