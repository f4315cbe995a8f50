#pragma once

#include <QString>

#ifndef Q_OS_WIN
#include <memory>

#include <QLibrary>

#include "system/SoundSink.h"
#endif

namespace nerith {

// Plays short sound files without waiting for them. Windows plays them itself
// (SoundPlayerWindows.cpp); elsewhere they go through the sound library, which is loaded on the
// first sound. Without that library the program stays silent and says so once.
class SoundPlayer {
public:
    // The sound library is looked for in `programFolder`.
    explicit SoundPlayer(const QString &programFolder)
        : programFolder_(programFolder) {}
    void play(const QString &path);

private:
    QString programFolder_;
#ifndef Q_OS_WIN
    bool loadTried_ = false;
    QLibrary library_;
    std::unique_ptr<SoundSink> sink_;
#endif
};

} // namespace nerith
