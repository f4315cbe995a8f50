#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>

#include "AppFixture.h"
#include "menu/MenuForm.h"

using namespace nerith;
using nerith::test::AppFixture;

// The manual page and the menu's captions it names are the Linux program's.
#ifndef Q_OS_WIN
namespace {

// The tags of the manual page's MENU section as a reader sees them: a one-letter macro joins
// its arguments with blanks, an alternating one (.BI) without; troff's \- is a hyphen there.
QStringList manualMenuEntries() {
    QFile page(QStringLiteral(NERITH_MANUAL_PAGE));
    if (!page.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QRegularExpression kArgument(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
    QStringList entries;
    bool inMenu = false, tag = false;
    for (const QString &line : QString::fromUtf8(page.readAll()).split(u'\n')) {
        if (line.startsWith(QLatin1String(".SH ")))
            inMenu = line == QLatin1String(".SH MENU");
        else if (inMenu && tag) {
            const QString macro = line.section(u' ', 0, 0);
            QStringList arguments;
            for (const QRegularExpressionMatch &m : kArgument.globalMatch(line.section(u' ', 1)))
                arguments << m.captured(1) + m.captured(2);
            entries << arguments.join(macro.size() == 2 ? QStringLiteral(" ") : QString())
                           .replace(QLatin1String("\\-"), QLatin1String("-"));
        }
        tag = line == QLatin1String(".TP");
    }
    return entries;
}

void addCaptions(const QMenu *menu, QStringList &captions) {
    for (const QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->isVisible() && !a->text().isEmpty())
            captions << a->text();
        if (a->menu())
            addCaptions(a->menu(), captions);
    }
}

} // namespace

class ManualPage : public AppFixture {};

// What follows the settings in a caption (the editor's file, the hiding minutes) stands in the
// manual page as the word that explains it.
TEST_F(ManualPage, NamesEveryMenuCommandAsTheMenuShowsIt) {
    writeSettings({"firstTimeRun=false", "debug=1", "defaultEditor=/srv/planet.vbp"});
    start();
    QStringList captions;
    addCaptions(app->menuForm().mnuMainMenu(), captions);
    ASSERT_TRUE(captions.contains(u"Edit Widget using /srv/planet.vbp"));
    ASSERT_TRUE(captions.contains(u"See the other widgets"));

    const QStringList named = manualMenuEntries();
    ASSERT_FALSE(named.isEmpty()) << NERITH_MANUAL_PAGE;
    static const QRegularExpression kMinutes(QStringLiteral(R"(\d+ min\.$)"));
    for (QString caption : captions) {
        caption.replace(QLatin1String("/srv/planet.vbp"), QLatin1String("file"));
        caption.replace(kMinutes, QStringLiteral("minutes min."));
        EXPECT_TRUE(named.contains(caption))
            << "the manual page does not name the menu's " << caption.toStdString();
    }
}
#endif
