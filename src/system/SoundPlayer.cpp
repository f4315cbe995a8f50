#include "system/SoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>

namespace nerith {

void SoundPlayer::play(const QString &path) {
    QSoundEffect *effect = effects_.value(path);
    if (!effect) {
        effect = new QSoundEffect(this);
        effects_.insert(path, effect);
        effect->setSource(QUrl::fromLocalFile(path));
    }
    if (effect->isLoaded()) {
        effect->play();
        return;
    }
    // The first time, the file is still loading: it plays as soon as it is ready.
    QObject::connect(
        effect, &QSoundEffect::statusChanged, effect,
        [effect] {
            if (effect->status() == QSoundEffect::Ready)
                effect->play();
        },
        Qt::SingleShotConnection);
}

} // namespace nerith
