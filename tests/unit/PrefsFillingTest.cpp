/*
 * Tests that loading the preferences window fills each control from the stored settings. Each test
 * writes a settings file through the fixture's startWith, which starts the app and loads the
 * window hidden. It then reads the controls, the planet widget, the store, the file and the fake's
 * messages. The filling runs the controls' handlers, so the planet follows the stored values, yet
 * Save stays disabled. A value a control cannot show is reported and kept for Save, and a start
 * without the window must leave the widget and the file as a start with it would.
 */
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "PrefsFixture.h"
#include "menu/MenuForm.h"
#include "placement/TimerHost.h"
#include "prefs/PrefsBinder.h"
#include "prefs/PrefsWidgets.h"
#include "prefs/TabButton.h"
#include "widget/WidgetBase.h"
#include "widget/WidgetForm.h"
#include "widget/cfMain.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::prefs::CheckBox;
using nerith::prefs::Ctl;
using nerith::test::PrefsFixture;

// Loading the window fills every control from the settings, running the controls' handlers as
// a user's change would.
using PrefsFilling = PrefsFixture;

namespace {
// Collects the list's item texts in index order, so a whole list can be compared with one expected
// QStringList.
QStringList items(QComboBox *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}
} // namespace

// With no settings beyond the firstTimeRun=false that startWith adds, the controls show the
// program's defaults.
TEST_F(PrefsFilling, DefaultsShowAsTheUserExpects) {
    startWith();
    EXPECT_EQ(control<QComboBox>(Ctl::cmbHidingTime)->currentText(), u"1 minute");
    EXPECT_EQ(control<QComboBox>(Ctl::cmbWindowLevel)->currentText(), u"Normal");
    EXPECT_EQ(control<QComboBox>(Ctl::cmbScrollWheelDirection)->currentText(), u"down");
    EXPECT_EQ(control<QComboBox>(Ctl::cmbDebug)->currentText(), u"Debug OFF");
    // The editor's box and button are greyed because the debug list starts at Debug OFF.
    EXPECT_FALSE(control(Ctl::txtDefaultEditor)->isEnabled());
    EXPECT_FALSE(control(Ctl::btnDefaultEditor)->isEnabled());
    EXPECT_EQ(control<QSlider>(Ctl::sliGaugeSize)->value(), 25);
    EXPECT_EQ(control<QSlider>(Ctl::sliOpacity)->value(), 100);
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPrefsFont)->text(), u"times new roman");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPrefsFontSize)->text(), u"8");
    EXPECT_TRUE(control<CheckBox>(Ctl::chkGenStartup)->isChecked());
    EXPECT_FALSE(control<CheckBox>(Ctl::chkShowTaskbar)->isChecked());
    // The filling's changes are not the user's: nothing to save yet.
    EXPECT_FALSE(control(Ctl::btnSave)->isEnabled());
    // No error was shown while filling; on failure the joined message texts are printed.
    EXPECT_TRUE(fake.messages.empty()) << reports().join(u'\n').toStdString();
}

// What the filling does is not the user's change, whatever the settings make it do.
TEST_F(PrefsFilling, NothingWaitsToBeSavedRightAfterOpening) {
    // Each set makes a handler do something: lock the widget, grey the orientation lists through
    // percent placement, enable the editor through debug, or move the sliders far from their
    // defaults.
    for (const QStringList &settings :
         {QStringList{"preventDragging=1"}, QStringList{"widgetPosition=1", "widgetLandscape=1"},
          QStringList{"debug=1", "defaultEditor=/src/nerith/CMakeLists.txt"},
          QStringList{"opacity=10", "gaugeSize=400"}}) {
        startWith(settings);
        // Showing the window, not only loading it, must not enable Save either.
        app->preferences().makeProgramPreferencesAvailable();
        EXPECT_FALSE(control(Ctl::btnSave)->isEnabled()) << settings.join(u' ').toStdString();
    }
}

TEST_F(PrefsFilling, ListsHoldTheirItemsInOrder) {
    startWith();
    const struct {
        Ctl list;
        QStringList items;
    } cases[] = {
        {Ctl::cmbScrollWheelDirection, {"up", "down"}},
        {Ctl::cmbAspectHidden, {"none", "portrait", "landscape"}},
        {Ctl::cmbWidgetPosition, {"disabled", "enabled"}},
        {Ctl::cmbWidgetLandscape, {"disabled", "enabled"}},
        {Ctl::cmbWidgetPortrait, {"disabled", "enabled"}},
        {Ctl::cmbDebug, {"Debug OFF", "Debug ON"}},
        {Ctl::cmbWindowLevel,
         {"Keep below all other windows", "Normal", "Keep on top of other windows"}},
        {Ctl::cmbHidingTime,
         {"1 minute", "5 minutes", "10 minutes", "20 minutes", "30 minutes", "I hour"}},
    };
    // nameOf labels the failing list in the report.
    for (const auto &c : cases)
        EXPECT_EQ(items(control<QComboBox>(c.list)), c.items) << nameOf(c.list);
}

TEST_F(PrefsFilling, StoredValuesShowInTheirControls) {
    startWith({"gaugeSize=80", "opacity=40", "scrollWheelDirection=0", "hidingTime=5",
               "windowLevel=2", "ignoreMouse=1", "enableSounds=0", "debug=1",
               "defaultEditor=/src/nerith/CMakeLists.txt", "dblClickCommand=xterm",
               "openFile=/tmp/notes.txt", "portraitHoffset=12", "portraitYoffset=34",
               "widgetPortrait=1", "showTaskbar=2"});
    EXPECT_EQ(control<QSlider>(Ctl::sliGaugeSize)->value(), 80);
    EXPECT_EQ(control<QSlider>(Ctl::sliOpacity)->value(), 40);
    EXPECT_EQ(control<QComboBox>(Ctl::cmbHidingTime)->currentText(), u"I hour");
    EXPECT_EQ(control<QComboBox>(Ctl::cmbWindowLevel)->currentIndex(), 2);
    EXPECT_TRUE(control<CheckBox>(Ctl::chkIgnoreMouse)->isChecked());
    EXPECT_FALSE(control<CheckBox>(Ctl::chkEnableSounds)->isChecked());
    EXPECT_EQ(control<CheckBox>(Ctl::chkShowTaskbar)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(control<QLineEdit>(Ctl::txtDefaultEditor)->text(), u"/src/nerith/CMakeLists.txt");
    // debug=1 enables the editor box that the defaults grey.
    EXPECT_TRUE(control(Ctl::txtDefaultEditor)->isEnabled());
    EXPECT_EQ(control<QLineEdit>(Ctl::txtDblClickCommand)->text(), u"xterm");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtOpenFile)->text(), u"/tmp/notes.txt");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPortraitHoffset)->text(), u"12");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPortraitYoffset)->text(), u"34");
    // The handlers ran as for a user's change: the planet follows the lists and sliders.
    EXPECT_EQ(app->planetWidget()->ZoomDirection(), u"up");
    // A gauge size of 80 gives a zoom of 0.8, and an opacity of 40 gives 0.4, so each is the
    // slider value over 100. scrollWheelDirection=0 picks "up", item 0 of its list.
    EXPECT_DOUBLE_EQ(app->planetWidget()->Zoom(), 0.8);
    EXPECT_DOUBLE_EQ(app->planetWidget()->opacity(), 0.4);
    // Those handler runs still leave nothing to save.
    EXPECT_FALSE(control(Ctl::btnSave)->isEnabled());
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
    // Each bad value lies outside what its control offers. hidingTime 7 is past indexes 0 to 5,
    // windowLevel 3 is past 0 to 2 and aspectHidden -2 is below 0. ignoreMouse 5 is not a state
    // its box shows.
    for (const auto &c : cases) {
        // Good values for the controls checked below. A QMap keeps one value per key and iterates
        // in key order, so insert replaces the good value of the case's key and the file lines
        // come out sorted by key.
        QMap<QString, QString> values{{"preventDragging", "1"}, {"opacity", "60"},
                                      {"gaugeSize", "90"},      {"ignoreMouse", "1"},
                                      {"hidingTime", "3"},      {"windowLevel", "0"}};
        values.insert(QLatin1String(c.key), QLatin1String(c.value));
        QStringList lines;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            lines << it.key() + u'=' + it.value();
        // Cleared each round, so the count of one belongs to this case alone.
        fake.messages.clear();
        startWith(lines);
        // A wrong count ends the test, since messages[0] below needs one message.
        ASSERT_EQ(fake.messages.size(), 1u) << c.key;
        EXPECT_EQ(fake.messages[0].text,
                  QStringLiteral("Error 380 (Invalid property value) in procedure "
                                 "adjustPrefsControls of Form planetPrefs on line 0\n\nThe "
                                 "setting %1 holds \"%2\", which its control cannot show; Save "
                                 "keeps it as it is.")
                      .arg(QLatin1String(c.key), QLatin1String(c.value)));
        // readBack gives what Save would write for the field: the stored bad value, not what the
        // control shows.
        EXPECT_EQ(prefs().binder().readBack(c.field), QLatin1String(c.value)) << c.key;
        // The controls filled after the bad value show the user's settings all the same.
        EXPECT_TRUE(control<CheckBox>(Ctl::chkPreventDragging)->isChecked()) << c.key;
        EXPECT_EQ(control<QSlider>(Ctl::sliOpacity)->value(), 60) << c.key;
        EXPECT_EQ(control<QSlider>(Ctl::sliGaugeSize)->value(), 90) << c.key;
        // The bad key's own control is skipped. The others must show their good values: hidingTime
        // at index 3 and a checked ignoreMouse box.
        if (c.field != &Settings::hidingTime) {
            EXPECT_EQ(control<QComboBox>(Ctl::cmbHidingTime)->currentIndex(), 3) << c.key;
        }
        if (c.field != &Settings::ignoreMouse) {
            EXPECT_TRUE(control<CheckBox>(Ctl::chkIgnoreMouse)->isChecked()) << c.key;
        }
    }
}

// hidingTime 7 leaves the list with no current item (-1) while readBack still gives the stored
// "7". Once the user picks index 2, readBack follows the control and gives "2".
TEST_F(PrefsFilling, AnUnshownControlSavesTheUsersChangeOnceTheyMakeOne) {
    startWith({"hidingTime=7"});
    const SettingField field = &Settings::hidingTime;
    EXPECT_EQ(control<QComboBox>(Ctl::cmbHidingTime)->currentIndex(), -1);
    EXPECT_EQ(prefs().binder().readBack(field), u"7");
    control<QComboBox>(Ctl::cmbHidingTime)->setCurrentIndex(2);
    EXPECT_EQ(prefs().binder().readBack(field), u"2");
}

// With the widget locked, the landscape boxes show maximiseFormX and maximiseFormY, 512 and 300
// without their leading spaces, instead of the stored landscape offsets 7 and 8. The portrait
// boxes keep 9 and 10; the fake screen is landscape.
TEST_F(PrefsFilling, ALockedWidgetShowsItsPlaceInTheBoxesOfTheOrientation) {
    startWith({"preventDragging=1", "maximiseFormX= 512", "maximiseFormY= 300",
               "landscapeHoffset=7", "landscapeYoffset=8", "portraitHoffset=9",
               "portraitYoffset=10"});
    EXPECT_EQ(control<QLineEdit>(Ctl::txtLandscapeHoffset)->text(), u"512");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtLandscapeVoffset)->text(), u"300");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPortraitHoffset)->text(), u"9");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPortraitYoffset)->text(), u"10");
    // The lock also reaches the widget and checks the menu's lock entry.
    EXPECT_TRUE(app->planetWidget()->Locked());
    EXPECT_TRUE(app->menuForm().entry(QStringLiteral("mnuLockWidget"))->isChecked());

    // Unlocked from the box: the widget moves again and the orientation's boxes empty.
    control<CheckBox>(Ctl::chkPreventDragging)->click();
    // The click acts at once on the widget and the store.
    EXPECT_FALSE(app->planetWidget()->Locked());
    EXPECT_EQ(app->store().settings().preventDragging, u"0");
    EXPECT_TRUE(control<QLineEdit>(Ctl::txtLandscapeHoffset)->text().isEmpty());
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPortraitHoffset)->text(), u"9");
    EXPECT_EQ(fileValue(QStringLiteral("preventDragging")), u"1"); // written by Save only
}

// preventDragging=2 fills the box partly checked and still locks the widget.
TEST_F(PrefsFilling, AGreyedLockLeavesTheWidgetAsTheSettingsLockedIt) {
    startWith({"preventDragging=2"});
    EXPECT_EQ(control<CheckBox>(Ctl::chkPreventDragging)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(app->planetWidget()->Locked());
    // A click goes to checked, never back to greyed.
    control<CheckBox>(Ctl::chkPreventDragging)->click();
    EXPECT_EQ(control<CheckBox>(Ctl::chkPreventDragging)->checkState(), Qt::Checked);
    control<CheckBox>(Ctl::chkPreventDragging)->click();
    EXPECT_EQ(control<CheckBox>(Ctl::chkPreventDragging)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(app->planetWidget()->Locked());
}

// widgetPosition=1 is percent placement, and debug=0 greys the editor controls.
TEST_F(PrefsFilling, ListHandlersEnableTheControlsTheyGovern) {
    startWith({"widgetPosition=1", "widgetLandscape=1", "debug=0",
               "defaultEditor=/src/nerith/CMakeLists.txt"});
    // Percent placement greys the orientation locks; the locks are then filled as stored.
    for (const Ctl id :
         {Ctl::cmbWidgetLandscape, Ctl::cmbWidgetPortrait, Ctl::txtLandscapeHoffset,
          Ctl::txtLandscapeVoffset, Ctl::txtPortraitHoffset, Ctl::txtPortraitYoffset})
        EXPECT_FALSE(control(id)->isEnabled()) << nameOf(id);
    // The greyed landscape list still shows its stored index 1.
    EXPECT_EQ(control<QComboBox>(Ctl::cmbWidgetLandscape)->currentIndex(), 1);
    // Debug off: the editor's controls are greyed but show the stored editor.
    EXPECT_EQ(control<QLineEdit>(Ctl::txtDefaultEditor)->text(), u"/src/nerith/CMakeLists.txt");
    for (const Ctl id : {Ctl::txtDefaultEditor, Ctl::lblDefaultEditor, Ctl::btnDefaultEditor,
                         Ctl::lblDefaultEditorDescription})
        EXPECT_FALSE(control(id)->isEnabled()) << nameOf(id);

    // Turning placement off enables the orientation lists again. Turning it back on resets both
    // lists to index 0, so the stored 1 does not survive.
    control<QComboBox>(Ctl::cmbWidgetPosition)->setCurrentIndex(0);
    EXPECT_TRUE(control(Ctl::cmbWidgetPortrait)->isEnabled());
    control<QComboBox>(Ctl::cmbWidgetPosition)->setCurrentIndex(1);
    EXPECT_EQ(control<QComboBox>(Ctl::cmbWidgetLandscape)->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>(Ctl::cmbWidgetPortrait)->currentIndex(), 0);

    // Debug on enables the editor button. Debug off again replaces the box's text with one that
    // begins with "eg. ".
    control<QComboBox>(Ctl::cmbDebug)->setCurrentIndex(1);
    EXPECT_TRUE(control(Ctl::btnDefaultEditor)->isEnabled());
    control<QComboBox>(Ctl::cmbDebug)->setCurrentIndex(0);
    EXPECT_TRUE(control<QLineEdit>(Ctl::txtDefaultEditor)->text().startsWith(u"eg. "));
}

TEST_F(PrefsFilling, TheAspectListHidesThePlanetInItsOrientation) {
    // The fake screen is landscape.
    startWith({"aspectHidden=2"});
    // aspectHidden=2 picks landscape, item 2 of the aspect list, so on the landscape screen the
    // planet is hidden. Picking portrait, index 1, shows it again.
    EXPECT_TRUE(app->planetWidget()->Hidden());
    control<QComboBox>(Ctl::cmbAspectHidden)->setCurrentIndex(1);
    EXPECT_FALSE(app->planetWidget()->Hidden());
}

// The hide is written to the store between unload and load, so the filling meets a hide under way.
// The box is checked, the widget stays hidden, the reveal timer runs and the file holds
// widgetHidden=1.
TEST_F(PrefsFilling, LoadingWithAHideUnderWayKeepsTheWidgetHiddenAndWritesItAgain) {
    startWith({"opacity=70"});
    app->preferences().unload();
    app->store().setValue(&Settings::widgetHidden, QStringLiteral("1"));
    app->preferences().load();
    EXPECT_TRUE(control<CheckBox>(Ctl::chkWidgetHidden)->isChecked());
    EXPECT_TRUE(app->planetWidget()->Hidden());
    EXPECT_TRUE(app->frmTimer()->revealWidgetTimer.isActive());
    EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"1");
    // The opacity slider changes the opacity to come, not the hidden widget.
    control<QSlider>(Ctl::sliOpacity)->setValue(40);
    EXPECT_TRUE(app->planetWidget()->Hidden());
    // The hidden widget stays at opacity 0 while the store takes 40.
    EXPECT_DOUBLE_EQ(app->planetWidget()->opacity(), 0.0);
    EXPECT_EQ(app->store().settings().opacity, u"40");

    // Clicking the box reveals the widget at the slider's 0.4, stops the reveal timer and writes 0
    // to the file.
    control<CheckBox>(Ctl::chkWidgetHidden)->click();
    EXPECT_FALSE(app->planetWidget()->Hidden());
    EXPECT_DOUBLE_EQ(app->planetWidget()->opacity(), 0.4);
    EXPECT_FALSE(app->frmTimer()->revealWidgetTimer.isActive());
    EXPECT_EQ(fileValue(QStringLiteral("widgetHidden")), u"0");
}

// The stored family, size and italics reach labels, boxes, lists, text boxes, buttons, a tab
// caption and a content frame.
TEST_F(PrefsFilling, AStoredFontReachesEveryTextControlButButtonColours) {
    startWith({"prefsFont=DejaVu Sans", "prefsFontSize=11", "prefsFontItalics=True",
               "prefsFontColour=255"});
    for (QWidget *w : {control(Ctl::lblGeneral1), control(Ctl::chkGenStartup),
                       control(Ctl::cmbDebug), control(Ctl::txtOpenFile), control(Ctl::btnSave),
                       static_cast<QWidget *>(prefs().tabButton(prefs::Tab::General)->caption()),
                       static_cast<QWidget *>(prefs().contentFrame(prefs::Tab::General))}) {
        const QFont font = w->font();
        EXPECT_EQ(font.family(), u"DejaVu Sans") << w->objectName().toStdString();
        EXPECT_EQ(font.pointSize(), 11) << w->objectName().toStdString();
        EXPECT_TRUE(font.italic()) << w->objectName().toStdString();
    }
    EXPECT_EQ(control(Ctl::lblGeneral1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // What each control draws its text with: the colour, but for command buttons.
    const auto drawsRed = [](QWidget *w) {
        const QImage image = w->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Any strongly red pixel counts, so anti-aliased edges of the text still match.
                // The whole grab is scanned, background included.
                if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    };
    for (QWidget *w :
         {control(Ctl::lblGeneral1), control(Ctl::chkGenStartup), control(Ctl::cmbDebug),
          control(Ctl::txtPrefsFont), static_cast<QWidget *>(prefs().tabButton(prefs::Tab::Config)),
          static_cast<QWidget *>(prefs().contentFrame(prefs::Tab::General))})
        EXPECT_TRUE(drawsRed(w)) << w->objectName().toStdString();
    // The Save button draws no red pixel: command buttons keep their own text colour.
    EXPECT_FALSE(drawsRed(control(Ctl::btnSave)));
}

// Each size is outside a signed 16-bit integer: 1e6 and 1e9 are above 32767, and -40000 is below
// -32768.
TEST_F(PrefsFilling, AFontSizeBeyondSixteenBitsIsAMismatchAndTheTextKeepsItsSize) {
    for (const char *size : {"1e6", "1e9", "-40000"}) {
        startWith({QStringLiteral("prefsFontSize=") + QLatin1String(size), "gaugeSize=50"});
        app->preferences().makeProgramPreferencesAvailable();
        const QStringList reported = reports();
        EXPECT_TRUE(reported.contains(u"Error 13 (Type mismatch) in procedure adjustPrefsControls "
                                      "of Form planetPrefs on line 0"))
            << size << reported.join(u'\n').toStdString();
        // The text keeps a size below 30 points, and the gauge slider filled after the font is
        // still set.
        EXPECT_LT(control(Ctl::lblGeneral1)->font().pointSizeF(), 30) << size;
        EXPECT_EQ(control<QSlider>(Ctl::sliGaugeSize)->value(), 50) << size;
    }
}

// "sometimes" is no flag. It gives one type-mismatch report, the font box keeps its default "times
// new roman" and the gauge slider is still filled.
TEST_F(PrefsFilling, AFontStyleThatIsNotAFlagIsReportedAndTheRestIsFilled) {
    startWith({"prefsFontItalics=sometimes", "gaugeSize=50"});
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, u"Error 13 (Type mismatch) in procedure "
                                     "adjustPrefsControls of Form planetPrefs on line 0");
    EXPECT_EQ(control<QLineEdit>(Ctl::txtPrefsFont)->text(), u"times new roman");
    EXPECT_EQ(control<QSlider>(Ctl::sliGaugeSize)->value(), 50);
}

// The window is made when it is first shown; at start-up the widget and the settings file are
// as they would be with the window loaded then, as its filling would leave them.
TEST_F(PrefsFilling, TheStartWithoutTheWindowIsAsWithItLoaded) {
    // Cases range from no settings to out-of-range values, unknown tab names, a hide by
    // orientation and a lock.
    const QStringList cases[] = {
        {},
        {"opacity=10", "gaugeSize=2", "skinTheme=blue", "lastSelectedTab=sounds"},
        {"opacity=150", "gaugeSize=400", "lastSelectedTab=nowhere"},
        {"aspectHidden=2", "opacity=60"},
        {"aspectHidden=9", "scrollWheelDirection=0", "preventDragging=1"},
    };
    // What the widget, the store and the settings file show after a start; file holds the file's
    // raw bytes.
    struct Seen {
        double zoom, opacity;
        bool hidden, locked;
        QString direction, opacitySetting;
        QByteArray file;
        bool operator==(const Seen &) const = default;
    };
    const auto seen = [this] {
        cwPlanet *p = app->planetWidget();
        return Seen{p->Zoom(),      p->opacity(),       p->Hidden(),
                    p->Locked(),    p->ZoomDirection(), app->store().value(&Settings::opacity),
                    settingsBytes()};
    };
    // Each case starts twice from the same file: once without loading the window, which must stay
    // unmade, and once loading it. Every observation must match. writeSettings is repeated so that
    // the second start does not see what the first one wrote.
    for (const QStringList &c : cases) {
        QStringList lines = c;
        lines << QStringLiteral("firstTimeRun=false");
        writeSettings(lines);
        start();
        EXPECT_EQ(app->preferences().window(), nullptr) << c.join(u' ').toStdString();
        const Seen lazy = seen();
        writeSettings(lines);
        start();
        app->preferences().load();
        const Seen loaded = seen();
        // Fields are compared one by one, so a failure names the one that differs.
        EXPECT_EQ(lazy.zoom, loaded.zoom) << c.join(u' ').toStdString();
        EXPECT_EQ(lazy.opacity, loaded.opacity) << c.join(u' ').toStdString();
        EXPECT_EQ(lazy.hidden, loaded.hidden) << c.join(u' ').toStdString();
        EXPECT_EQ(lazy.locked, loaded.locked) << c.join(u' ').toStdString();
        EXPECT_EQ(lazy.direction, loaded.direction) << c.join(u' ').toStdString();
        EXPECT_EQ(lazy.opacitySetting, loaded.opacitySetting) << c.join(u' ').toStdString();
        EXPECT_EQ(lazy.file, loaded.file) << c.join(u' ').toStdString();
    }
}

// The wheel turn is two lines, -240 being two times -120. Each line adds 2, so the gauge goes from
// 25 to 29. The menu then locks the widget, and the window opened afterwards shows both with
// nothing to save.
TEST_F(PrefsFilling, OpenedLaterTheWindowShowsTheValuesOfNow) {
    writeSettings({"firstTimeRun=false", "gaugeSize=25"});
    start();
    app->planetWidget()->W_MouseWheel(kMkControl, -240, 2, 0, 0);
    app->planetWidget()->flushZoom();
    app->menuForm().entry(QStringLiteral("mnuLockWidget"))->trigger();
    app->preferences().makeProgramPreferencesAvailable();
    EXPECT_EQ(control<QSlider>(Ctl::sliGaugeSize)->value(), 29);
    EXPECT_TRUE(control<CheckBox>(Ctl::chkPreventDragging)->isChecked());
    EXPECT_FALSE(control(Ctl::btnSave)->isEnabled());
}
