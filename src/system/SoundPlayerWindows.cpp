#include "system/SoundPlayer.h"

#include <QDir>

#include <qt_windows.h>
// The sound functions need the Windows types above.
#include <mmsystem.h>

namespace nerith {

void SoundPlayer::play(const QString &path) {
    // A file that cannot be played stays silent rather than ringing the default chime. Windows
    // plays one such sound at a time: a new one cuts the last short.
    PlaySoundW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), nullptr,
               SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

} // namespace nerith
