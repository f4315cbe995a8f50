#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

namespace nerith {

// Plays short sound files without waiting for them. Each file gets an effect of its own, made
// and loaded on its first use and kept: a sound that follows another is not cut short, and a
// sound played again starts at once.
class SoundPlayer : public QObject {
public:
    void play(const QString &path);

private:
    QHash<QString, QSoundEffect *> effects_;
};

} // namespace nerith
