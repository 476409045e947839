/*
 * Turns each sound into a WAV resource and plays it through a QSoundEffect made on demand. A play
 * request is queued to the player's own thread, where playNow() looks up or creates the effect, so
 * the effect table is touched on that one thread.
 */
#include "platform/gui/qtsoundplayer.h"

#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(QObject *parent) : QObject(parent) {}

QtSoundPlayer::~QtSoundPlayer() = default;

QString QtSoundPlayer::source(PetSound sound)
{
    switch (sound) {
    case PetSound::Create1: return QStringLiteral("qrc:/sounds/create1.wav");
    case PetSound::Create2: return QStringLiteral("qrc:/sounds/create2.wav");
    case PetSound::Create3: return QStringLiteral("qrc:/sounds/create3.wav");
    case PetSound::Press1: return QStringLiteral("qrc:/sounds/press1.wav");
    case PetSound::Press2: return QStringLiteral("qrc:/sounds/press2.wav");
    case PetSound::Press3: return QStringLiteral("qrc:/sounds/press3.wav");
    case PetSound::Click: return QStringLiteral("qrc:/sounds/click.wav");
    }
    return {};
}

void QtSoundPlayer::play(PetSound sound)
{
    QMetaObject::invokeMethod(this, [this, sound] { playNow(static_cast<int>(sound)); }, Qt::QueuedConnection);
}

void QtSoundPlayer::playNow(int sound)
{
    // The value is used as an array index, so one outside the table's slots is dropped.
    if (sound < 0 || sound >= static_cast<int>(m_effects.size()))
        return;
    // A reference to the slot, so the effect created below stays there for the next play.
    QSoundEffect *&effect = m_effects[static_cast<size_t>(sound)];
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setSource(QUrl(source(static_cast<PetSound>(sound))));
    }
    // A sound started again before its end starts over, as a fire-and-forget player does.
    effect->stop();
    effect->play();
}
