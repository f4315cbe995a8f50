/*
 * Loads the sound library from the program folder's modules on the first sound only, keeps the
 * sink it makes and hands it every path; after a failed load, sounds stay silent.
 */
#include "system/SoundPlayer.h"

#include <cstdio>

namespace nerith {

void SoundPlayer::play(const QString &path) {
    if (!loadTried_) {
        loadTried_ = true;
        library_.setFileName(programFolder_ + QStringLiteral("/modules/nerith_sound"));
        const auto make = reinterpret_cast<SoundSinkFactory>(library_.resolve(kSoundSinkFactory));
        if (make)
            sink_.reset(make());
        else
            std::fprintf(stderr, "nerith: no sounds: %s\n", qUtf8Printable(library_.errorString()));
    }
    if (sink_)
        sink_->play(path);
}

} // namespace nerith
