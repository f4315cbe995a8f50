#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "FakeSystemServices.h"
#include "settings/SettingsFile.h"

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace nerith;

namespace {

const QString kSection = QStringLiteral("Software\\Nerith");

QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        services.appData = dir.path();
        folder = dir.path() + "/Nerith";
        file = folder + "/settings.ini";
    }

    QTemporaryDir dir;
    test::FakeSystemServices services;
    QString folder, file;
};

TEST_F(SettingsFileTest, StartUpCreatesTheFolderAndAnEmptyFile) {
    const SettingsLocation where = getToolSettingsFile(services.appData);
    EXPECT_EQ(where.folder, folder);
    EXPECT_EQ(where.file, file);
    EXPECT_TRUE(fDirExists(folder));
    EXPECT_TRUE(fFExists(file));
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

TEST_F(SettingsFileTest, StartUpNeverTruncatesAnExistingFile) {
    // A long path with characters outside any ANSI code page must still be seen as existing.
    services.appData = dir.path() + QStringLiteral(u"/Ünïcødé 日本/") + QString(120, u'a') + "/" +
                       QString(120, u'b');
    ASSERT_TRUE(QDir().mkpath(services.appData + "/Nerith"));
    const QString longFile = services.appData + "/Nerith/settings.ini";
    ASSERT_GT(longFile.size(), 260);
    const QByteArray content = "[Software\\Nerith]\r\ngaugeSize=80\r\n";
    writeBytes(longFile, content);

    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(getToolSettingsFile(services.appData).file, longFile);
    EXPECT_TRUE(fFExists(longFile));
    EXPECT_EQ(readBytes(longFile), content);
    EXPECT_EQ(fGetINISetting(kSection, "gaugeSize", longFile), "80");
}

TEST_F(SettingsFileTest, ExistenceTests) {
    getToolSettingsFile(services.appData);
    EXPECT_TRUE(fFExists(file));
    EXPECT_FALSE(fDirExists(file));
    EXPECT_TRUE(fDirExists(folder));
    EXPECT_FALSE(fFExists(folder));
    EXPECT_FALSE(fFExists(folder + "/missing.ini"));
    EXPECT_FALSE(fDirExists(folder + "/missing"));
    EXPECT_FALSE(fFExists(QString()));
    EXPECT_FALSE(fDirExists(QString()));
}

TEST_F(SettingsFileTest, WritesAndReadsThroughTheFile) {
    getToolSettingsFile(services.appData);
    EXPECT_EQ(fGetINISetting(kSection, "maximiseFormX", file), "");
    EXPECT_TRUE(sPutINISetting(kSection, "maximiseFormX", QStringLiteral(" 512"), file));
    EXPECT_EQ(readBytes(file), "[Software\\Nerith]\r\nmaximiseFormX= 512\r\n");
    EXPECT_EQ(fGetINISetting(kSection, "maximiseFormX", file), "512");

    // Every read goes to the file: a change made by another copy is seen at once.
    writeBytes(file, "[Software\\Nerith]\r\nunhide=true\r\n");
    EXPECT_EQ(fGetINISetting(kSection, "unhide", file), "true");
    EXPECT_TRUE(sPutINISetting(kSection, "unhide", std::nullopt, file));
    EXPECT_EQ(readBytes(file), "[Software\\Nerith]\r\n");

    // Removing an absent key leaves the file as it was, byte for byte.
    writeBytes(file, "[Software\\Nerith]\nopacity=100\n");
    EXPECT_TRUE(sPutINISetting(kSection, "unhide", std::nullopt, file));
    EXPECT_EQ(readBytes(file), "[Software\\Nerith]\nopacity=100\n");
}

TEST_F(SettingsFileTest, MissingFileIsCreatedMissingFolderIsNot) {
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(fGetINISetting(kSection, "startup", file), "");
    EXPECT_TRUE(sPutINISetting(kSection, "startup", QStringLiteral("1"), file));
    EXPECT_EQ(fGetINISetting(kSection, "startup", file), "1");

    const QString elsewhere = dir.path() + "/absent/settings.ini";
    EXPECT_FALSE(sPutINISetting(kSection, "startup", QStringLiteral("1"), elsewhere));
    EXPECT_FALSE(fDirExists(dir.path() + "/absent"));
}

#ifdef Q_OS_UNIX

// A write makes a new file and renames it over the old one: a second name for the old file
// still shows the old bytes, and no temporary file is left behind.
TEST_F(SettingsFileTest, WriteReplacesTheFileByRename) {
    getToolSettingsFile(services.appData);
    ASSERT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("100"), file));
    const QByteArray old = readBytes(file);
    const QString oldName = dir.path() + "/old.ini";
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(oldName).constData()),
              0);

    ASSERT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("50"), file));
    EXPECT_EQ(readBytes(oldName), old);
    EXPECT_EQ(fGetINISetting(kSection, "opacity", file), "50");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({"settings.ini", "settings.ini.lock"}));
}

// A write that fails half way (here: the file-size limit, as a full disk would) returns false
// and leaves the old file whole.
TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFile) {
    getToolSettingsFile(services.appData);
    ASSERT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("100"), file));
    const QByteArray old = readBytes(file);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = sPutINISetting(kSection, "opacity", QString(4096, u'9'), file);
        _exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList({"settings.ini", "settings.ini.lock"}));
}

TEST_F(SettingsFileTest, ReadOnlyFolderOrFileFailsAndKeepsTheFile) {
    getToolSettingsFile(services.appData);
    ASSERT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("100"), file));
    const QByteArray old = readBytes(file);
    struct Case {
        QString path;
        mode_t readOnly, writable;
    };
    for (const Case &c : {Case{folder, 0555, 0755}, Case{file, 0444, 0644}}) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray path = QFile::encodeName(c.path);
        ASSERT_EQ(::chmod(path.constData(), c.readOnly), 0);
        if (::access(path.constData(), W_OK) == 0) {
            ::chmod(path.constData(), c.writable);
            GTEST_SKIP() << "permissions do not bind this user";
        }
        EXPECT_FALSE(sPutINISetting(kSection, "opacity", QStringLiteral("50"), file));
        ::chmod(path.constData(), c.writable);
        EXPECT_EQ(readBytes(file), old);
    }
}

// Two processes writing different keys at the same moment lose none of them.
TEST_F(SettingsFileTest, ConcurrentWritersLoseNothing) {
    getToolSettingsFile(services.appData);
    constexpr int kWriters = 2;
    constexpr int kKeysEach = 200;
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) > 0) {
            } // both start when the parent closes the gate
            bool ok = true;
            for (int k = 0; k < kKeysEach; ++k)
                ok = sPutINISetting(kSection, QStringLiteral("w%1k%2").arg(w).arg(k),
                                    QString::number(k), file) &&
                     ok;
            _exit(ok ? 0 : 1);
        }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int lost = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeysEach; ++k)
            if (fGetINISetting(kSection, QStringLiteral("w%1k%2").arg(w).arg(k), file) !=
                QString::number(k))
                ++lost;
    EXPECT_EQ(lost, 0);
}

#endif

} // namespace
