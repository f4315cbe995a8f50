#pragma once

#include <QString>

namespace nerith {

// What plays the program's sounds. It lives in a library of its own, loaded on the first sound,
// so that the sound system's many libraries are not loaded at every start.
class SoundSink {
public:
    virtual ~SoundSink() = default;
    // Plays a WAV file without waiting for it to end.
    virtual void play(const QString &path) = 0;
};

// The name of the function that the sound library exports to make its sink.
inline constexpr char kSoundSinkFactory[] = "nerithMakeSoundSink";
using SoundSinkFactory = SoundSink *(*)();

} // namespace nerith
