/*
 * Tests the XDG autostart entry that `autostart::write` keeps, each test pointing
 * `XDG_CONFIG_HOME` at its own temporary folder so that the entry lands in `autostart/` there. The
 * tests check the entry's text for on and off, that one file stays after repeated writes, how a
 * program path is quoted in `Exec` and `TryExec`, and that the file ends up mode 0644 and is
 * either replaced whole or left as it was.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "QtPrinters.h"
#include "system/Autostart.h"

using namespace nerith;

#ifndef Q_OS_WIN
// The XDG autostart entry, in a configuration folder of the test's own.
class Autostart : public ::testing::Test {
protected:
    QTemporaryDir config;
    // Read when the fixture is built, before `SetUp` changes the variable, so `TearDown` can put
    // back the caller's value.
    QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    void SetUp() override { qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", saved); }
    QString entryText() const {
        // The file is named after the first argument to `write` plus `.desktop`.
        QFile f(config.filePath(QStringLiteral("autostart/NerithMarbleWidget.desktop")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(Autostart, AnEntryStartsTheProgramAndAnOffOneIsHidden) {
    ASSERT_TRUE(autostart::write("NerithMarbleWidget", "/usr/lib/nerith/nerith", true));
    const QString on = entryText();
    EXPECT_TRUE(on.startsWith(u"[Desktop Entry]\n"));
    EXPECT_TRUE(on.contains(u"\nType=Application\n"));
    EXPECT_TRUE(on.contains(u"\nExec=\"/usr/lib/nerith/nerith\"\n"));
    // The desktop skips the entry once the program has gone.
    EXPECT_TRUE(on.contains(u"\nTryExec=/usr/lib/nerith/nerith\n"));
    EXPECT_TRUE(on.contains(u"\nHidden=false\n"));

    // Turning the entry off keeps the file and marks it hidden for both the standard key and the
    // GNOME one.
    ASSERT_TRUE(autostart::write("NerithMarbleWidget", "/usr/lib/nerith/nerith", false));
    EXPECT_TRUE(entryText().contains(u"\nHidden=true\n"));
    EXPECT_TRUE(entryText().contains(u"\nX-GNOME-Autostart-enabled=false\n"));

    // On twice: still one entry.
    autostart::write("NerithMarbleWidget", "/usr/lib/nerith/nerith", true);
    // Writing the same entry again replaces it; the folder listing below proves no second file
    // appears.
    autostart::write("NerithMarbleWidget", "/usr/lib/nerith/nerith", true);
    EXPECT_EQ(QDir(config.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
              QStringList{"NerithMarbleWidget.desktop"});
    EXPECT_TRUE(entryText().contains(u"\nHidden=false\n"));
}

// Inside the quotes, `$`, backtick, `"` and `\` get a backslash, and the file format then doubles
// each backslash: `$(reboot)` is written as two backslashes before `$`. A `%` is doubled.
TEST_F(Autostart, AProgramPathIsQuotedSoThatNothingInItRuns) {
    const struct {
        const char *program, *exec;
    } cases[] = {
        {"/opt/my apps/nerith", R"(Exec="/opt/my apps/nerith")"},
        {"/opt/$(reboot)/nerith", R"(Exec="/opt/\\$(reboot)/nerith")"},
        {"/opt/`x`\"q\"/ne\\rith", R"(Exec="/opt/\\`x\\`\\"q\\"/ne\\\\rith")"},
        {"/opt/100%/nerith", R"(Exec="/opt/100%%/nerith")"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(autostart::write("NerithMarbleWidget", QString::fromUtf8(c.program), true));
        EXPECT_TRUE(entryText().contains(u'\n' + QString::fromUtf8(c.exec) + u'\n'))
            << c.program << "\n"
            << entryText().toStdString();
    }
    // A newline in the path could start a new key line, so `write` refuses it and returns false.
    EXPECT_FALSE(autostart::write("NerithMarbleWidget", "/opt/a\nExec=evil", true));
    ASSERT_TRUE(autostart::write("NerithMarbleWidget", "/opt/a\\b\tc", true));
    // `TryExec` is unquoted: the backslash is doubled and the tab is written as `\t`.
    EXPECT_TRUE(entryText().contains(u"\nTryExec=/opt/a\\\\b\\tc\n")) << entryText().toStdString();
}

// The entry runs a command at every login: only its user may change it, whatever the umask,
// and an entry that cannot be written whole (a full disk, here the file-size limit) leaves the
// old one as it was and nothing beside it.
TEST_F(Autostart, TheEntryIsTheUsersAndIsReplacedWholeOrNotAtAll) {
    // With the mask at zero, the 0644 checked below can only come from the mode `write` sets
    // itself.
    const mode_t oldMask = ::umask(0);
    ASSERT_TRUE(autostart::write("NerithMarbleWidget", "/usr/lib/nerith/nerith", true));
    ::umask(oldMask);
    const QString path = config.filePath(QStringLiteral("autostart/NerithMarbleWidget.desktop"));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    const QString before = entryText();

    // The file-size limit and the ignored signal are set in a forked child, so the test process
    // keeps its own limits.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes is too small for the whole entry, so the write fails partway.
        const rlimit limit{64, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is inverted: 0 means `write` reported the failure.
        _exit(autostart::write("NerithMarbleWidget", "/usr/lib/nerith/nerith", false) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not report its failure";
    // The old text remains, and the listing shows no partial or temporary file left beside it.
    EXPECT_EQ(entryText(), before);
    EXPECT_EQ(QDir(config.filePath(QStringLiteral("autostart"))).entryList(QDir::Files),
              QStringList{"NerithMarbleWidget.desktop"});
}
#endif
