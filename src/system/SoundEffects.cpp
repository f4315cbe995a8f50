// The sound library: loaded by the program on its first sound (see SoundPlayer).

#include <QHash>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

#include "system/SoundSink.h"

namespace nerith {

namespace {

// Each file gets an effect of its own, made and loaded on its first use and kept: a sound that
// follows another is not cut short, and a sound played again starts at once.
class SoundEffects : public SoundSink {
public:
    void play(const QString &path) override {
        QSoundEffect *effect = effects_.value(path);
        if (!effect) {
            effect = new QSoundEffect(&owner_);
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

private:
    QObject owner_;
    QHash<QString, QSoundEffect *> effects_;
};

} // namespace

} // namespace nerith

extern "C" Q_DECL_EXPORT nerith::SoundSink *nerithMakeSoundSink() {
    return new nerith::SoundEffects;
}
