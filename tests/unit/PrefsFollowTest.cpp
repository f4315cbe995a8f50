/*
 * Tests that the preferences' controls follow changes made elsewhere while the window is loaded:
 * the mouse wheel, the menu's entries, and the placement's hide and reveal. The fixture's wheel
 * helper turns the planet's wheel with Control held, and saveEnabled reads the Save button.
 * Followed changes leave Save disabled, and a Save writes the latest value, whether it came from a
 * control or from elsewhere.
 */
#include <QAction>
#include <QPushButton>
#include <QSlider>

#include "PrefsFixture.h"
#include "menu/MenuForm.h"
#include "prefs/PrefsWidgets.h"
#include "widget/WidgetBase.h"
#include "widget/cwPlanet.h"

using namespace nerith;
using nerith::prefs::CheckBox;
using nerith::prefs::Ctl;
using nerith::test::PrefsFixture;

// The preferences' controls follow their settings, whatever changes them, while the window is
// loaded; what follows is not the user's change, and Save writes what the user last did,
// wherever they did it.
class PrefsFollow : public PrefsFixture {
protected:
    // Each line is a delta of -120 with Control held, and each line moves the gauge by 2: -3 lines
    // take it from 25 to 19, and one line takes it from 80 to 82. flushZoom runs before any check
    // reads the zoom.
    void wheel(int lines) {
        cwPlanet *planet = app->planetWidget();
        planet->W_MouseWheel(kMkControl, -120 * lines, lines, 0, 0);
        planet->flushZoom();
    }
    bool saveEnabled() { return control(Ctl::btnSave)->isEnabled(); }
};

TEST_F(PrefsFollow, ControlsShowWhatChangedElsewhereWithNothingToSave) {
    using prefs::CheckBox;
    // Each case pairs a label, an action on the app and a check of the window.
    const struct {
        const char *what;
        std::function<void(App &)> act;
        std::function<bool(const planetPrefs &)> shows;
    } cases[] = {
        {"the wheel",
         [](App &a) {
             // Five lines take the gauge from 25 to 35. The action runs three times across both
             // rounds and reaches 55, hence the check for at least 35.
             a.planetWidget()->W_MouseWheel(kMkControl, -120 * 5, 5, 0, 0);
             a.planetWidget()->flushZoom();
         },
         [](const planetPrefs &w) { return w.control<QSlider>(Ctl::sliGaugeSize)->value() >= 35; }},
        {"the menu's lock",
         [](App &a) { a.menuForm().entry(QStringLiteral("mnuLockWidget"))->trigger(); },
         [](const planetPrefs &w) {
             return w.control<CheckBox>(Ctl::chkPreventDragging)->isChecked();
         }},
        {"the menu's living planet",
         [](App &a) { a.menuForm().entry(QStringLiteral("mnuLivingPlanet"))->trigger(); },
         [](const planetPrefs &w) {
             return w.control<CheckBox>(Ctl::chkLivingPlanet)->isChecked();
         }},
        {"the menu's switch",
         [](App &a) { a.menuForm().entry(QStringLiteral("mnuSwitchOff"))->trigger(); },
         [](const planetPrefs &w) {
             return !w.control<CheckBox>(Ctl::chkGaugeFunctions)->isChecked();
         }},
        {"the end of a timed hide",
         [](App &a) {
             a.placement().hideWidget();
             a.placement().revealWidget();
         },
         [](const planetPrefs &w) {
             return !w.control<CheckBox>(Ctl::chkWidgetHidden)->isChecked();
         }},
    };
    // Each case starts fresh. The first round checks the hidden window and the second the shown
    // one. Between them the action runs again to undo the menu toggles.
    for (const auto &c : cases) {
        startWith();
        // Loaded while hidden, and while it shows.
        for (const bool shown : {false, true}) {
            if (shown)
                app->preferences().makeProgramPreferencesAvailable();
            c.act(*app);
            EXPECT_TRUE(c.shows(prefs())) << c.what << (shown ? " (shown)" : " (hidden)");
            EXPECT_FALSE(saveEnabled()) << c.what;
            if (!shown)
                c.act(*app); // back as it was, for the second round
        }
    }
}

// Clicking the tooltips box enables Save. The Save must write the wheel's 19, whether the window
// was open during the turn or was unloaded and refilled after it, and it must leave the zoom where
// it is.
TEST_F(PrefsFollow, SaveKeepsTheWheelsSizeWhereverTheWindowWas) {
    for (const bool openFirst : {false, true}) {
        startWith();
        if (openFirst)
            app->preferences().makeProgramPreferencesAvailable();
        wheel(-3); // 25 -> 19
        if (!openFirst) {
            // Closed and opened again: filled afresh from the settings.
            app->preferences().unload();
            app->preferences().makeProgramPreferencesAvailable();
        }
        EXPECT_EQ(control<QSlider>(Ctl::sliGaugeSize)->value(), 19);
        control<CheckBox>(Ctl::chkEnableTooltips)->click();
        control<QPushButton>(Ctl::btnSave)->click();
        EXPECT_EQ(fileValue(QStringLiteral("gaugeSize")), u"19") << openFirst;
        EXPECT_DOUBLE_EQ(app->planetWidget()->Zoom(), 0.19) << "the planet does not jump";
    }
}

// The slider's 80 enables Save. The later wheel turn moves the slider to 82, and Save writes that
// latest value.
TEST_F(PrefsFollow, TheLastChangeWinsBetweenTheSliderAndTheWheel) {
    startWith();
    app->preferences().makeProgramPreferencesAvailable();
    control<QSlider>(Ctl::sliGaugeSize)->setValue(80);
    EXPECT_DOUBLE_EQ(app->planetWidget()->Zoom(), 0.8);
    EXPECT_TRUE(saveEnabled());
    wheel(1); // 0.8 -> 0.82
    EXPECT_EQ(control<QSlider>(Ctl::sliGaugeSize)->value(), 82);
    control<QPushButton>(Ctl::btnSave)->click();
    EXPECT_EQ(fileValue(QStringLiteral("gaugeSize")), u"82");
    EXPECT_DOUBLE_EQ(app->planetWidget()->Zoom(), 0.82);
}

// The box and the menu's entry both write the key at once, and each shows what the other did.
TEST_F(PrefsFollow, TheLivingPlanetActsAtOnceFromTheBoxAndTheMenu) {
    // The check box writes livingPlanet to the file at once, without Save. The menu entry writes
    // it back to 0 and unchecks the box.
    startWith();
    app->preferences().makeProgramPreferencesAvailable();
    QAction *entry = app->menuForm().entry(QStringLiteral("mnuLivingPlanet"));
    EXPECT_FALSE(entry->isChecked());

    control<CheckBox>(Ctl::chkLivingPlanet)->click();
    EXPECT_EQ(fileValue(QStringLiteral("livingPlanet")), u"1");
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(app->planetWidget()->living().isOn());

    entry->trigger();
    EXPECT_EQ(fileValue(QStringLiteral("livingPlanet")), u"0");
    EXPECT_FALSE(control<CheckBox>(Ctl::chkLivingPlanet)->isChecked());
    EXPECT_FALSE(app->planetWidget()->living().isOn());
    EXPECT_TRUE(fake.messages.empty());
}
