#pragma once

#include <QWidget>

#include <memory>

class QAudioOutput;
class QFile;
class QLabel;
class QListWidget;
class QMediaPlayer;
class QPushButton;
class QSlider;

// Chooses the media backend that works on our platform and quiets its debug output; call before the
// application object is made.
void PrepareMediaBackend();
// Whether the system offers a sound output to play into (none without a sound server).
bool AudioOutputAvailable();

// The music player's one window: the audio files of a folder, play/pause, previous/next, a volume slider
// and what is playing. It opens with the list and plays nothing until asked. Without a sound output it
// plays nothing and says so where the playing track is named.
class MusicWindow : public QWidget {
    Q_OBJECT
public:
    explicit MusicWindow(const QString &folder, QWidget *parent = nullptr);
    ~MusicWindow() override;

    QMediaPlayer *player() const { return m_player; }

    // Plays the selected track (the first when none is selected), or resumes a paused one.
    void play();
    void pause();
    void next();
    void previous();

private:
    void playRow(int row);
    void updateCaptions();

    QString m_folder;
    QListWidget *m_list;
    QLabel *m_nowPlaying;
    QPushButton *m_playPause;
    QSlider *m_volume;
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    std::unique_ptr<QFile> m_file; // the track being played
    int m_playingRow = -1;
};
