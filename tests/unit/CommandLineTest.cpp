/*
 * Tests how the program's arguments select an action, that `--version` prints the same numbers as
 * the About card, and the one-line message shown when no display can be reached. They also check
 * that `DisplayWatch` holds Qt's messages back until `connected()` is called, and that a fatal Qt
 * error while connecting ends the program with exit code 1 and the program's own line.
 */
#include <string_view>

#include <QLoggingCategory>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "system/DisplayWatch.h"
#include "widget/cwAbout.h"

using namespace nerith;
using Action = CommandLine::Action;

// Each row gives the arguments after the program name and the action they must select. Rows show
// that `--version` wins over `--help` and over `unhide`, and that only exact spellings count.
TEST(CommandLine, ActionForEachLine) {
    const struct {
        QStringList arguments;
        Action action;
    } cases[] = {
        {{}, Action::StartWidget},
        {{"unhide"}, Action::RequestUnhide},
        // Only the exact line asks to unhide; Qt's own options count as words of the line.
        {{"-platform", "xcb", "unhide"}, Action::StartWidget},
        {{"unhide", "now"}, Action::StartWidget},
        {{"unhide", ""}, Action::StartWidget},
        {{"Unhide"}, Action::StartWidget},
        {{"UNHIDE"}, Action::StartWidget},
        {{"--help"}, Action::PrintHelp},
        {{"-h"}, Action::PrintHelp},
        {{"-platform", "xcb", "--help"}, Action::PrintHelp},
        {{"--version"}, Action::PrintVersion},
        {{"--version", "--help"}, Action::PrintVersion},
        {{"unhide", "--version"}, Action::PrintVersion},
        // Near misses are ordinary arguments: the widget starts.
        {{"--HELP"}, Action::StartWidget},
        {{"-help"}, Action::StartWidget},
        {{"--version=1"}, Action::StartWidget},
        {{"help"}, Action::StartWidget},
    };
    // On failure the arguments are printed joined by `|`, so an empty argument still shows.
    for (const auto &c : cases)
        EXPECT_EQ(parseCommandLine(c.arguments).action, c.action)
            << c.arguments.join(u'|').toStdString();
}

TEST(CommandLine, VersionIsTheOneOnTheAboutCard) {
    // The trimmed card text is "version 1.0.10"; the part after the first space, "1.0.10", must
    // also appear in "Nerith 1.0.10\n".
    const QString aboutNumbers = cwAbout::versionText().trimmed().section(u' ', 1);
    EXPECT_EQ(versionText(), QStringLiteral("Nerith %1\n").arg(aboutNumbers));
}

// Each row stands for one environment, and an empty value counts as unset. `QT_QPA_PLATFORM` only
// adds a "with" clause.
TEST(CommandLine, NoDisplayIsOneLineNamingWhatWasTried) {
    const struct {
        const char *display, *wayland, *platform;
        const char *line;
    } cases[] = {
        {"", "", "",
         "nerith: no display to show the widget on: DISPLAY and WAYLAND_DISPLAY are not set"},
        {":5", "", "", "nerith: cannot connect to the display (DISPLAY=:5)"},
        {":5", "wayland-0", "xcb",
         "nerith: cannot connect to the display (DISPLAY=:5, WAYLAND_DISPLAY=wayland-0) with "
         "QT_QPA_PLATFORM=xcb"},
        {"", "", "wayland",
         "nerith: no display to show the widget on: DISPLAY and WAYLAND_DISPLAY are not set with "
         "QT_QPA_PLATFORM=wayland"},
    };
    for (const auto &c : cases) {
        // The lambda replaces the environment lookup, answering the three variables from the row
        // and "" for any other name.
        const QString line = noDisplayLine([&c](const char *name) {
            const std::string_view n(name);
            return QString::fromUtf8(n == "DISPLAY"           ? c.display
                                     : n == "WAYLAND_DISPLAY" ? c.wayland
                                     : n == "QT_QPA_PLATFORM" ? c.platform
                                                              : "");
        });
        EXPECT_EQ(line, QString::fromUtf8(c.line));
    }
}

namespace {
// A category of its own shows that a held-back message keeps its category when passed on.
Q_LOGGING_CATEGORY(lcConnecting, "qt.qpa.test")
QStringList passedOn;
void record(QtMsgType, const QMessageLogContext &context, const QString &text) {
    // Stored as category:text, so the expected list checks both the order and where each message
    // came from.
    passedOn << QString::fromUtf8(context.category) + u':' + text;
}
} // namespace

// What Qt says while it connects is held back, and goes its usual way once connected.
TEST(CommandLine, MessagesWhileConnectingGoOutOnceConnected) {
    // Installed before the watch exists, so whatever the watch passes on reaches `record`; the old
    // handler is put back after the watch is destroyed.
    const QtMessageHandler before = qInstallMessageHandler(record);
    passedOn.clear();
    {
        DisplayWatch watch;
        qCWarning(lcConnecting) << "while connecting";
        // While the watch is not yet connected, the warning is held and nothing reaches the
        // handler.
        EXPECT_TRUE(passedOn.isEmpty());
        // Connecting releases the held warning first; after that, `qWarning` goes straight through
        // under the "default" category.
        watch.connected();
        qWarning("after");
    }
    qInstallMessageHandler(before);
    EXPECT_EQ(passedOn, (QStringList{QStringLiteral("qt.qpa.test:while connecting"),
                                     QStringLiteral("default:after")}));
}

// Where Qt would abort, the program ends with exit code 1 and one line of its own.
TEST(CommandLineDeathTest, AFailedConnectionEndsWithOneLineAndExitCodeOne) {
    // The threadsafe style reruns the test binary for the child, so the environment changes inside
    // the block stay in that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            qputenv("DISPLAY", ":4242");
            qunsetenv("WAYLAND_DISPLAY");
            qunsetenv("QT_QPA_PLATFORM");
            DisplayWatch watch;
            qWarning("could not connect to display :4242");
            qFatal("no Qt platform plugin could be initialized");
        },
        testing::ExitedWithCode(1),
        testing::AllOf(testing::EndsWith("nerith: cannot connect to the display (DISPLAY=:4242)\n"),
                       testing::Not(testing::HasSubstr("could not connect"))));
}
