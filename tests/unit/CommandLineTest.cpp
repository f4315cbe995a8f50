#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "widget/cwAbout.h"

using namespace nerith;
using Action = CommandLine::Action;

TEST(CommandLine, ActionAndArgumentTextForEachLine) {
    const struct {
        QStringList arguments;
        Action action;
        const char *argumentText;
    } cases[] = {
        {{}, Action::StartWidget, ""},
        {{"unhide"}, Action::StartWidget, "unhide"},
        // Qt's own options stay in the text, so the start-up sees more than `unhide`.
        {{"-platform", "xcb", "unhide"}, Action::StartWidget, "-platform xcb unhide"},
        {{"unhide", "now"}, Action::StartWidget, "unhide now"},
        {{"unhide", ""}, Action::StartWidget, "unhide "},
        {{"--help"}, Action::PrintHelp, "--help"},
        {{"-h"}, Action::PrintHelp, "-h"},
        {{"-platform", "xcb", "--help"}, Action::PrintHelp, "-platform xcb --help"},
        {{"--version"}, Action::PrintVersion, "--version"},
        {{"--version", "--help"}, Action::PrintVersion, "--version --help"},
        {{"unhide", "--version"}, Action::PrintVersion, "unhide --version"},
        // Near misses are ordinary arguments: the widget starts.
        {{"--HELP"}, Action::StartWidget, "--HELP"},
        {{"-help"}, Action::StartWidget, "-help"},
        {{"--version=1"}, Action::StartWidget, "--version=1"},
        {{"help"}, Action::StartWidget, "help"},
    };
    for (const auto &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        const std::string label = c.arguments.join(u'|').toStdString();
        EXPECT_EQ(line.action, c.action) << label;
        EXPECT_EQ(line.argumentText, QString::fromUtf8(c.argumentText)) << label;
    }
}

TEST(CommandLine, VersionIsTheOneOnTheAboutCard) {
    const QString aboutNumbers = cwAbout::versionText().trimmed().section(u' ', 1);
    EXPECT_EQ(versionText(), QStringLiteral("Nerith %1\n").arg(aboutNumbers));
}
