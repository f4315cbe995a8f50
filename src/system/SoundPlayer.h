#pragma once

#include <memory>

#include <QLibrary>
#include <QString>

#include "system/SoundSink.h"

namespace nerith {

// Plays short sound files without waiting for them, through the sound library, which is
// loaded on the first sound. Without that library the program stays silent and says so once.
class SoundPlayer {
public:
    void play(const QString &path);

private:
    bool loadTried_ = false;
    QLibrary library_;
    std::unique_ptr<SoundSink> sink_;
};

} // namespace nerith
