/*
 * Tests how settings are loaded: each test writes bytes to a temporary file, reads them into a
 * fresh Settings through readSettingsFile, and checks the fields before and after validateInputs.
 * Loading keeps odd values as they are, and validateInputs fills in defaults. The last test checks
 * that the key table and the Settings struct match one to one.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "settings/Settings.h"
#include "settings/SettingsFile.h"

using namespace nerith;

namespace {
const QString kSection = QStringLiteral("Software\\Nerith");

// The temporary folder is deleted when load returns, but the file has already been read into the
// Settings that is returned.
Settings load(const QByteArray &content) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/settings.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    f.close();
    Settings s;
    readSettingsFile(s, kSection, path);
    return s;
}
} // namespace

TEST(SettingsCatalogue, EmptyFileGivesEveryDefault) {
    Settings s = load("");
    validateInputs(s);
    EXPECT_EQ(s.gaugeSize, u"25");
    EXPECT_EQ(s.opacity, u"100");
    EXPECT_EQ(s.windowLevel, u"1");
    EXPECT_EQ(s.prefsFont, u"times new roman");
    EXPECT_EQ(s.lastSelectedTab, u"general");
    EXPECT_EQ(s.skinTheme, u"dark");
    EXPECT_EQ(s.firstTimeRun, u"true");
    EXPECT_EQ(s.scrollWheelDirection, u"1");
    for (const QString *empty :
         {&s.landscapeHoffset, &s.portraitYoffset, &s.vLocationPercPrefValue, &s.dblClickCommand,
          &s.defaultEditor, &s.maximiseFormX, &s.maximiseFormY, &s.formXPos, &s.unhide})
        EXPECT_TRUE(empty->isEmpty());
}

TEST(SettingsCatalogue, LoaderRules) {
    // Lines end in CRLF, and PREFSFONT still reaches prefsFont, so key names are matched without
    // regard to case.
    Settings s = load("[Software\\Nerith]\r\nwidgetHidden=1\r\nopacity=\r\ngaugeSize=huge\r\n"
                      "PREFSFONT=Georgia\r\nunhide=true\r\nformXPos=300\r\n");
    EXPECT_EQ(s.widgetHidden, u"0"); // a hide never survives a restart
    EXPECT_EQ(s.prefsFont, u"Georgia");
    EXPECT_TRUE(s.unhide.isEmpty()); // not read at start-up
    EXPECT_TRUE(s.formXPos.isEmpty());
    validateInputs(s);
    EXPECT_EQ(s.opacity, u"100");
    EXPECT_EQ(s.gaugeSize, u"huge"); // present values stay, however odd
}

// With no file, nothing is filled in; defaults come only from a later validateInputs.
TEST(SettingsCatalogue, MissingFileLeavesEveryFieldEmpty) {
    Settings s;
    readSettingsFile(s, kSection, QStringLiteral("/nonexistent/settings.ini"));
    EXPECT_TRUE(s.gaugeSize.isEmpty());
    EXPECT_TRUE(s.widgetHidden.isEmpty());
}

TEST(SettingsCatalogue, EveryKeyIsListedOnceWithItsField) {
    QSet<QString> names;
    QSet<const void *> fields;
    Settings s;
    for (const SettingKey &key : settingKeys()) {
        // Names are lower-cased before the check, matching the loader's case-blind lookup.
        EXPECT_FALSE(names.contains(QString::fromLatin1(key.name).toLower())) << key.name;
        names.insert(QString::fromLatin1(key.name).toLower());
        fields.insert(&(s.*key.field));
    }
    EXPECT_EQ(fields.size(), names.size());
    // With, say, 40 keys, Settings must be exactly 40 QStrings in size, so it can hold no extra
    // field.
    EXPECT_EQ(sizeof(Settings), names.size() * sizeof(QString)); // no field without a key
}
