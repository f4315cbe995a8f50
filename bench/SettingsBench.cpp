#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "settings/Settings.h"
#include "settings/SettingsFile.h"

using namespace nerith;

namespace {

const QString kSection = QStringLiteral("Software\\Nerith");

// A typical value for every key: its default, or a position, an offset or a path.
QString typicalValue(const SettingKey &key) {
    return key.defaultValue ? QString::fromLatin1(key.defaultValue)
                            : QStringLiteral("C:\\Users\\someone\\Documents\\1433.txt");
}

// A settings file holding every key, in a folder of its own that lives as long as the case.
class FullSettingsFile {
public:
    FullSettingsFile() {
        file = folder.path() + "/settings.ini";
        QList<KeyWrite> writes;
        for (const SettingKey &key : settingKeys())
            writes.append({key.keyName(), typicalValue(key)});
        putINISettings(kSection, writes, file);
    }
    QTemporaryDir folder;
    QString file;
};

void BM_fGetINISetting(benchmark::State &state) {
    const FullSettingsFile settings;
    // The last key is the slowest to find.
    const QString key = settingKeys().back().keyName();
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
        sPutINISetting(kSection, settingKey(&Settings::maximiseFormX).keyName(), values[turn ^= 1],
                       settings.file);
}
BENCHMARK(BM_sPutINISetting)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace
