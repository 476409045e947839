#pragma once

#include "core/soundplayer.h"

#include <QObject>

#include <array>

class QSoundEffect;

// The built-in WAV sounds (":/sounds/..."), played with QSoundEffect. play() may be called from any
// thread: it posts to the thread that owns the player. Each effect is loaded on first use; without an
// audio device nothing is heard and nothing fails.
class QtSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject *parent = nullptr);
    ~QtSoundPlayer() override;

    void play(PetSound sound) override;

    // Resource path of a sound, e.g. "qrc:/sounds/create1.wav".
    static QString source(PetSound sound);

private:
    void playNow(int sound);

    std::array<QSoundEffect *, 7> m_effects{};
};
