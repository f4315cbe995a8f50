#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"

using namespace nerith;

namespace {

QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        store.locate(dir.path());
    }
    QTemporaryDir dir;
    SettingsStore store;
};

// The file format is what other copies and the user read: each field writes the key of its
// own name, whatever the key table's order.
TEST_F(SettingsStoreTest, EachFieldWritesTheKeyOfItsName) {
    using S = Settings;
    const std::pair<SettingField, const char *> expected[] = {
        {&S::startup, "startup"},
        {&S::gaugeFunctions, "gaugeFunctions"},
        {&S::planetSelection, "planetSelection"},
        {&S::enableTooltips, "enableTooltips"},
        {&S::enableBalloonTooltips, "enableBalloonTooltips"},
        {&S::showTaskbar, "showTaskbar"},
        {&S::gaugeSize, "gaugeSize"},
        {&S::scrollWheelDirection, "scrollWheelDirection"},
        {&S::aspectHidden, "aspectHidden"},
        {&S::widgetPosition, "widgetPosition"},
        {&S::widgetLandscape, "widgetLandscape"},
        {&S::widgetPortrait, "widgetPortrait"},
        {&S::landscapeHoffset, "landscapeHoffset"},
        {&S::landscapeYoffset, "landscapeYoffset"},
        {&S::portraitHoffset, "portraitHoffset"},
        {&S::portraitYoffset, "portraitYoffset"},
        {&S::vLocationPercPrefValue, "vLocationPercPrefValue"},
        {&S::hLocationPercPrefValue, "hLocationPercPrefValue"},
        {&S::prefsFont, "prefsFont"},
        {&S::prefsFontSize, "prefsFontSize"},
        {&S::prefsFontItalics, "prefsFontItalics"},
        {&S::prefsFontColour, "prefsFontColour"},
        {&S::enableSounds, "enableSounds"},
        {&S::debug, "debug"},
        {&S::dblClickCommand, "dblClickCommand"},
        {&S::openFile, "openFile"},
        {&S::defaultEditor, "defaultEditor"},
        {&S::maximiseFormX, "maximiseFormX"},
        {&S::maximiseFormY, "maximiseFormY"},
        {&S::lastSelectedTab, "lastSelectedTab"},
        {&S::skinTheme, "skinTheme"},
        {&S::windowLevel, "windowLevel"},
        {&S::preventDragging, "preventDragging"},
        {&S::opacity, "opacity"},
        {&S::widgetHidden, "widgetHidden"},
        {&S::hidingTime, "hidingTime"},
        {&S::ignoreMouse, "ignoreMouse"},
        {&S::firstTimeRun, "firstTimeRun"},
        {&S::livingPlanet, "livingPlanet"},
        {&S::unhide, "unhide"},
        {&S::formXPos, "formXPos"},
        {&S::formYPos, "formYPos"},
    };
    ASSERT_EQ(std::size(expected), settingKeys().size());
    for (const auto &[field, name] : expected) {
        QFile::remove(store.file());
        ASSERT_TRUE(store.set(field, QStringLiteral("v")));
        EXPECT_EQ(readBytes(store.file()), "[Software\\Nerith]\r\n" + QByteArray(name) + "=v\r\n");
        EXPECT_EQ(store.value(field), u"v");
        EXPECT_EQ(store.read(field), u"v");
    }
}

TEST_F(SettingsStoreTest, ListenersHearEachKeyThatChanged) {
    QStringList heard;
    QObject::connect(&store, &SettingsStore::changed,
                     [&](const SettingKey &key) { heard << key.keyName(); });
    store.set(&Settings::opacity, QStringLiteral("80"));
    store.set(&Settings::opacity, QStringLiteral("80")); // unchanged: nothing to hear
    store.set({{&Settings::maximiseFormX, QStringLiteral(" 5")},
               {&Settings::maximiseFormY, QStringLiteral(" 6")},
               {&Settings::opacity, QStringLiteral("80")}});
    EXPECT_EQ(heard, (QStringList{"opacity", "maximiseFormX", "maximiseFormY"}));
    // Several keys are one rewrite of the file.
    EXPECT_EQ(readBytes(store.file()),
              "[Software\\Nerith]\r\nopacity=80\r\nmaximiseFormX= 5\r\nmaximiseFormY= 6\r\n");
}

TEST_F(SettingsStoreTest, FlagsAndNumbersAreReadLeniently) {
    const struct {
        const char *text;
        double number;
        bool on, off;
    } cases[] = {{"1", 1, true, false},  {"0", 0, false, true},    {"", 0, false, true},
                 {"2", 2, false, false}, {" 1.0", 1, true, false}, {"yes", 0, false, true}};
    for (const auto &c : cases) {
        store.setValue(&Settings::debug, QString::fromLatin1(c.text));
        EXPECT_EQ(store.number(&Settings::debug), c.number) << c.text;
        EXPECT_EQ(store.isOn(&Settings::debug), c.on) << c.text;
        EXPECT_EQ(store.isOff(&Settings::debug), c.off) << c.text;
    }
}

TEST_F(SettingsStoreTest, AFailedWriteIsToldToTheCaller) {
    QFile blocker(dir.path() + QStringLiteral("/a-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    SettingsStore blocked;
    blocked.locate(dir.path() + QStringLiteral("/a-file"));
    EXPECT_FALSE(blocked.set(&Settings::opacity, QStringLiteral("50")));
    EXPECT_EQ(blocked.value(&Settings::opacity), u"50"); // the program goes on with it
}

} // namespace
