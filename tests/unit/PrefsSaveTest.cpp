/*
 * Tests the Save, Close and Help buttons and the controls that act at once. Save is expected to
 * write every key in a fixed order, store exactly what each control shows, apply it to the widget
 * and menu, then disable itself; a settings file that refuses the write is reported and leaves
 * Save enabled and nothing applied. Live controls change the widget immediately while leaving the
 * file untouched, except the hide box. The fixture's fake records startup entries, shell calls,
 * messages and file answers so each effect can be checked, and fileKeys reads the raw file to
 * check key order.
 */
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "PrefsFixture.h"
#include "menu/MenuForm.h"
#include "placement/TimerHost.h"
#include "prefs/PrefsWidgets.h"
#include "system/Platform.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::prefs::CheckBox;
using nerith::prefs::Ctl;
using nerith::test::PrefsFixture;

// Save writes every control's setting and applies them; Close leaves; the live controls act at
// once.
class PrefsSave : public PrefsFixture {
protected:
    // Buttons are fetched by their control id, cast to QPushButton.
    QPushButton *button(Ctl id) { return control<QPushButton>(id); }
    // Clicks the button as a user would, so the test also covers the button's connection to its
    // handler.
    void save() { button(Ctl::btnSave)->click(); }

    // The keys of the settings file in the order of their lines.
    QStringList fileKeys() const {
        // Splits the raw bytes at each newline and keeps the text before the first '=';
        // "skinTheme=dark" gives "skinTheme", while a line with no '=' or one starting with '='
        // gives nothing.
        QStringList keys;
        for (const QByteArray &line : settingsBytes().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                keys << QString::fromUtf8(line.left(eq));
        }
        return keys;
    }
};

// startWith leaves three keys in the file; Save appends its keys after them, and lastSelectedTab,
// already present, keeps its old place instead of moving into Save's order.
TEST_F(PrefsSave, SaveWritesEveryKeyInItsOrder) {
    startWith();
    prefs().btnSave_Click();
    const QStringList expected{"enableTooltips",
                               "enableBalloonTooltips",
                               "showTaskbar",
                               "gaugeSize",
                               "scrollWheelDirection",
                               "gaugeFunctions",
                               "planetSelection",
                               "aspectHidden",
                               "widgetPosition",
                               "widgetLandscape",
                               "widgetPortrait",
                               "landscapeHoffset",
                               "landscapeYoffset",
                               "portraitHoffset",
                               "portraitYoffset",
                               "prefsFont",
                               "prefsFontSize",
                               "prefsFontItalics",
                               "prefsFontColour",
                               "windowLevel",
                               "preventDragging",
                               "opacity",
                               "widgetHidden",
                               "hidingTime",
                               "ignoreMouse",
                               "startup",
                               "enableSounds",
                               "lastSelectedTab",
                               "debug",
                               "dblClickCommand",
                               "openFile",
                               "defaultEditor",
                               "livingPlanet",
                               "maximiseFormX",
                               "maximiseFormY"};
    // The file held three keys before: the new ones follow them in Save's order.
    QStringList keys = fileKeys();
    // startWith's file holds firstTimeRun, skinTheme and lastSelectedTab, in that order.
    EXPECT_EQ(keys.mid(0, 3), (QStringList{"firstTimeRun", "skinTheme", "lastSelectedTab"}));
    QStringList order = expected;
    order.removeAll(QStringLiteral("lastSelectedTab"));
    EXPECT_EQ(keys.mid(3), order);
    // A finished save leaves nothing to save, so the button is disabled.
    EXPECT_FALSE(button(Ctl::btnSave)->isEnabled());
}

// The cases run in turn on one window: each change must enable Save and each save must write the
// control's value and disable Save again. Offset boxes are stored as typed, so "abc" is saved
// unchanged.
TEST_F(PrefsSave, SaveStoresWhatEachControlShows) {
    startWith({"debug=1", "defaultEditor=/src/old/CMakeLists.txt"});
    const struct {
        std::function<void()> change;
        const char *key, *value;
    } cases[] = {
        {[this] { control<CheckBox>(Ctl::chkShowTaskbar)->click(); }, "showTaskbar", "1"},
        {[this] { control<CheckBox>(Ctl::chkGenStartup)->click(); }, "startup", "0"},
        {[this] { control<QSlider>(Ctl::sliGaugeSize)->setValue(80); }, "gaugeSize", "80"},
        {[this] { control<QSlider>(Ctl::sliOpacity)->setValue(45); }, "opacity", "45"},
        {[this] { control<QComboBox>(Ctl::cmbHidingTime)->setCurrentIndex(3); }, "hidingTime", "3"},
        {[this] { control<QComboBox>(Ctl::cmbWindowLevel)->setCurrentIndex(0); }, "windowLevel",
         "0"},
        {[this] { control<QLineEdit>(Ctl::txtDblClickCommand)->setText("xterm -e top"); },
         "dblClickCommand", "xterm -e top"},
        {[this] { control<QLineEdit>(Ctl::txtPortraitHoffset)->setText("abc"); }, "portraitHoffset",
         "abc"},
        {[this] { control<QLineEdit>(Ctl::txtDefaultEditor)->setText("/src/new.txt"); },
         "defaultEditor", "/src/new.txt"},
    };
    for (const auto &c : cases) {
        c.change();
        EXPECT_TRUE(button(Ctl::btnSave)->isEnabled()) << c.key;
        save();
        EXPECT_EQ(fileValue(QLatin1String(c.key)), QLatin1String(c.value)) << c.key;
        EXPECT_FALSE(button(Ctl::btnSave)->isEnabled()) << c.key;
    }
    // Applied to the widget and its menu: the taskbar button, the hide length.
    EXPECT_TRUE(app->widgetWindows()->planetForm()->taskbarButton());
    EXPECT_EQ(app->menuForm().entry(QStringLiteral("mnuHideWidget"))->text(),
              u"Hide Widget for 20 min.");
    EXPECT_EQ(app->menuForm().entry(QStringLiteral("mnuEditWidget"))->text(),
              u"Edit Widget using /src/new.txt");
}

// With debug off the editor box shows an "eg. " hint, yet Save keeps the stored editor path, and
// turning debug back on brings that path back into the box.
TEST_F(PrefsSave, SaveWithDebugOffKeepsTheEditor) {
    startWith({"debug=1", "defaultEditor=/src/nerith/CMakeLists.txt"});
    control<QComboBox>(Ctl::cmbDebug)->setCurrentIndex(0);
    EXPECT_TRUE(control<QLineEdit>(Ctl::txtDefaultEditor)->text().startsWith(u"eg. "));
    save();
    EXPECT_EQ(fileValue(QStringLiteral("debug")), u"0");
    EXPECT_EQ(fileValue(QStringLiteral("defaultEditor")), u"/src/nerith/CMakeLists.txt");
    EXPECT_FALSE(app->menuForm().entry(QStringLiteral("mnuEditWidget"))->isVisible());
    control<QComboBox>(Ctl::cmbDebug)->setCurrentIndex(1);
    EXPECT_EQ(control<QLineEdit>(Ctl::txtDefaultEditor)->text(), u"/src/nerith/CMakeLists.txt");
}

// The first click turns startup off and the second back on, each Save recording one entry under
// the program's full path.
TEST_F(PrefsSave, SaveRecordsOrClearsTheStartupEntry) {
    startWith();
    control<CheckBox>(Ctl::chkGenStartup)->click();
    save();
    control<CheckBox>(Ctl::chkGenStartup)->click();
    save();
    ASSERT_EQ(fake.startupEntries.size(), 2u);
    const QString program = QDir(app->programFolder()).filePath(platform::executableName());
    EXPECT_EQ(fake.startupEntries[0].name, u"NerithMarbleWidget");
    EXPECT_EQ(fake.startupEntries[0].program, program);
    EXPECT_FALSE(fake.startupEntries[0].on);
    EXPECT_TRUE(fake.startupEntries[1].on);
    // A refused entry does not keep the settings from being saved.
    fake.startupWritten = false;
    control<CheckBox>(Ctl::chkGenStartup)->click();
    save();
    EXPECT_EQ(fileValue(QStringLiteral("startup")), u"0");
}

// With the settings file gone, Save creates no new file but still applies the change, disables
// itself and shows no message.
TEST_F(PrefsSave, SaveWithoutASettingsFileWritesNothingAndStillApplies) {
    startWith();
    control<CheckBox>(Ctl::chkShowTaskbar)->click();
    QFile::remove(settingsPath());
    save();
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_TRUE(app->widgetWindows()->planetForm()->taskbarButton());
    EXPECT_FALSE(button(Ctl::btnSave)->isEnabled());
    EXPECT_TRUE(fake.messages.empty());
}

// Over 2 MiB are appended (2 << 20 is 2,097,152 bytes), which makes the file too large to rewrite;
// Save then reports error 75 with the store's reason, stays enabled and applies nothing.
TEST_F(PrefsSave, ASaveTheFileRefusesIsReportedAndLeftToSave) {
    startWith();
    control<CheckBox>(Ctl::chkShowTaskbar)->click();
    {
        // Too large a file is never rewritten: what it holds would be lost.
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(2 << 20, 'x'));
    }
    save();
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_TRUE(fake.messages[0].text.startsWith(u"Error 75 (The settings file "));
    // The reason follows the conventional text.
    EXPECT_TRUE(fake.messages[0].text.contains(
        u"in procedure btnSave_Click of Form planetPrefs\n\nThe reason: "));
    EXPECT_TRUE(fake.messages[0].text.contains(app->store().writeProblem()));
    EXPECT_FALSE(app->store().writeProblem().isEmpty());
    EXPECT_TRUE(button(Ctl::btnSave)->isEnabled());
    EXPECT_FALSE(app->widgetWindows()->planetForm()->taskbarButton()); // not applied
}

// Each live control changes the widget or the in-memory settings at once while the file's bytes
// stay identical; the taskbar box alone waits for Save to affect the widget. The hide box is the
// one exception and writes its key immediately.
TEST_F(PrefsSave, LiveControlsActAtOnceAndWriteNothingButTheHide) {
    startWith({"gaugeSize=25", "opacity=100", "hidingTime=1"});
    const QByteArray before = settingsBytes();
    const struct {
        std::function<void()> change;
        std::function<bool()> effect;
        const char *what;
    } cases[] = {
        {[this] { control<QSlider>(Ctl::sliGaugeSize)->setValue(80); },
         [this] { return app->planetWidget()->Zoom() == 0.8; }, "zoom"},
        {[this] { control<QSlider>(Ctl::sliOpacity)->setValue(40); },
         [this] {
             return app->planetWidget()->opacity() == 0.4 &&
                    app->store().settings().opacity == u"40";
         },
         "opacity"},
        {[this] { control<QComboBox>(Ctl::cmbScrollWheelDirection)->setCurrentIndex(0); },
         [this] { return app->planetWidget()->ZoomDirection() == u"up"; }, "wheel"},
        {[this] { control<CheckBox>(Ctl::chkIgnoreMouse)->click(); },
         [this] { return app->store().settings().ignoreMouse == u"1"; }, "mouse"},
        {[this] { control<CheckBox>(Ctl::chkEnableBalloonTooltips)->click(); },
         [this] { return app->store().settings().enableBalloonTooltips == u"0"; }, "balloons"},
        {[this] { control<CheckBox>(Ctl::chkShowTaskbar)->click(); },
         [this] {
             return app->store().settings().showTaskbar == u"1" &&
                    !app->widgetWindows()->planetForm()->taskbarButton();
         },
         "taskbar waits for Save"},
        {[this] { control<CheckBox>(Ctl::chkGaugeFunctions)->click(); },
         [this] {
             return app->store().settings().gaugeFunctions == u"0" &&
                    app->menuForm().entry(QStringLiteral("mnuSwitchOff"))->isChecked();
         },
         "double-click"},
        {[this] { control<CheckBox>(Ctl::chkPreventDragging)->click(); },
         [this] { return app->planetWidget()->Locked(); }, "lock"},
    };
    for (const auto &c : cases) {
        c.change();
        EXPECT_TRUE(c.effect()) << c.what;
    }
    // Compared as raw bytes, so even a reordering or rewrite with equal values would fail.
    EXPECT_EQ(settingsBytes(), before);
    // The hiding box alone writes its key at once.
    control<CheckBox>(Ctl::chkWidgetHidden)->click();
    EXPECT_TRUE(app->planetWidget()->Hidden());
    EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"1");
}

// Unticking double-click functions suppresses the command; ticking it again lets the next
// double-click run exactly one shell call.
TEST_F(PrefsSave, ADoubleClickSwitchedOffRunsNoCommand) {
    startWith({"dblClickCommand=xterm"});
    control<CheckBox>(Ctl::chkGaugeFunctions)->click();
    app->widgetWindows()->planetForm_DblClick();
    EXPECT_TRUE(fake.shellCalls.empty());
    control<CheckBox>(Ctl::chkGaugeFunctions)->click();
    app->widgetWindows()->planetForm_DblClick();
    EXPECT_EQ(fake.shellCalls.size(), 1u);
}

// The screen is taller than wide, so locking copies the widget's position into the portrait boxes
// and leaves the landscape boxes alone; unlocking empties the portrait boxes again.
TEST_F(PrefsSave, LockingSamplesTheBoxesOfTheScreensOrientation) {
    fake.screenSize = {1080, 1920};
    startWith(
        {"maximiseFormX= 40", "maximiseFormY= 60", "landscapeHoffset=5", "landscapeYoffset=6"});
    app->widgetWindows()->planetForm()->Move(40, 60);
    control<CheckBox>(Ctl::chkPreventDragging)->click();
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPortraitHoffset)->text(), u"40");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPortraitYoffset)->text(), u"60");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtLandscapeHoffset)->text(), u"5");
    control<CheckBox>(Ctl::chkPreventDragging)->click();
    EXPECT_TRUE(control<QLineEdit>(Ctl::txtPortraitHoffset)->text().isEmpty());
    EXPECT_TRUE(control<QLineEdit>(Ctl::txtPortraitYoffset)->text().isEmpty());
    EXPECT_EQ(control<QLineEdit>(Ctl::txtLandscapeVoffset)->text(), u"6");
}

// Closing by button or by Escape unloads the window without saving or undoing: the live zoom of
// 0.9 stays, the file and store keep 25, and only the window's position is written.
TEST_F(PrefsSave, CloseLeavesWithoutSavingOrUndoing) {
    for (const bool byKey : {false, true}) {
        startWith({"gaugeSize=25"});
        app->preferences().makeProgramPreferencesAvailable();
        control<QSlider>(Ctl::sliGaugeSize)->setValue(90);
        if (byKey) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&prefs(), &escape);
        } else {
            button(Ctl::btnCancel)->click();
        }
        EXPECT_EQ(app->preferences().window(), nullptr);
        EXPECT_DOUBLE_EQ(app->planetWidget()->Zoom(), 0.9);
        EXPECT_EQ(fileValue(QStringLiteral("gaugeSize")), u"25");
        EXPECT_EQ(app->store().settings().gaugeSize, u"25");
        EXPECT_FALSE(fileValue(QStringLiteral("formXPos")).isEmpty());
    }
}

// Builds the App by hand on a temporary program folder so the help file's presence can be
// controlled; present, Help opens it through the shell, missing, it shows error 11 instead.
TEST_F(PrefsSave, HelpOpensTheHelpFileOrSaysItIsMissing) {
    for (const bool installed : {true, false}) {
        QTemporaryDir program;
        const QString help = program.path() + platform::helpFileRelativePath();
        if (installed) {
            QDir().mkpath(QFileInfo(help).path());
            // Creating an empty file is enough for Help to treat it as installed.
            QFile(help).open(QIODevice::WriteOnly);
        }
        writeSettings({"firstTimeRun=false"});
        fake.appData = dir.path();
        app = std::make_unique<App>(fake, App::Options{program.path(), false});
        app->main_routine();
        app->preferences().load();
        fake.messages.clear();
        fake.shellCalls.clear();
        button(Ctl::btnHelp)->click();
        if (installed) {
            ASSERT_EQ(fake.shellCalls.size(), 1u);
            EXPECT_EQ(fake.shellCalls[0].verb, u"Open");
            EXPECT_EQ(fake.shellCalls[0].target, help);
            EXPECT_TRUE(fake.messages.empty());
        } else {
            EXPECT_TRUE(fake.shellCalls.empty());
            ASSERT_EQ(fake.messages.size(), 1u);
            EXPECT_EQ(fake.messages[0].text, u"%Err-I-ErrorNumber 11 - The help file - planet "
                                             "Help.html - is missing from the help folder.");
        }
    }
}

// An existing file is accepted without asking; a missing one asks once and is created only on Yes.
// Either way the box takes the chosen path.
TEST_F(PrefsSave, BrowsingFillsTheBoxAndOffersToMakeANewFile) {
    QTemporaryDir files;
    const QString existing = files.filePath(QStringLiteral("notes.txt"));
    QFile(existing).open(QIODevice::WriteOnly);
    startWith();
    const struct {
        QString answer;
        MsgAnswer create;
        bool asked, made;
    } cases[] = {
        {existing, MsgAnswer::No, false, true},
        {files.filePath(QStringLiteral("new1.txt")), MsgAnswer::No, true, false},
        {files.filePath(QStringLiteral("new2.txt")), MsgAnswer::Yes, true, true},
    };
    for (const auto &c : cases) {
        fake.fileAnswers = {c.answer};
        fake.answers = {c.create};
        fake.messages.clear();
        button(Ctl::btnOpenFile)->click();
        EXPECT_EQ(control<QLineEdit>(Ctl::txtOpenFile)->text(), c.answer);
        EXPECT_EQ(fake.messages.size(), c.asked ? 1u : 0u) << c.answer.toStdString();
        if (c.asked) {
            EXPECT_EQ(fake.messages[0].text, u"The file doesn't currently exist, do you want me "
                                             "to create the chosen file,    -  are you sure?");
            EXPECT_EQ(fake.messages[0].icon, MsgIcon::None);
        }
        EXPECT_EQ(QFile::exists(c.answer), c.made) << c.answer.toStdString();
    }
    // Cancelled: the box keeps its text.
    fake.fileAnswers.clear();
    button(Ctl::btnOpenFile)->click();
    EXPECT_EQ(control<QLineEdit>(Ctl::txtOpenFile)->text(), cases[2].answer);
    EXPECT_TRUE(button(Ctl::btnSave)->isEnabled());
}

// Each About button shows exactly one message, checked only by how its text begins.
TEST_F(PrefsSave, TheAboutButtonsLeadToThePagesAndTheDebugNotice) {
    startWith();
    const struct {
        Ctl button;
        const char *message;
    } cases[] = {
        {Ctl::btnDonate, "Help support the creation of more widgets"},
        {Ctl::btnFacebook, "Visiting the Facebook chat page"},
        {Ctl::btnUpdate, "Download latest version of the program"},
        {Ctl::btnAboutDebugInfo, "The debug mode is not yet enabled."},
    };
    for (const auto &c : cases) {
        fake.messages.clear();
        button(c.button)->click();
        ASSERT_EQ(fake.messages.size(), 1u) << nameOf(c.button);
        EXPECT_TRUE(fake.messages[0].text.startsWith(QLatin1String(c.message))) << nameOf(c.button);
    }
}
