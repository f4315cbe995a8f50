/*
 * Tests three file helpers with no display. fGetDirectory is checked on a table of paths.
 * selectFileTarget is driven through FakeSystemServices, which records each OpenFileRequest in
 * fileDialogs and answers from fileAnswers. prefs::LoadFileToTB is checked against real files in a
 * temporary folder.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "FakeSystemServices.h"
#include "QtPrinters.h"
#include "prefs/PrefsWidgets.h"
#include "system/FileTarget.h"

using namespace nerith;
using nerith::test::FakeSystemServices;

// The last slash splits the path, so "/home/ann/" gives "/home/ann". A file at the root, or a name
// with no slash, gives an empty folder.
TEST(FileTarget, FolderOfAPath) {
    const struct {
        const char *path, *folder;
    } cases[] = {
        {"/home/ann/notes.txt", "/home/ann"}, {"notes.txt", ""}, {"", ""}, {"/notes.txt", ""},
        {"/home/ann/", "/home/ann"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fGetDirectory(QLatin1String(c.path)), QLatin1String(c.folder)) << c.path;
}

// The dialog opens where the field's text points, with the title and filters of the program.
TEST(FileTarget, TheDialogOpensWhereTheFieldPoints) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("editor.txt"));
    // The file must exist so that the first case shows an existing file's own folder being used.
    QFile(file).open(QIODevice::WriteOnly);
    const QString program = QStringLiteral("/opt/nerith");
    // A path whose folder does not exist falls back to the program folder passed as the third
    // argument. An empty field gives no initial folder at all.
    const struct {
        QString field, folder;
    } cases[] = {
        {file, dir.path()},
        {dir.path(), dir.path()},
        {dir.filePath(QStringLiteral("missing/editor.txt")), program},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        // A fresh fake for each case, so fileDialogs holds only this case's request and the size
        // check can demand exactly one.
        FakeSystemServices fake;
        fake.fileAnswers = {dir.filePath(QStringLiteral("chosen.txt"))};
        EXPECT_EQ(selectFileTarget(fake, c.field, program),
                  dir.filePath(QStringLiteral("chosen.txt")));
        ASSERT_EQ(fake.fileDialogs.size(), 1u);
        const OpenFileRequest &r = fake.fileDialogs[0];
        EXPECT_EQ(r.initialFolder, c.folder) << c.field.toStdString();
        EXPECT_EQ(r.title, u"Select a File Target");
        EXPECT_EQ(r.filters, (QStringList{"Text Files (*.txt)", "All Files (*)"}));
        EXPECT_EQ(r.selectedFilter, 1);
    }
    // Cancelled: nothing chosen.
    FakeSystemServices fake;
    // With fileAnswers empty the fake answers an empty path, which stands for a cancel, and
    // selectFileTarget hands that empty result back.
    EXPECT_TRUE(selectFileTarget(fake, file, program).isEmpty());
}

TEST(FileTarget, LoadFileToTBReplacesTheTextOnlyWithAFileThatCanBeRead) {
    QTemporaryDir dir;
    QPlainTextEdit box;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    box.setPlainText(QStringLiteral("before"));
    prefs::LoadFileToTB(box, dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(box.toPlainText(), u"before");
    // A folder is refused like a missing file. An empty file, by contrast, is read and does
    // replace the text.
    prefs::LoadFileToTB(box, dir.path());
    EXPECT_EQ(box.toPlainText(), u"before");
    prefs::LoadFileToTB(box, write("about.txt", "Nerith\nline two\n"));
    EXPECT_EQ(box.toPlainText(), u"Nerith\nline two\n");
    prefs::LoadFileToTB(box, write("empty.txt", ""));
    EXPECT_TRUE(box.toPlainText().isEmpty());
}
