#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FakeSystemServices.h"
#include "QtPrinters.h"
#include "app/App.h"
#include "settings/SettingsFile.h"

namespace nerith::test {

// An application on a temporary settings folder and the fake services, started without
// entering the event loop. The program folder is the build's staged one, with the pictures.
class AppFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeSystemServices fake;
    std::unique_ptr<App> app;

    QString settingsPath() const { return dir.path() + QStringLiteral("/Nerith/settings.ini"); }

    // Writes a settings file of `lines` (key=value, without the section line).
    void writeSettings(const QStringList &lines, bool withSection = true) {
        QDir().mkpath(dir.path() + QStringLiteral("/Nerith"));
        QFile f(settingsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = withSection ? QByteArray("[Software\\Nerith]\r\n") : QByteArray();
        for (const QString &line : lines)
            text += line.toUtf8() + "\r\n";
        f.write(text);
    }

    // The settings file as bytes, for checks of its exact text.
    QByteArray settingsBytes() const {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString fileValue(const QString &key) const {
        return fGetINISetting(QStringLiteral("Software\\Nerith"), key, settingsPath());
    }

    App &start() {
        fake.appData = dir.path();
        app = std::make_unique<App>(fake, App::Options{QStringLiteral(NERITH_STAGE_DIR), false});
        app->main_routine();
        return *app;
    }
};

} // namespace nerith::test
