#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "PrefsFixture.h"
#include "menu/MenuForm.h"
#include "placement/TimerHost.h"
#include "prefs/PrefsBinder.h"
#include "prefs/PrefsWidgets.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::prefs::CheckBox;
using nerith::test::PrefsFixture;

// Loading the window fills every control from the settings, running the controls' handlers as
// a user's change would.
using PrefsFilling = PrefsFixture;

namespace {
QStringList items(QComboBox *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}
} // namespace

TEST_F(PrefsFilling, DefaultsShowAsTheUserExpects) {
    startWith();
    EXPECT_EQ(control<QComboBox>("cmbHidingTime")->currentText(), u"1 minute");
    EXPECT_EQ(control<QComboBox>("cmbWindowLevel")->currentText(), u"Normal");
    EXPECT_EQ(control<QComboBox>("cmbScrollWheelDirection")->currentText(), u"down");
    EXPECT_EQ(control<QComboBox>("cmbDebug")->currentText(), u"Debug OFF");
    EXPECT_FALSE(control("txtDefaultEditor")->isEnabled());
    EXPECT_FALSE(control("btnDefaultEditor")->isEnabled());
    EXPECT_EQ(control<QSlider>("sliGaugeSize")->value(), 25);
    EXPECT_EQ(control<QSlider>("sliOpacity")->value(), 100);
    EXPECT_EQ(control<QLineEdit>("txtPrefsFont")->text(), u"times new roman");
    EXPECT_EQ(control<QLineEdit>("txtPrefsFontSize")->text(), u"8");
    EXPECT_TRUE(control<CheckBox>("chkGenStartup")->isChecked());
    EXPECT_FALSE(control<CheckBox>("chkShowTaskbar")->isChecked());
    // The filling's changes are not the user's: nothing to save yet.
    EXPECT_FALSE(control("btnSave")->isEnabled());
    EXPECT_TRUE(fake.messages.empty()) << reports().join(u'\n').toStdString();
}

TEST_F(PrefsFilling, ListsHoldTheirItemsInOrder) {
    startWith();
    const struct {
        const char *list;
        QStringList items;
    } cases[] = {
        {"cmbScrollWheelDirection", {"up", "down"}},
        {"cmbAspectHidden", {"none", "portrait", "landscape"}},
        {"cmbWidgetPosition", {"disabled", "enabled"}},
        {"cmbWidgetLandscape", {"disabled", "enabled"}},
        {"cmbWidgetPortrait", {"disabled", "enabled"}},
        {"cmbDebug", {"Debug OFF", "Debug ON"}},
        {"cmbWindowLevel",
         {"Keep below all other windows", "Normal", "Keep on top of other windows"}},
        {"cmbHidingTime",
         {"1 minute", "5 minutes", "10 minutes", "20 minutes", "30 minutes", "I hour"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(items(control<QComboBox>(c.list)), c.items) << c.list;
}

TEST_F(PrefsFilling, StoredValuesShowInTheirControls) {
    startWith({"gaugeSize=80", "opacity=40", "scrollWheelDirection=0", "hidingTime=5",
               "windowLevel=2", "ignoreMouse=1", "enableSounds=0", "debug=1",
               "defaultEditor=/src/nerith/CMakeLists.txt", "dblClickCommand=xterm",
               "openFile=/tmp/notes.txt", "portraitHoffset=12", "portraitYoffset=34",
               "widgetPortrait=1", "showTaskbar=2"});
    EXPECT_EQ(control<QSlider>("sliGaugeSize")->value(), 80);
    EXPECT_EQ(control<QSlider>("sliOpacity")->value(), 40);
    EXPECT_EQ(control<QComboBox>("cmbHidingTime")->currentText(), u"I hour");
    EXPECT_EQ(control<QComboBox>("cmbWindowLevel")->currentIndex(), 2);
    EXPECT_TRUE(control<CheckBox>("chkIgnoreMouse")->isChecked());
    EXPECT_FALSE(control<CheckBox>("chkEnableSounds")->isChecked());
    EXPECT_EQ(control<CheckBox>("chkShowTaskbar")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(control<QLineEdit>("txtDefaultEditor")->text(), u"/src/nerith/CMakeLists.txt");
    EXPECT_TRUE(control("txtDefaultEditor")->isEnabled());
    EXPECT_EQ(control<QLineEdit>("txtDblClickCommand")->text(), u"xterm");
    EXPECT_EQ(control<QLineEdit>("txtOpenFile")->text(), u"/tmp/notes.txt");
    EXPECT_EQ(control<QLineEdit>("txtPortraitHoffset")->text(), u"12");
    EXPECT_EQ(control<QLineEdit>("txtPortraitYoffset")->text(), u"34");
    // The handlers ran as for a user's change: the planet follows the lists and sliders.
    EXPECT_EQ(app->planetWidget()->ZoomDirection(), u"up");
    EXPECT_DOUBLE_EQ(app->planetWidget()->Zoom(), 0.8);
    EXPECT_DOUBLE_EQ(app->planetWidget()->opacity(), 0.4);
    EXPECT_FALSE(control("btnSave")->isEnabled());
    EXPECT_TRUE(fake.messages.empty()) << reports().join(u'\n').toStdString();
}

// A value a control cannot show is reported; the other controls still show what the user has,
// and a Save would give back the stored value rather than the control's design value.
TEST_F(PrefsFilling, AValueAControlCannotShowIsReportedAndTheRestIsFilled) {
    const struct {
        const char *key, *value, *control;
        SettingField field;
    } cases[] = {
        {"hidingTime", "7", "cmbHidingTime", &Settings::hidingTime},
        {"windowLevel", "3", "cmbWindowLevel", &Settings::windowLevel},
        {"aspectHidden", "-2", "cmbAspectHidden", &Settings::aspectHidden},
        {"ignoreMouse", "5", "chkIgnoreMouse", &Settings::ignoreMouse},
    };
    for (const auto &c : cases) {
        QMap<QString, QString> values{{"preventDragging", "1"}, {"opacity", "60"},
                                      {"gaugeSize", "90"},      {"ignoreMouse", "1"},
                                      {"hidingTime", "3"},      {"windowLevel", "0"}};
        values.insert(QLatin1String(c.key), QLatin1String(c.value));
        QStringList lines;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            lines << it.key() + u'=' + it.value();
        fake.messages.clear();
        startWith(lines);
        ASSERT_EQ(fake.messages.size(), 1u) << c.key;
        EXPECT_EQ(fake.messages[0].text,
                  u"Error 380 (Invalid property value) in procedure adjustPrefsControls of Form "
                  "planetPrefs on line 0");
        EXPECT_EQ(prefs().binder().readBack(c.field), QLatin1String(c.value)) << c.key;
        // The controls filled after the bad value show the user's settings all the same.
        EXPECT_TRUE(control<CheckBox>("chkPreventDragging")->isChecked()) << c.key;
        EXPECT_EQ(control<QSlider>("sliOpacity")->value(), 60) << c.key;
        EXPECT_EQ(control<QSlider>("sliGaugeSize")->value(), 90) << c.key;
        if (c.field != &Settings::hidingTime) {
            EXPECT_EQ(control<QComboBox>("cmbHidingTime")->currentIndex(), 3) << c.key;
        }
        if (c.field != &Settings::ignoreMouse) {
            EXPECT_TRUE(control<CheckBox>("chkIgnoreMouse")->isChecked()) << c.key;
        }
    }
}

TEST_F(PrefsFilling, AnUnshownControlSavesTheUsersChangeOnceTheyMakeOne) {
    startWith({"hidingTime=7"});
    const SettingField field = &Settings::hidingTime;
    EXPECT_EQ(control<QComboBox>("cmbHidingTime")->currentIndex(), -1);
    EXPECT_EQ(prefs().binder().readBack(field), u"7");
    control<QComboBox>("cmbHidingTime")->setCurrentIndex(2);
    EXPECT_EQ(prefs().binder().readBack(field), u"2");
}

TEST_F(PrefsFilling, ALockedWidgetShowsItsPlaceInTheBoxesOfTheOrientation) {
    startWith({"preventDragging=1", "maximiseFormX= 512", "maximiseFormY= 300",
               "landscapeHoffset=7", "landscapeYoffset=8", "portraitHoffset=9",
               "portraitYoffset=10"});
    EXPECT_EQ(control<QLineEdit>("txtLandscapeHoffset")->text(), u"512");
    EXPECT_EQ(control<QLineEdit>("txtLandscapeVoffset")->text(), u"300");
    EXPECT_EQ(control<QLineEdit>("txtPortraitHoffset")->text(), u"9");
    EXPECT_EQ(control<QLineEdit>("txtPortraitYoffset")->text(), u"10");
    EXPECT_TRUE(app->planetWidget()->Locked());
    EXPECT_TRUE(app->menuForm().entry(QStringLiteral("mnuLockWidget"))->isChecked());

    // Unlocked from the box: the widget moves again and the orientation's boxes empty.
    control<CheckBox>("chkPreventDragging")->click();
    EXPECT_FALSE(app->planetWidget()->Locked());
    EXPECT_EQ(app->store().settings().preventDragging, u"0");
    EXPECT_TRUE(control<QLineEdit>("txtLandscapeHoffset")->text().isEmpty());
    EXPECT_EQ(control<QLineEdit>("txtPortraitHoffset")->text(), u"9");
    EXPECT_EQ(fileValue(QStringLiteral("preventDragging")), u"1"); // written by Save only
}

TEST_F(PrefsFilling, AGreyedLockLeavesTheWidgetAsTheSettingsLockedIt) {
    startWith({"preventDragging=2"});
    EXPECT_EQ(control<CheckBox>("chkPreventDragging")->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(app->planetWidget()->Locked());
    // A click goes to checked, never back to greyed.
    control<CheckBox>("chkPreventDragging")->click();
    EXPECT_EQ(control<CheckBox>("chkPreventDragging")->checkState(), Qt::Checked);
    control<CheckBox>("chkPreventDragging")->click();
    EXPECT_EQ(control<CheckBox>("chkPreventDragging")->checkState(), Qt::Unchecked);
    EXPECT_FALSE(app->planetWidget()->Locked());
}

TEST_F(PrefsFilling, ListHandlersEnableTheControlsTheyGovern) {
    startWith({"widgetPosition=1", "widgetLandscape=1", "debug=0",
               "defaultEditor=/src/nerith/CMakeLists.txt"});
    // Percent placement greys the orientation locks; the locks are then filled as stored.
    for (const char *name : {"cmbWidgetLandscape", "cmbWidgetPortrait", "txtLandscapeHoffset",
                             "txtLandscapeVoffset", "txtPortraitHoffset", "txtPortraitYoffset"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;
    EXPECT_EQ(control<QComboBox>("cmbWidgetLandscape")->currentIndex(), 1);
    // Debug off: the editor's controls are greyed but show the stored editor.
    EXPECT_EQ(control<QLineEdit>("txtDefaultEditor")->text(), u"/src/nerith/CMakeLists.txt");
    for (const char *name : {"txtDefaultEditor", "lblDefaultEditor", "btnDefaultEditor",
                             "lblDefaultEditorDescription"})
        EXPECT_FALSE(control(name)->isEnabled()) << name;

    control<QComboBox>("cmbWidgetPosition")->setCurrentIndex(0);
    EXPECT_TRUE(control("cmbWidgetPortrait")->isEnabled());
    control<QComboBox>("cmbWidgetPosition")->setCurrentIndex(1);
    EXPECT_EQ(control<QComboBox>("cmbWidgetLandscape")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>("cmbWidgetPortrait")->currentIndex(), 0);

    control<QComboBox>("cmbDebug")->setCurrentIndex(1);
    EXPECT_TRUE(control("btnDefaultEditor")->isEnabled());
    control<QComboBox>("cmbDebug")->setCurrentIndex(0);
    EXPECT_TRUE(control<QLineEdit>("txtDefaultEditor")->text().startsWith(u"eg. "));
}

TEST_F(PrefsFilling, TheAspectListHidesThePlanetInItsOrientation) {
    // The fake screen is landscape.
    startWith({"aspectHidden=2"});
    EXPECT_TRUE(app->planetWidget()->Hidden());
    control<QComboBox>("cmbAspectHidden")->setCurrentIndex(1);
    EXPECT_FALSE(app->planetWidget()->Hidden());
}

TEST_F(PrefsFilling, LoadingWithAHideUnderWayKeepsTheWidgetHiddenAndWritesItAgain) {
    startWith({"opacity=70"});
    app->preferences().unload();
    app->store().setValue(&Settings::widgetHidden, QStringLiteral("1"));
    app->preferences().load();
    EXPECT_TRUE(control<CheckBox>("chkWidgetHidden")->isChecked());
    EXPECT_TRUE(app->planetWidget()->Hidden());
    EXPECT_TRUE(app->frmTimer()->revealWidgetTimer.isActive());
    EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"1");
    // The opacity slider changes the opacity to come, not the hidden widget.
    control<QSlider>("sliOpacity")->setValue(40);
    EXPECT_TRUE(app->planetWidget()->Hidden());
    EXPECT_DOUBLE_EQ(app->planetWidget()->opacity(), 0.0);
    EXPECT_EQ(app->store().settings().opacity, u"40");

    control<CheckBox>("chkWidgetHidden")->click();
    EXPECT_FALSE(app->planetWidget()->Hidden());
    EXPECT_DOUBLE_EQ(app->planetWidget()->opacity(), 0.4);
    EXPECT_FALSE(app->frmTimer()->revealWidgetTimer.isActive());
    EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"0");
}

TEST_F(PrefsFilling, AStoredFontReachesEveryTextControlButButtonColours) {
    startWith({"prefsFont=DejaVu Sans", "prefsFontSize=11", "prefsFontItalics=True",
               "prefsFontColour=255"});
    for (const char *name : {"lblGeneral1", "chkGenStartup", "cmbDebug", "txtOpenFile", "btnSave",
                             "lblGeneral", "fraGeneral"}) {
        const QFont font = control(name)->font();
        EXPECT_EQ(font.family(), u"DejaVu Sans") << name;
        EXPECT_EQ(font.pointSize(), 11) << name;
        EXPECT_TRUE(font.italic()) << name;
    }
    EXPECT_EQ(control("lblGeneral1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_NE(control("btnSave")->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
}

TEST_F(PrefsFilling, AFontStyleThatIsNotAFlagIsReportedAndTheRestIsFilled) {
    startWith({"prefsFontItalics=sometimes", "gaugeSize=50"});
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Error 13 (Type mismatch) in procedure "
                                     "adjustPrefsControls of Form planetPrefs on line 0");
    EXPECT_EQ(control<QLineEdit>("txtPrefsFont")->text(), u"times new roman");
    EXPECT_EQ(control<QSlider>("sliGaugeSize")->value(), 50);
}
