#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "settings/SettingsFile.h"

using namespace nerith;

namespace {

const QString kSection = QStringLiteral("Software\\Nerith");

// Every key the program keeps, with a typical value each.
const std::pair<const char *, const char *> kKeys[] = {
    {"startup", "1"},
    {"gaugeFunctions", "1"},
    {"planetSelection", "0"},
    {"enableTooltips", "1"},
    {"enableBalloonTooltips", "1"},
    {"showTaskbar", "0"},
    {"gaugeSize", "25"},
    {"scrollWheelDirection", "1"},
    {"aspectHidden", "0"},
    {"widgetPosition", "0"},
    {"widgetLandscape", "0"},
    {"widgetPortrait", "0"},
    {"landscapeHoffset", "1200"},
    {"landscapeYoffset", "80"},
    {"portraitHoffset", "600"},
    {"portraitYoffset", "120"},
    {"vLocationPercPrefValue", "7.5"},
    {"hLocationPercPrefValue", "62.5"},
    {"prefsFont", "times new roman"},
    {"prefsFontSize", "8"},
    {"prefsFontItalics", "false"},
    {"prefsFontColour", "0"},
    {"enableSounds", "1"},
    {"debug", "0"},
    {"dblClickCommand", "%SystemRoot%\\system32\\timedate.cpl"},
    {"openFile", "C:\\Users\\someone\\Documents\\notes.txt"},
    {"defaultEditor", "C:\\Program Files\\Editor\\editor.exe"},
    {"maximiseFormX", " 1433"},
    {"maximiseFormY", " 211"},
    {"lastSelectedTab", "general"},
    {"skinTheme", "dark"},
    {"windowLevel", "1"},
    {"preventDragging", "0"},
    {"opacity", "100"},
    {"widgetHidden", "0"},
    {"hidingTime", "0"},
    {"ignoreMouse", "0"},
    {"firstTimeRun", "false"},
    {"formXPos", "3240"},
    {"formYPos", "1890"},
};

// A settings file holding every key, in a folder of its own that lives as long as the case.
class FullSettingsFile {
public:
    FullSettingsFile() {
        file = folder.path() + "/settings.ini";
        for (const auto &[key, value] : kKeys)
            sPutINISetting(kSection, key, QString::fromUtf8(value), file);
    }
    QTemporaryDir folder;
    QString file;
};

void BM_fGetINISetting(benchmark::State &state) {
    const FullSettingsFile settings;
    // The last key is the slowest to find.
    const QString key = QString::fromUtf8(std::end(kKeys)[-1].first);
    for (auto _ : state)
        benchmark::DoNotOptimize(fGetINISetting(kSection, key, settings.file));
}
BENCHMARK(BM_fGetINISetting)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_sPutINISetting(benchmark::State &state) {
    const FullSettingsFile settings;
    const QString values[] = {QStringLiteral(" 1433"), QStringLiteral(" 1434")};
    int turn = 0;
    // Alternate values, so that every call really rewrites the file.
    for (auto _ : state)
        sPutINISetting(kSection, QStringLiteral("maximiseFormX"), values[turn ^= 1], settings.file);
}
BENCHMARK(BM_sPutINISetting)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace
