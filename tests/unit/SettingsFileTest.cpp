#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "FakeSystemServices.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "system/CodePage.h"
#include "system/FileLock.h"

#ifdef Q_OS_UNIX
#include "LockHolder.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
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

// Another process, which runs until its input ends; its id is empty when it could not start.
class ChildProcess {
public:
    ChildProcess() {
#ifdef Q_OS_WIN
        process_.start(QStringLiteral("cmd"), {});
#else
        process_.start(QStringLiteral("cat"), {});
#endif
        if (process_.waitForStarted())
            pid_ = QString::number(process_.processId());
    }
    ~ChildProcess() {
        end();
    }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    QString pid() const {
        return pid_;
    }
    void end() {
        process_.closeWriteChannel();
        process_.waitForFinished();
    }

private:
    QProcess process_;
    QString pid_;
};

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

// Runs `body` in a child process as an ordinary user, since permissions do not bind root;
// returns the child's exit code, or -1 when it died.
template <typename F> int asOrdinaryUser(const QString &tree, F body) {
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(kNobody), tree});
    }
    const pid_t child = fork();
    if (child == 0) {
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can be written in a folder that cannot is rewritten in place, not lost; a file
// that cannot be written keeps its bytes and the write says it failed.
TEST_F(SettingsFileTest, ReadOnlyFolderRewritesInPlaceReadOnlyFileFails) {
    getToolSettingsFile(services.appData);
    ASSERT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("100"), file));
    const int code = asOrdinaryUser(dir.path(), [&] {
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        if (!sPutINISetting(kSection, "opacity", QStringLiteral("50"), file))
            return 1;
        if (fGetINISetting(kSection, "opacity", file) != u"50")
            return 2;
        ::chmod(QFile::encodeName(file).constData(), 0444);
        if (sPutINISetting(kSection, "opacity", QStringLiteral("70"), file))
            return 3;
        if (fGetINISetting(kSection, "opacity", file) != u"50")
            return 4;
        return 0;
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    ::chmod(QFile::encodeName(file).constData(), 0644);
    EXPECT_EQ(code, 0);
}

// Only a regular file of a sane size in an encoding it can read is read or written: a FIFO would
// block start-up for ever, a device or a huge file would fill the memory, and a rewrite of UTF-16
// without its byte-order mark would mangle every line.
TEST_F(SettingsFileTest, AnythingButARegularFileReadsAsNoFileAndIsNeverWritten) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray big = "[Software\\Nerith]\r\ngaugeSize=30\r\n" +
                           QByteArray(int(kMaxSettingsFileSize), ';') + "\r\n";
    const QString text = QStringLiteral(u"[Software\\Nerith]\r\ngaugeSize=30\r\nprefsFont=Zoë\r\n");
    const QByteArray utf16le = QStringEncoder(QStringConverter::Utf16LE).encode(text);
    const QByteArray utf16be = QStringEncoder(QStringConverter::Utf16BE).encode(text);
    const struct {
        const char *name;
        std::function<void()> make;
        QByteArray kept; // the bytes of a regular file, which stay as they are
    } cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0); }, {}},
        {"link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", file)); }, {}},
        {"link to /dev/urandom", [&] { ASSERT_TRUE(QFile::link("/dev/urandom", file)); }, {}},
        {"folder", [&] { ASSERT_TRUE(QDir().mkdir(file)); }, {}},
        {"over 1 MiB", [&] { writeBytes(file, big); }, big},
        {"UTF-16LE without a mark", [&] { writeBytes(file, utf16le); }, utf16le},
        {"UTF-16BE without a mark", [&] { writeBytes(file, utf16be); }, utf16be},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        QDir().rmdir(file);
        c.make();
        const QFileInfo before(file);
        ::alarm(30); // a read that blocks fails the test instead of hanging it
        EXPECT_FALSE(readSettingsText(file).has_value());
        EXPECT_TRUE(fGetINISetting(kSection, "gaugeSize", file).isEmpty());
        EXPECT_FALSE(sPutINISetting(kSection, "gaugeSize", QStringLiteral("40"), file));
        Settings settings;
        readSettingsFile(settings, kSection, file);
        EXPECT_TRUE(settings.gaugeSize.isEmpty());
        ::alarm(0);
        const QFileInfo after(file);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isFile(), before.isFile());
        if (before.isFile() && !before.isSymLink()) {
            EXPECT_EQ(readBytes(file), c.kept);
        }
    }
    QFile::remove(file);
    QDir().rmdir(file);
    // A link to a regular file is read and written through.
    const QString real = dir.path() + "/real.ini";
    writeBytes(real, "[Software\\Nerith]\r\ngaugeSize=30\r\n");
    ASSERT_TRUE(QFile::link(real, file));
    EXPECT_EQ(fGetINISetting(kSection, "gaugeSize", file), u"30");
    EXPECT_TRUE(sPutINISetting(kSection, "gaugeSize", QStringLiteral("40"), file));
    EXPECT_EQ(fGetINISetting(kSection, "gaugeSize", real), u"40");
}

// Another copy that holds the lock delays a write by about two seconds at most; the write is
// then given up, and the file is as that copy leaves it.
TEST_F(SettingsFileTest, ALockHeldElsewhereGivesTheWriteUp) {
    getToolSettingsFile(services.appData);
    ASSERT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("100"), file));
    test::LockHolder holder(file);
    ASSERT_TRUE(holder.holding());
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(sPutINISetting(kSection, "opacity", QStringLiteral("50"), file));
    EXPECT_LT(waited.elapsed(), 20000); // it gave up rather than waiting for the holder
    EXPECT_EQ(fGetINISetting(kSection, "opacity", file), u"100");
    holder.release();
    EXPECT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("50"), file));
}

// A planted link in place of the lock file is not followed: what it points at is neither made
// nor touched, and the write goes on without the lock.
TEST_F(SettingsFileTest, ALinkPlantedAsTheLockIsNotFollowed) {
    getToolSettingsFile(services.appData);
    const QString victim = dir.path() + "/victim";
    const QString absent = dir.path() + "/absent";
    writeBytes(victim, "precious");
    for (const QString &target : {victim, absent}) {
        QFile::remove(FileLock::lockPathOf(file));
        ASSERT_TRUE(QFile::link(target, FileLock::lockPathOf(file)));
        EXPECT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("60"), file));
        EXPECT_EQ(fGetINISetting(kSection, "opacity", file), u"60");
    }
    EXPECT_EQ(readBytes(victim), "precious");
    EXPECT_FALSE(QFile::exists(absent));
}

// A copy killed in the middle of a write may leave its temporary file; the next start clears it
// away whatever its age, once the process its name gives has ended. The file of a copy that may
// still be writing stays, unless it was written before the process of that id started, which
// then has the id of an ended one. A user's own files beside the settings stay, whatever their
// names.
TEST_F(SettingsFileTest, StartUpRemovesTheTemporaryFilesOfEndedCopiesOnly) {
    ASSERT_TRUE(QDir().mkpath(folder));
    ChildProcess running, ended;
    ASSERT_FALSE(running.pid().isEmpty() || ended.pid().isEmpty());
    ended.end();
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QDateTime now = QDateTime::currentDateTime(), dayAgo = now.addDays(-1);
    const auto temporary = [](const QString &pid) {
        return QStringLiteral("settings.ini.nerith-%1.tmp").arg(pid);
    };
    const struct {
        QString name;
        QDateTime written;
        bool stays;
    } cases[] = {{temporary(ended.pid()), now, false},
                 {temporary(ended.pid()), dayAgo, false},
                 {temporary(running.pid()), now, true},
                 {temporary(self), now, true},
                 {temporary(running.pid()), dayAgo, false},
                 {temporary(self), dayAgo, false},
                 {temporary(QStringLiteral("0")), dayAgo, true},
                 {temporary(QStringLiteral("99999999999999999999")), dayAgo, true},
                 {"settings.ini.backup", dayAgo, true},
                 {"settings.ini.240115", dayAgo, true},
                 {"settings.ini.Ab12Cd", dayAgo, true},
                 {"settings.ini.lock", dayAgo, true},
                 {"settings.ini.nerith-backup.tmp", dayAgo, true},
                 {temporary(ended.pid()) + ".keep", dayAgo, true},
                 {"my " + temporary(ended.pid()), dayAgo, true},
                 {"other.ini.nerith-" + ended.pid() + ".tmp", dayAgo, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = folder + u'/' + c.name;
        QFile::remove(path);
        writeBytes(path, "x");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(c.written, QFileDevice::FileModificationTime));
        f.close();
        getToolSettingsFile(services.appData);
        EXPECT_EQ(QFile::exists(path), c.stays);
    }
#ifdef Q_OS_UNIX
    // A link of the program's name is no file of the program's: neither it nor its target goes.
    const QString target = dir.path() + "/kept";
    const QString link = folder + u'/' + temporary(ended.pid());
    writeBytes(target, "precious");
    ASSERT_TRUE(QFile::link(target, link));
    getToolSettingsFile(services.appData);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), "precious");

    // A copy that has ended but is not reaped yet writes no more.
    const pid_t zombie = fork();
    ASSERT_GE(zombie, 0);
    if (zombie == 0)
        _exit(0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(zombie), &info, WEXITED | WNOWAIT), 0);
    const QString left = folder + u'/' + temporary(QString::number(zombie));
    writeBytes(left, "x");
    getToolSettingsFile(services.appData);
    EXPECT_FALSE(QFile::exists(left));
    ASSERT_EQ(waitpid(zombie, nullptr, 0), zombie);
#endif
}

// The file holds a command that the widget runs: only its user may read or change it, whatever
// the umask; and a home without ~/.config gets the whole path.
TEST_F(SettingsFileTest, TheFolderAndFileAreTheUsersAloneAndTheWholePathIsMade) {
    const mode_t oldMask = ::umask(0);
    services.appData = dir.path() + "/home/.config";
    const SettingsLocation where = getToolSettingsFile(services.appData);
    EXPECT_TRUE(fFExists(where.file));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(where.folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(where.file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A file that a write makes is the user's alone too.
    QFile::remove(where.file);
    ASSERT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("60"), where.file));
    ASSERT_EQ(::stat(QFile::encodeName(where.file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::umask(oldMask);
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

// A copy killed at any moment of its writes leaves a whole file, the old one or the new, and at
// most a temporary file of the program's own name, which a later start clears away.
TEST_F(SettingsFileTest, AWriterKilledAtAnyMomentLeavesAWholeFile) {
    getToolSettingsFile(services.appData);
    const QByteArray padding(20000, 'x'); // long enough for a kill to land inside a write
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                const QString v = QString::number(i);
                putINISettings(kSection,
                               {{"maximiseFormX", v},
                                {"padding", QString::fromLatin1(padding)},
                                {"maximiseFormY", v}},
                               file);
            }
        }
        ::usleep(2000 + round * 500);
        ::kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        const QByteArray bytes = readBytes(file);
        if (bytes.isEmpty())
            continue; // killed before its first write
        EXPECT_TRUE(bytes.contains("\r\npadding=" + padding + "\r\n")) << "round " << round;
        const QString text = QString::fromLatin1(bytes);
        EXPECT_EQ(ini::readValue(text, kSection, "maximiseFormX"),
                  ini::readValue(text, kSection, "maximiseFormY"));
    }
    const QRegularExpression own(
        QStringLiteral("^settings\\.ini(\\.lock|\\.nerith-[0-9]+\\.tmp)?$"));
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(own.match(name).hasMatch()) << name.toStdString();
    getToolSettingsFile(services.appData);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({"settings.ini", "settings.ini.lock"}));
}

// Two copies saving their widget's position never leave the X of one with the Y of the other:
// both keys go in one rewrite.
TEST_F(SettingsFileTest, APositionIsWrittenWholeByEachCopy) {
    getToolSettingsFile(services.appData);
    constexpr int kWrites = 150;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int i = 0; i < kWrites; ++i) {
                const QString v = QString::number(w * 10000 + i);
                putINISettings(kSection, {{"maximiseFormX", v}, {"maximiseFormY", v}}, file);
            }
            _exit(0);
        }
    }
    int mixed = 0, reads = 0;
    for (int alive = 2; alive > 0;) {
        if (const std::optional<QString> text = readSettingsText(file)) {
            ++reads;
            mixed += ini::readValue(*text, kSection, "maximiseFormX") !=
                     ini::readValue(*text, kSection, "maximiseFormY");
        }
        alive = 0;
        for (const pid_t child : writers)
            alive += waitpid(child, nullptr, WNOHANG) == 0;
    }
    EXPECT_GT(reads, 0);
    EXPECT_EQ(mixed, 0);
}

#endif

// A file kept in UTF-16 with a byte-order mark (as Windows keeps profile files that a user saved
// so) is read, and written back in UTF-16.
TEST_F(SettingsFileTest, Utf16FilesAreReadAndWrittenBackAsUtf16) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString text = QStringLiteral(u"[Software\\Nerith]\r\nprefsFont=Zoë Жук\r\n");
    const struct {
        const char *name;
        QStringConverter::Encoding encoding;
        QByteArray bom;
    } cases[] = {{"little-endian", QStringConverter::Utf16LE, "\xFF\xFE"},
                 {"big-endian", QStringConverter::Utf16BE, "\xFE\xFF"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file, c.bom + QStringEncoder(c.encoding).encode(text));
        EXPECT_EQ(fGetINISetting(kSection, "prefsFont", file), QStringLiteral(u"Zoë Жук"));
        ASSERT_TRUE(sPutINISetting(kSection, "opacity", QStringLiteral("日本"), file));
        const QByteArray bytes = readBytes(file);
        ASSERT_TRUE(bytes.startsWith(c.bom));
        EXPECT_EQ(QStringDecoder(c.encoding).decode(bytes.mid(2)),
                  text + QStringLiteral(u"opacity=日本\r\n"));
    }
}

// A file in the system's own encoding stays in it while that can hold the text, and turns into
// UTF-16 once it cannot. Windows keeps such files in its ANSI code page, which the Wine stage of
// scripts/windows.sh names; elsewhere the encoding is UTF-8.
TEST_F(SettingsFileTest, TheFileKeepsTheSystemsEncodingWhileItCanHoldTheText) {
    const QByteArray codePage = qgetenv("NERITH_TEST_CODE_PAGE");
    if (codepage::systemHasAnsiCodePage() && codePage.isEmpty())
        GTEST_SKIP() << "NERITH_TEST_CODE_PAGE does not name the code page the tests run at";
    const QByteArray kUtf16 = "UTF-16";
    const struct {
        QByteArray codePage; // empty: a system without one, whose files are UTF-8
        const char *value;
        QByteArray held; // the value's bytes in the file, or kUtf16
    } cases[] = {
        {"", "é", "\xC3\xA9"},    {"", "日本", "\xE6\x97\xA5\xE6\x9C\xAC"}, {"1252", "é", "\xE9"},
        {"1252", "日本", kUtf16}, {"932", "日本", "\x93\xFA\x96\x7B"},      {"932", "é", kUtf16},
    };
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray head = "[Software\\Nerith]\r\nopacity=90\r\n";
    bool known = false;
    for (const auto &c : cases) {
        if (c.codePage != codePage)
            continue;
        known = true;
        const QString value = QString::fromUtf8(c.value);
        SCOPED_TRACE(c.value);
        writeBytes(file, head);
        ASSERT_TRUE(sPutINISetting(kSection, "prefsFont", value, file));
        EXPECT_EQ(fGetINISetting(kSection, "prefsFont", file), value);
        const QByteArray bytes = readBytes(file);
        if (c.held == kUtf16) {
            ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
            EXPECT_EQ(QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2)),
                      QString::fromLatin1(head) + QStringLiteral("prefsFont=") + value +
                          QStringLiteral("\r\n"));
        } else {
            EXPECT_EQ(bytes, head + "prefsFont=" + c.held + "\r\n");
        }
    }
    if (!known)
        GTEST_SKIP() << "no expectations for code page " << codePage.toStdString();
}

} // namespace
