#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

#include "QtPrinters.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "system/FileLock.h"

#ifdef Q_OS_UNIX
#include "LockHolder.h"
#endif

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

    // A value held in memory until Save, and the defaults, are changes too; the file is not
    // written for them.
    heard.clear();
    store.setValue(&Settings::showTaskbar, QStringLiteral("1"));
    store.setValue(&Settings::showTaskbar, QStringLiteral("1"));
    EXPECT_EQ(heard, QStringList{"showTaskbar"});
    store.validate();
    EXPECT_TRUE(heard.contains(QStringLiteral("gaugeSize")));
    EXPECT_EQ(heard.count(QStringLiteral("showTaskbar")), 1) << "kept, not defaulted";
    EXPECT_EQ(store.value(&Settings::gaugeSize), u"25");
    EXPECT_FALSE(readBytes(store.file()).contains("showTaskbar"));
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

#ifdef Q_OS_UNIX

int threadCount() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

int openLockFiles(const QString &file) {
    const QString lock = QFileInfo(FileLock::lockPathOf(file)).canonicalFilePath();
    int open = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd :
         fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open += fd.symLinkTarget() == lock ? 1 : 0;
    return open;
}

// Runs this thread's events until `done` holds, for ten seconds at most.
bool processEventsUntil(const std::function<bool()> &done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Writes that find the lock held by another copy return at once, whatever their number, with
// one waiting thread and one open lock file between them; what they wrote is what the program
// reads back meanwhile, and it reaches the file as soon as the other copy lets the lock go.
TEST_F(SettingsStoreTest, WritesNeverWaitForTheLockAndGoOutWhenItIsFree) {
    ASSERT_TRUE(store.set(&Settings::opacity, QStringLiteral("100")));
    test::LockHolder holder(store.file());
    ASSERT_TRUE(holder.holding());
    const int threadsBefore = threadCount();
    QElapsedTimer waited;
    waited.start();
    for (int i = 1; i <= 20; ++i) {
        const QString v = QString::number(i);
        EXPECT_FALSE(store.set({{&Settings::maximiseFormX, v}, {&Settings::maximiseFormY, v}}));
        EXPECT_FALSE(store.set(&Settings::gaugeSize, v));
    }
    // Forty writes that each waited for the lock as before would have taken over a minute.
    EXPECT_LT(waited.elapsed(), 10000);
    EXPECT_THAT(store.writeProblem().toStdString(), testing::HasSubstr("another copy"));
    EXPECT_TRUE(store.hasPendingWrites());
    EXPECT_LE(threadCount(), threadsBefore + 1);
    EXPECT_EQ(openLockFiles(store.file()), 1);
    EXPECT_EQ(store.read(&Settings::maximiseFormX), u"20");
    EXPECT_EQ(fGetINISetting(store.section(), "maximiseFormX", store.file()), u"");

    holder.release();
    EXPECT_TRUE(processEventsUntil([&] { return !store.hasPendingWrites(); }));
    for (const char *key : {"maximiseFormX", "maximiseFormY", "gaugeSize"})
        EXPECT_EQ(fGetINISetting(store.section(), key, store.file()), u"20") << key;
    EXPECT_EQ(fGetINISetting(store.section(), "opacity", store.file()), u"100");
    EXPECT_TRUE(store.writeProblem().isEmpty());
    EXPECT_EQ(openLockFiles(store.file()), 0);
}

// An update that found the lock held writes nothing and is told, once, when the lock is let go,
// so that it can be tried again then rather than at some later look.
TEST_F(SettingsStoreTest, AnUpdateThatFoundTheLockHeldIsToldWhenItIsLetGo) {
    int told = 0;
    QObject::connect(&store, &SettingsStore::lockLetGo, [&told] { ++told; });
    test::LockHolder holder(store.file());
    ASSERT_TRUE(holder.holding());
    const auto plan = [](const SettingsStore::Reader &) {
        return QList<std::pair<SettingField, std::optional<QString>>>{
            {&Settings::unhide, std::nullopt}};
    };
    EXPECT_FALSE(store.update(plan));
    EXPECT_FALSE(store.update(plan));
    holder.release();
    EXPECT_TRUE(processEventsUntil([&] { return told > 0; }));
    EXPECT_TRUE(store.update(plan));
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(openLockFiles(store.file()), 0);
}

// At quit the last writes may wait, for a bounded time, for another copy to let the lock go.
TEST_F(SettingsStoreTest, AtQuitPendingWritesWaitABoundedTimeForTheLock) {
    {
        test::LockHolder holder(store.file());
        ASSERT_TRUE(holder.holding());
        EXPECT_FALSE(store.set(&Settings::maximiseFormX, QStringLiteral(" 300")));
        std::thread releaseSoon([&] {
            ::usleep(300 * 1000);
            holder.release();
        });
        store.waitForLockUntil(QDeadlineTimer(20000));
        EXPECT_TRUE(store.flushPendingWrites());
        releaseSoon.join();
        EXPECT_EQ(fGetINISetting(store.section(), "maximiseFormX", store.file()), u"300");
    }
    test::LockHolder holder(store.file());
    ASSERT_TRUE(holder.holding());
    store.waitForLockUntil(QDeadlineTimer(0));
    EXPECT_FALSE(store.set(&Settings::maximiseFormX, QStringLiteral(" 400")));
    QElapsedTimer waited;
    waited.start();
    store.waitForLockUntil(QDeadlineTimer(300));
    EXPECT_FALSE(store.flushPendingWrites());
    EXPECT_LT(waited.elapsed(), 10000);
    EXPECT_EQ(fGetINISetting(store.section(), "maximiseFormX", store.file()), u"300");
}

// A write that fails for another reason than the lock (here the file-size limit, as a full disk)
// tells why, keeps its keys, and they go with the next write once the disk has room.
TEST_F(SettingsStoreTest, AFailedWriteSaysWhyAndGoesWithTheNextWrite) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        if (store.set(&Settings::dblClickCommand, QString(200, u'a')))
            _exit(1);
        if (!store.writeProblem().contains(QStringLiteral("too large")) ||
            !store.hasPendingWrites())
            _exit(2);
        if (store.read(&Settings::dblClickCommand) != QString(200, u'a'))
            _exit(3);
        limit.rlim_cur = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!store.set(&Settings::opacity, QStringLiteral("50")) || store.hasPendingWrites())
            _exit(4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fGetINISetting(store.section(), "dblClickCommand", store.file()), QString(200, u'a'));
    EXPECT_EQ(fGetINISetting(store.section(), "opacity", store.file()), u"50");
}

#endif

} // namespace
